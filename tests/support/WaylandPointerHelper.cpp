// Moves the pointer of the Wayland session and presses its left button, as a hand drags: wlroots'
// virtual pointer on sway, KWin's fake input on KWin (granted only to a program whose installed
// desktop entry declares it). sway's own seat commands cannot drag: moves made while a button is held
// arrive only at the release. Takes the layout's size as arguments, then reads one command a line on
// standard input ("move X Y" in layout coordinates, "down", "up") and answers "done" once the
// compositor has handled it. Writes "ready" first. One device for the whole run, as a real mouse.
#include "fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Globals
{
    zwlr_virtual_pointer_manager_v1 *virtualPointers = nullptr;
    org_kde_kwin_fake_input *fakeInput = nullptr;
    wl_seat *seat = nullptr;
};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->virtualPointers = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 3));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void withdraw(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LAYOUT_WIDTH LAYOUT_HEIGHT\n", argv[0]);
        return 2;
    }
    const uint32_t width = uint32_t(std::stoul(argv[1]));
    const uint32_t height = uint32_t(std::stoul(argv[2]));
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    if (globals.virtualPointers) {
        pointer =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.virtualPointers, globals.seat);
    } else if (globals.fakeInput) {
        org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Gorvina tests", "drag in test windows");
    } else {
        std::fprintf(stderr, "the compositor grants this program neither a virtual pointer nor fake input\n");
        return 1;
    }
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    uint32_t time = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        time += 10;
        if (command == "move") {
            double x = 0;
            double y = 0;
            words >> x >> y;
            if (pointer) {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, time, uint32_t(x), uint32_t(y), width,
                                                        height);
                zwlr_virtual_pointer_v1_frame(pointer);
            } else {
                org_kde_kwin_fake_input_pointer_motion_absolute(globals.fakeInput, wl_fixed_from_double(x),
                                                                wl_fixed_from_double(y));
            }
        } else if (command == "down" || command == "up") {
            const uint32_t state =
                command == "down" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
            if (pointer) {
                zwlr_virtual_pointer_v1_button(pointer, time, BTN_LEFT, state);
                zwlr_virtual_pointer_v1_frame(pointer);
            } else {
                org_kde_kwin_fake_input_button(globals.fakeInput, BTN_LEFT, state);
            }
        } else {
            std::cout << "unknown command: " << line << std::endl;
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "the compositor went away\n");
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
