#include "WaylandPlatform.h"

#include "ClipboardService.h"
#include "HotKeyService.h"
#include "KGlobalAccelHotKeys.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"
#include "WaylandManualHotKeys.h"
#include "WaylandScreenCapture.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

class WaylandPlatform final : public Platform
{
public:
    explicit WaylandPlatform(std::unique_ptr<Platform> fallback)
        : m_fallback(std::move(fallback)), m_connection(WaylandConnection::open()),
          m_screenCapture(m_connection.get(), m_fallback->screenCapture())
    {
    }

    QString name() const override { return u"wayland"_s; }
    SessionService &session() override { return m_fallback->session(); }
    FrontWindowService &frontWindow() override { return m_fallback->frontWindow(); }
    KeyPosterService &keyPoster() override { return m_fallback->keyPoster(); }
    WindowEffectsService &windowEffects() override { return m_fallback->windowEffects(); }
    ScreenCaptureService &screenCapture() override { return m_screenCapture; }
    std::unique_ptr<HotKeyService> createHotKeys() override
    {
        if (KGlobalAccelHotKeys::isOffered())
            return std::make_unique<KGlobalAccelHotKeys>();
        const bool sway =
            qEnvironmentVariableIsSet("SWAYSOCK") ||
            qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(u"sway"_s, Qt::CaseInsensitive);
        return std::make_unique<WaylandManualHotKeys>(sway);
    }
    std::unique_ptr<ClipboardService> createClipboard() override { return m_fallback->createClipboard(); }

private:
    std::unique_ptr<Platform> m_fallback;
    std::unique_ptr<WaylandConnection> m_connection;
    WaylandScreenCapture m_screenCapture;
};

} // namespace

std::unique_ptr<Platform> createWaylandPlatform(std::unique_ptr<Platform> fallback)
{
    return std::make_unique<WaylandPlatform>(std::move(fallback));
}

} // namespace gorvina
