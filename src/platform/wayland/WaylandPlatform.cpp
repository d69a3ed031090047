#include "WaylandPlatform.h"

#include "ClipboardService.h"
#include "HotKeyService.h"
#include "WaylandClipboard.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

class WaylandPlatform final : public Platform
{
public:
    explicit WaylandPlatform(std::unique_ptr<Platform> fallback)
        : m_fallback(std::move(fallback)), m_connection(WaylandConnection::open())
    {
    }

    QString name() const override { return u"wayland"_s; }
    SessionService &session() override { return m_fallback->session(); }
    FrontWindowService &frontWindow() override { return m_fallback->frontWindow(); }
    KeyPosterService &keyPoster() override { return m_fallback->keyPoster(); }
    WindowEffectsService &windowEffects() override { return m_fallback->windowEffects(); }
    ScreenCaptureService &screenCapture() override { return m_fallback->screenCapture(); }
    std::unique_ptr<HotKeyService> createHotKeys() override { return m_fallback->createHotKeys(); }
    std::unique_ptr<ClipboardService> createClipboard() override
    {
        // GNOME's compositor, for one, offers no data-control: there Qt's clipboard is all there is.
        if (m_connection) {
            if (auto clipboard = WaylandClipboard::create(*m_connection))
                return clipboard;
        }
        qCInfo(lcWayland,
               "the compositor offers no data-control: the clipboard is seen only while we have the focus");
        return m_fallback->createClipboard();
    }

private:
    std::unique_ptr<Platform> m_fallback;
    std::unique_ptr<WaylandConnection> m_connection;
};

} // namespace

std::unique_ptr<Platform> createWaylandPlatform(std::unique_ptr<Platform> fallback)
{
    return std::make_unique<WaylandPlatform>(std::move(fallback));
}

} // namespace gorvina
