#include "X11Platform.h"

#include "GlobalHotKeys.h"
#include "GnomeHotKeys.h"
#include "Language.h"
#include "QtWindowPlacement.h"
#include "X11Clipboard.h"
#include "X11FrontWindow.h"
#include "X11KeyPoster.h"
#include "X11Logging.h"
#include "X11ScreenCapture.h"
#include "X11SessionFacts.h"
#include "X11WindowEffects.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Under GNOME's Wayland session the program is an X client of Xwayland (see DisplayChoice).
bool onGnomeWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("GNOME");
}

// The shortcut registry registers each tool's shortcut under the tool's number: 1 the clipboard
// panel, 2 the screenshot, 3 the tools window; each has a command-line switch that acts as it.
GnomeHotKeys::Command gnomeCommandOf(int id)
{
    switch (id) {
    case 1:
        return {localized(u"Gorvina: clipboard panel"_s, u"Gorvina：剪贴板面板"_s), u"--toggle"_s};
    case 2:
        return {localized(u"Gorvina: screenshot"_s, u"Gorvina：截图"_s), u"--screenshot"_s};
    case 3:
        return {localized(u"Gorvina: JSON and text tools"_s, u"Gorvina：JSON 与文本工具"_s), u"--tools"_s};
    default:
        return {};
    }
}

class X11Platform final : public Platform
{
public:
    QString name() const override { return u"x11"_s; }
    SessionService &session() override { return m_session; }
    FrontWindowService &frontWindow() override { return m_frontWindow; }
    KeyPosterService &keyPoster() override { return m_keyPoster; }
    WindowEffectsService &windowEffects() override { return m_windowEffects; }
    WindowPlacementService &windowPlacement() override { return m_windowPlacement; }
    ScreenCaptureService &screenCapture() override { return m_screenCapture; }
    std::unique_ptr<HotKeyService> createHotKeys() override
    {
        if (onGnomeWayland())
            return std::make_unique<GnomeHotKeys>(&gnomeCommandOf, QCoreApplication::applicationFilePath());
        return std::make_unique<GlobalHotKeys>();
    }

    // XFixes tells every program about each new selection owner, and the window manager publishes
    // the active window; only XTest may be missing.
    DesktopAbilities abilities() override
    {
        const bool active = m_session.isActive();
        return {.desktop = active ? DesktopAbilities::Desktop::X11 : DesktopAbilities::Desktop::None,
                .seesClipboardUnfocused = active,
                .postsKeys = m_session.canPostKeys(),
                .knowsFrontWindow = active,
                .placesPanel = true};
    }

    std::unique_ptr<ClipboardService> createClipboard() override
    {
        auto reader = std::make_unique<SelectionReader>();
        if (reader->isAvailable())
            return std::make_unique<X11Clipboard>(std::move(reader));
        qCWarning(lcReaderFallback,
                  "no private X connection; other programs' copies are read through QClipboard");
        return nullptr;
    }

private:
    X11SessionFacts m_session;
    X11FrontWindow m_frontWindow{onGnomeWayland()};
    X11KeyPoster m_keyPoster;
    X11WindowEffects m_windowEffects;
    QtWindowPlacement m_windowPlacement;
    X11ScreenCapture m_screenCapture;
};

} // namespace

std::unique_ptr<Platform> createX11Platform()
{
    return std::make_unique<X11Platform>();
}

} // namespace gorvina
