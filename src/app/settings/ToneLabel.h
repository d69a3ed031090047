#pragma once

#include "GVTheme.h"

#include <QLabel>

namespace gorvina {

// A plain-text label drawn in one of the application's light/dark colour pairs, resolved each time
// it paints, so it follows a theme change without being told.
class ToneLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Tone { Secondary, Error };

    explicit ToneLabel(const QString &text = QString(), QWidget *parent = nullptr);

    Tone tone() const { return m_tone; }
    void setTone(Tone tone);
    // The colour the text is drawn in now.
    QColor textColor() const;

    static gorvina::GVDynamicColor errorColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tone m_tone = Tone::Secondary;
};

} // namespace gorvina
