/*
 * Supplies a Platform for running without a desktop session. Its session, front window, key,
 * effects and hot key services do nothing and answer with false, zero or empty values, except that
 * keys are reported as available; window placement and screen capture go to the Qt-based classes.
 * The platform object owns its services and hands out references to them, while hot keys are
 * created anew for each request and belong to the caller.
 */
#include "FallbackPlatform.h"

#include "ClipboardService.h"
#include "FrontWindowService.h"
#include "HotKeyService.h"
#include "KeyPosterService.h"
#include "QtScreenCapture.h"
#include "QtWindowPlacement.h"
#include "SessionService.h"
#include "WindowEffectsService.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

class NoSession final : public SessionService
{
public:
    bool isActive() override { return false; }
    bool canPostKeys() override { return false; }
    bool primaryButtonHeld() override { return false; }
};

class NoFrontWindow final : public FrontWindowService
{
public:
    std::uint32_t activeWindow() override { return 0; }
    // Echoes the window number it was given and leaves the rest zero or empty, so a caller still
    // gets a well-formed value.
    RunningWindow describe(std::uint32_t window) override { return RunningWindow{window, 0, 0, {}, {}, {}}; }
    bool isOwnWindow(std::uint32_t) override { return false; }
    bool isRunning(const RunningWindow &) override { return false; }
    bool isShown(const RunningWindow &) override { return false; }
    bool activate(const RunningWindow &) override { return false; }
};

class NoKeyPoster final : public KeyPosterService
{
public:
    bool secureInputEnabled() override { return false; }
    bool postPaste(PasteKeystroke) override { return false; }
};

// Requests are dropped without a report, and the callback given to watchCompositor is neither
// stored nor called.
class NoWindowEffects final : public WindowEffectsService
{
public:
    bool compositorActive() override { return false; }
    void setBlurBehind(QWindow *, bool, const QRegion &) override {}
    void setOnAllWorkspaces(QWindow *) override {}
    void watchCompositor(std::function<void()>) override {}
};

class NoHotKeys final : public HotKeyService
{
public:
    bool install() override { return false; }
    // Handle 0 stands for no registration, in line with install returning false; unregisterHotKey
    // thus has nothing to release.
    Handle registerHotKey(int, std::uint32_t, std::uint32_t) override { return 0; }
    void unregisterHotKey(Handle) override {}
    // Nothing can register here; the key is not the reason.
    bool keyIsAvailable(std::uint32_t) const override { return true; }
};

class FallbackPlatform final : public Platform
{
public:
    QString name() const override { return u"fallback"_s; }
    SessionService &session() override { return m_session; }
    FrontWindowService &frontWindow() override { return m_frontWindow; }
    KeyPosterService &keyPoster() override { return m_keyPoster; }
    WindowEffectsService &windowEffects() override { return m_windowEffects; }
    WindowPlacementService &windowPlacement() override { return m_windowPlacement; }
    ScreenCaptureService &screenCapture() override { return m_screenCapture; }
    std::unique_ptr<HotKeyService> createHotKeys() override { return std::make_unique<NoHotKeys>(); }
    // There is no clipboard service here, so a caller must test the pointer before using it.
    std::unique_ptr<ClipboardService> createClipboard() override { return nullptr; }
    DesktopAbilities abilities() override
    {
        // Fields left out of the initializer keep their defaults, which are false. With the
        // desktop as None, DesktopReport's limitations and startNotice stay empty in spite of
        // those flags.
        return {.desktop = DesktopAbilities::Desktop::None, .placesPanel = true};
    }

private:
    // The accessors return references to these members, so a reference must not be used after the
    // platform is destroyed.
    NoSession m_session;
    NoFrontWindow m_frontWindow;
    NoKeyPoster m_keyPoster;
    NoWindowEffects m_windowEffects;
    QtWindowPlacement m_windowPlacement;
    QtScreenCapture m_screenCapture;
};

} // namespace

std::unique_ptr<Platform> createFallbackPlatform()
{
    return std::make_unique<FallbackPlatform>();
}

} // namespace gorvina
