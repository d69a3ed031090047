// Presses keys in KWin's focused window through org_kde_kwin_fake_input, for tests on KWin where no
// virtual keyboard protocol exists. Reads one chord a line on standard input ("ctrl+v", "Return",
// "shift+a") and answers "sent" once KWin has handled it, or "unknown key: NAME". Writes "ready" once
// KWin has granted the interface, which it does only to a program whose installed desktop entry
// declares it. One device for the whole run: a device that comes and goes per chord would make
// KWin's seat gain its keyboard anew each time, and clients miss the first keys after that.
#include "fake-input-client-protocol.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Globals
{
    org_kde_kwin_fake_input *fakeInput = nullptr;
};

void announce(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void withdraw(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

std::optional<uint32_t> keyCode(std::string name)
{
    static const std::map<std::string, uint32_t> named = {
        {"ctrl", KEY_LEFTCTRL},       {"shift", KEY_LEFTSHIFT}, {"alt", KEY_LEFTALT}, {"super", KEY_LEFTMETA},
        {"Return", KEY_ENTER},        {"Escape", KEY_ESC},      {"Tab", KEY_TAB},     {"space", KEY_SPACE},
        {"BackSpace", KEY_BACKSPACE}, {"Delete", KEY_DELETE},   {"Up", KEY_UP},       {"Down", KEY_DOWN},
        {"Left", KEY_LEFT},           {"Right", KEY_RIGHT},     {"Home", KEY_HOME},   {"End", KEY_END},
        {"minus", KEY_MINUS},         {"period", KEY_DOT},      {"comma", KEY_COMMA}, {"slash", KEY_SLASH},
    };
    // Evdev codes follow the keyboard's rows, not the alphabet.
    static const std::string rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint32_t rowStarts[] = {KEY_1, KEY_Q, KEY_A, KEY_Z};
    if (const auto found = named.find(name); found != named.end())
        return found->second;
    if (name.size() != 1)
        return std::nullopt;
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    for (int row = 0; row < 4; ++row) {
        if (const auto column = rows[row].find(key); column != std::string::npos)
            return rowStarts[row] + static_cast<uint32_t>(column);
    }
    return std::nullopt;
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.fakeInput) {
        std::fprintf(stderr,
                     "the compositor does not grant org_kde_kwin_fake_input version 4 to this program\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Gorvina tests", "press keys in test windows");
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<uint32_t> chord;
        std::istringstream names(line);
        std::string name;
        std::optional<std::string> unknown;
        while (std::getline(names, name, '+')) {
            if (const auto code = keyCode(name))
                chord.push_back(*code);
            else
                unknown = name;
        }
        if (unknown || chord.empty()) {
            std::cout << "unknown key: " << unknown.value_or(line) << std::endl;
            continue;
        }
        for (const uint32_t code : chord)
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
        for (auto code = chord.rbegin(); code != chord.rend(); ++code)
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, *code, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "the compositor went away\n");
            return 1;
        }
        std::cout << "sent" << std::endl;
    }
    org_kde_kwin_fake_input_destroy(globals.fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
