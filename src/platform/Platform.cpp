#include "Platform.h"

#include "FallbackPlatform.h"
#include "PlatformLogging.h"
#include "wayland/WaylandPlatform.h"
#include "x11/X11Platform.h"
#include "xdg/XdgAutostart.h"
#include "xdg/XdgDesktopSettings.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

std::unique_ptr<Platform> &chosen()
{
    static std::unique_ptr<Platform> backend;
    return backend;
}

} // namespace

AutostartService &Platform::autostart()
{
    static XdgAutostart xdg;
    return xdg;
}

DesktopSettingsService &Platform::desktopSettings()
{
    static XdgDesktopSettings xdg;
    return xdg;
}

std::unique_ptr<Platform> createPlatform(QStringView platformName)
{
    // Offscreen also answers Qt's X11 interface, with a null connection: only the name tells a real
    // X server apart.
    if (platformName == u"xcb"_s)
        return createX11Platform();
    // "wayland-egl" and other variants name the same protocol.
    if (platformName.startsWith(u"wayland"_s))
        return createWaylandPlatform(createFallbackPlatform());
    return createFallbackPlatform();
}

Platform &platform()
{
    if (!chosen()) {
        chosen() = createPlatform(QGuiApplication::platformName());
        qCDebug(lcPlatform) << "desktop backend" << chosen()->name();
    }
    return *chosen();
}

std::unique_ptr<Platform> setPlatform(std::unique_ptr<Platform> backend)
{
    // Passing null empties the slot, so the next platform() call chooses afresh. References from
    // platform() stay valid only while the returned backend is kept.
    return std::exchange(chosen(), std::move(backend));
}

} // namespace gorvina
