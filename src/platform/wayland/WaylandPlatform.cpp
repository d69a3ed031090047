/*
 * Puts the Wayland services together around one shared compositor connection, which may be null
 * when none could be opened. The constructor opens it first and hands it to the key poster, front
 * window and screen capture; hot keys and the clipboard are chosen later, when their create
 * methods are called. Where a Wayland service is missing, the calls go to the fallback platform
 * instead.
 */
#include "WaylandPlatform.h"

#include "ClipboardService.h"
#include "HotKeyService.h"
#include "KGlobalAccelHotKeys.h"
#include "PlasmaToplevels.h"
#include "WaylandClipboard.h"
#include "WaylandConnection.h"
#include "WaylandFrontWindow.h"
#include "WaylandKeyPoster.h"
#include "WaylandLogging.h"
#include "WaylandManualHotKeys.h"
#include "WaylandPlacement.h"
#include "WaylandScreenCapture.h"
#include "WaylandSession.h"
#include "WlrToplevels.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Tries wlroots' window list first and Plasma's second. Null means that neither could be made,
// which sends frontWindow() to the fallback and sets knowsFrontWindow to false.
std::unique_ptr<WaylandFrontWindow> frontWindowOf(WaylandConnection *connection)
{
    if (!connection)
        return nullptr;
    std::unique_ptr<WaylandToplevels> toplevels = WlrToplevels::create(*connection);
    if (!toplevels)
        toplevels = PlasmaToplevels::create(*connection);
    return toplevels ? std::make_unique<WaylandFrontWindow>(std::move(toplevels)) : nullptr;
}

// KWin offers its output devices and shadows to every client, declared or not; sway offers some of
// KWin's older protocols too (server decorations, idle), and KWin some of wlroots' (data-control).
DesktopAbilities::Desktop desktopOf(const WaylandConnection *connection)
{
    if (!connection)
        return DesktopAbilities::Desktop::None;
    // KWin's own protocols are tested first, because the wlroots test alone would misjudge it: a
    // compositor with both org_kde_plasma_shell and zwlr_data_control_manager_v1 returns Kwin here
    // and never reaches the second test. A version above 0 means the protocol is offered.
    if (connection->version("kde_output_device_v2") > 0 ||
        connection->version("org_kde_kwin_shadow_manager") > 0 ||
        connection->version("org_kde_plasma_shell") > 0)
        return DesktopAbilities::Desktop::Kwin;
    if (connection->version("zwlr_data_control_manager_v1") > 0 ||
        connection->version("zwlr_foreign_toplevel_manager_v1") > 0 ||
        connection->version("zwp_virtual_keyboard_manager_v1") > 0)
        return DesktopAbilities::Desktop::Wlroots;
    return DesktopAbilities::Desktop::OtherWayland;
}

class WaylandPlatform final : public Platform
{
public:
    // `fallback` must not be null: its screen capture service is fetched right here, and other
    // services are forwarded to it without a check.
    explicit WaylandPlatform(std::unique_ptr<Platform> fallback)
        : m_fallback(std::move(fallback)), m_connection(WaylandConnection::open()),
          m_keyPoster(m_connection.get()), m_frontWindow(frontWindowOf(m_connection.get())),
          m_session(m_connection != nullptr, m_keyPoster),
          m_screenCapture(m_connection.get(), m_fallback->screenCapture())
    {
    }

    QString name() const override { return u"wayland"_s; }
    SessionService &session() override { return m_session; }
    FrontWindowService &frontWindow() override
    {
        return m_frontWindow ? *m_frontWindow : m_fallback->frontWindow();
    }
    KeyPosterService &keyPoster() override { return m_keyPoster; }
    WindowPlacementService &windowPlacement() override { return m_windowPlacement; }
    WindowEffectsService &windowEffects() override { return m_fallback->windowEffects(); }
    ScreenCaptureService &screenCapture() override { return m_screenCapture; }
    std::unique_ptr<HotKeyService> createHotKeys() override
    {
        // KDE's global shortcuts come first because the manual variant registers nothing and can
        // only show instructions.
        if (KGlobalAccelHotKeys::isOffered())
            return std::make_unique<KGlobalAccelHotKeys>();
        // Either sign is enough. The desktop variable may hold a list, so "sway:wlroots" matches
        // as well as "Sway".
        const bool sway =
            qEnvironmentVariableIsSet("SWAYSOCK") ||
            qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(u"sway"_s, Qt::CaseInsensitive);
        return std::make_unique<WaylandManualHotKeys>(sway);
    }
    std::unique_ptr<ClipboardService> createClipboard() override
    {
        // GNOME's compositor, for one, offers no data-control: there Qt's clipboard is all there is.
        if (m_connection) {
            if (auto clipboard = WaylandClipboard::create(*m_connection))
                return clipboard;
        }
        // Reached without a connection as well as when the clipboard could not be made from one.
        qCInfo(lcWayland,
               "the compositor offers no data-control: the clipboard is seen only while we have the focus");
        return m_fallback->createClipboard();
    }

    DesktopAbilities abilities() override
    {
        return {.desktop = desktopOf(m_connection.get()),
                .seesClipboardUnfocused =
                    m_connection && m_connection->version("zwlr_data_control_manager_v1") > 0,
                .postsKeys = m_keyPoster.canPostKeys(),
                .knowsFrontWindow = m_frontWindow != nullptr,
                .placesPanel = false};
    }

private:
    // Members are built in this order, whatever the initializer list says, and destroyed in
    // reverse. The connection must therefore stay above the services that hold a pointer to it,
    // the key poster above the session that refers to it, and the fallback above the screen
    // capture that uses its service.
    std::unique_ptr<Platform> m_fallback;
    std::unique_ptr<WaylandConnection> m_connection;
    WaylandKeyPoster m_keyPoster;
    std::unique_ptr<WaylandFrontWindow> m_frontWindow;
    WaylandSession m_session;
    WaylandPlacement m_windowPlacement;
    WaylandScreenCapture m_screenCapture;
};

} // namespace

std::unique_ptr<Platform> createWaylandPlatform(std::unique_ptr<Platform> fallback)
{
    return std::make_unique<WaylandPlatform>(std::move(fallback));
}

} // namespace gorvina
