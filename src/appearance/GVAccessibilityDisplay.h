#pragma once

#include <QObject>

#include <optional>

namespace gorvina {

// The desktop's display options that change how panels look and move. Linux has no desktop-wide
// "reduce transparency": translucency is reduced exactly when no compositor shows it. Reduce
// motion follows the desktop's animation switch, as the platform's desktop settings read it.
class GVAccessibilityDisplay : public QObject
{
    Q_OBJECT
public:
    static GVAccessibilityDisplay &shared();

    bool reduceTransparency() const;
    bool reduceMotion() const;

    // Replaces what the desktop says (tests, and a compositor that starts or stops); announces it.
    void setReduceTransparency(std::optional<bool> value);
    void setReduceMotion(std::optional<bool> value);

Q_SIGNALS:
    void displayOptionsChanged();

private:
    GVAccessibilityDisplay();

    std::optional<bool> m_reduceTransparency;
    std::optional<bool> m_reduceMotion;
};

} // namespace gorvina
