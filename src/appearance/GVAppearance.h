#pragma once

#include <QObject>

#include <optional>

class QPalette;
class QWidget;

namespace gorvina {

// Light or dark look of a view. A view takes the nearest appearance set on itself or an ancestor,
// then the application's appearance (the user's theme), then the desktop palette.
enum class GVAppearance { Light, Dark };

// The one announcement that the colours of the surfaces may have changed, which every surface
// follows: a change of the application's appearance, of the desktop's display options or of a
// panel style's settings.
class GVAppearanceNotifier : public QObject
{
    Q_OBJECT
public:
    static GVAppearanceNotifier &shared();

Q_SIGNALS:
    // `style`: the panel style whose settings changed, so only the panels following it need to
    // refresh; none when every surface does.
    void appearanceChanged(const QObject *style);
    // The desktop's own scheme (GVDesktopAppearance) turned light or dark.
    void desktopAppearanceChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GVAppearanceNotifier();
    // Announces the desktop's scheme when it differs from the one last seen.
    void checkDesktopAppearance();

    std::optional<GVAppearance> m_lastDesktop;
    bool m_checkPending = false;

    friend void GVNoteDesktopPalette(const QPalette &palette);
};

GVAppearance GVEffectiveAppearance(const QWidget *view);
// Forces an appearance on a view and its descendants; none makes it inherit again.
void GVSetAppearance(QWidget *view, std::optional<GVAppearance> appearance);
std::optional<GVAppearance> GVAssignedAppearance(const QWidget *view);

// The theme chosen in the settings: light, dark, or none to follow the desktop.
std::optional<GVAppearance> GVApplicationAppearance();
void GVSetApplicationAppearance(std::optional<GVAppearance> appearance);
// The desktop's own look, judged from the application palette's window colour.
GVAppearance GVSystemAppearance();
GVAppearance GVAppearanceOfPalette(const QPalette &palette);
// The desktop's scheme even while the user forces a theme on this application: what sits on the
// desktop's own surfaces (the tray icon on its panel) follows it. Judged from the desktop palette,
// which the theme notes each time before forcing its own.
GVAppearance GVDesktopAppearance();
void GVNoteDesktopPalette(const QPalette &palette);

} // namespace gorvina
