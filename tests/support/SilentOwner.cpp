// A hostile clipboard owner on Wayland: takes the selection through zwlr_data_control_manager_v1,
// offering the MIME types given as arguments (plain text when none), and never writes a byte when a
// reader asks, nor closes the pipe. Writes "owned" once the compositor has the selection, "asked:TYPE"
// for each request and "replaced" when another owner takes over, after which it ends.
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Session
{
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
    // Held open so a reader sees neither data nor the end of it.
    std::vector<int> pipes;
    bool replaced = false;
};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *session = static_cast<Session *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !session->seat)
        session->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        session->manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

void withdraw(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

void send(void *data, zwlr_data_control_source_v1 *, const char *mimeType, int32_t fd)
{
    static_cast<Session *>(data)->pipes.push_back(fd);
    std::cout << "asked:" << mimeType << std::endl;
}

void cancelled(void *data, zwlr_data_control_source_v1 *)
{
    static_cast<Session *>(data)->replaced = true;
}

const zwlr_data_control_source_v1_listener sourceListener = {send, cancelled};

} // namespace

int main(int argc, char *argv[])
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Session session;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &session);
    wl_display_roundtrip(display);
    if (!session.seat || !session.manager) {
        std::fprintf(stderr, "the compositor offers no seat or no zwlr_data_control_manager_v1\n");
        return 1;
    }
    std::vector<std::string> types(argv + 1, argv + argc);
    if (types.empty())
        types = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};
    zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(session.manager);
    zwlr_data_control_source_v1_add_listener(source, &sourceListener, &session);
    for (const std::string &type : types)
        zwlr_data_control_source_v1_offer(source, type.c_str());
    zwlr_data_control_device_v1 *device =
        zwlr_data_control_manager_v1_get_data_device(session.manager, session.seat);
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::cout << "owned" << std::endl;

    while (!session.replaced && wl_display_dispatch(display) >= 0) {
    }
    if (session.replaced)
        std::cout << "replaced" << std::endl;
    return session.replaced ? 0 : 1;
}
