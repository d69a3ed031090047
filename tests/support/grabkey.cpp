// Holds a passive key grab on the root window, as another program's global shortcut would.
// Usage: grabkey KEYSYM MASK (decimal numbers)  — prints "grabbed" and waits, or prints "refused" and
// exits 1.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t *codes =
        xcb_key_symbols_get_keycode(symbols, static_cast<xcb_keysym_t>(std::atoi(argv[1])));
    if (!codes)
        return 2;
    const xcb_keycode_t keycode = codes[0];
    std::free(codes);
    xcb_key_symbols_free(symbols);
    const auto mask = static_cast<uint16_t>(std::atoi(argv[2]));
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_grab_key_checked(c, 1, root, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        std::puts("refused");
        std::fflush(stdout);
        std::free(error);
        xcb_disconnect(c);
        return 1;
    }
    std::puts("grabbed");
    std::fflush(stdout);
    char buffer[16];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
