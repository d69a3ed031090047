#pragma once

#include "DesktopAbilities.h"

#include <QString>
#include <QStringView>

#include <memory>

namespace gorvina {

class AutostartService;
class ClipboardService;
class DesktopSettingsService;
class FrontWindowService;
class HotKeyService;
class KeyPosterService;
class ScreenCaptureService;
class SessionService;
class WindowEffectsService;
class WindowPlacementService;

// Everything the program needs from the desktop beyond Qt, behind one object per kind of session.
// One backend is chosen at start from Qt's platform name and kept for the whole process; the rest of
// the program asks it instead of checking which session it runs in. Where no backend serves the
// session, the fallback answers honestly: no window, no key posting, hot keys refused.
class Platform
{
public:
    virtual ~Platform() = default;

    // The backend's name ("x11", "wayland", "fallback"), for the log and for tests of the choice.
    virtual QString name() const = 0;

    virtual SessionService &session() = 0;
    virtual FrontWindowService &frontWindow() = 0;
    virtual KeyPosterService &keyPoster() = 0;
    virtual WindowEffectsService &windowEffects() = 0;
    virtual WindowPlacementService &windowPlacement() = 0;
    virtual ScreenCaptureService &screenCapture() = 0;
    // A new hot-key service; each owner keeps its own registrations.
    virtual std::unique_ptr<HotKeyService> createHotKeys() = 0;
    // The clipboard served with deadlines, or null where QClipboard is the only way to reach it.
    virtual std::unique_ptr<ClipboardService> createClipboard() = 0;
    // What this desktop allows, found once at start.
    virtual DesktopAbilities abilities() = 0;

    // Freedesktop files, the same under every backend, so none overrides them. Not virtual: the
    // interface stays header-only, and a backend library builds against it without this one.
    AutostartService &autostart();
    DesktopSettingsService &desktopSettings();
};

// The backend for a Qt platform name: x11 for "xcb", wayland for "wayland", the fallback for
// everything else.
std::unique_ptr<Platform> createPlatform(QStringView platformName);

// The backend in use. Chosen from the running application's platform name on first use unless one
// was installed before, so it must first be asked once the application object exists.
Platform &platform();
// Installs the backend for the rest of the process (start-up, or a test's own); returns the previous
// one so a test can put it back.
std::unique_ptr<Platform> setPlatform(std::unique_ptr<Platform> backend);

} // namespace gorvina
