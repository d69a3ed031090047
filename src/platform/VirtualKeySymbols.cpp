#include "KeyInput.h"

#include <QHash>

// The stored shortcut keys are ANSI virtual key codes; every backend turns them into X keysyms (X11
// grabs by them, Wayland's shortcut services name keys by them), so the table needs no display.
namespace gorvina {

std::uint32_t keysymForVirtualKey(std::uint32_t code)
{
    if (ShortcutKeyCode::isKeysym(code))
        return code - ShortcutKeyCode::KeysymBase;
    // One line per keyboard row reads better than one key per line.
    // clang-format off
    static const QHash<std::uint32_t, std::uint32_t> table = {
        {0, 'a'}, {1, 's'}, {2, 'd'}, {3, 'f'}, {4, 'h'}, {5, 'g'}, {6, 'z'}, {7, 'x'}, {8, 'c'}, {9, 'v'},
        {11, 'b'}, {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'}, {18, '1'}, {19, '2'},
        {20, '3'}, {21, '4'}, {22, '6'}, {23, '5'}, {24, '='}, {25, '9'}, {26, '7'}, {27, '-'}, {28, '8'},
        {29, '0'}, {30, ']'}, {31, 'o'}, {32, 'u'}, {33, '['}, {34, 'i'}, {35, 'p'}, {37, 'l'}, {38, 'j'},
        {39, '\''}, {40, 'k'}, {41, ';'}, {42, '\\'}, {43, ','}, {44, '/'}, {45, 'n'}, {46, 'm'}, {47, '.'},
        {50, '`'}, {49, ' '},
        {36, 0xff0d /* Return */}, {48, 0xff09 /* Tab */}, {51, 0xff08 /* BackSpace */},
        {53, 0xff1b /* Escape */}, {76, 0xff8d /* KP_Enter */}, {115, 0xff50 /* Home */},
        {116, 0xff55 /* Prior */}, {117, 0xffff /* Delete */}, {119, 0xff57 /* End */},
        {121, 0xff56 /* Next */}, {123, 0xff51 /* Left */}, {124, 0xff53 /* Right */},
        {125, 0xff54 /* Down */}, {126, 0xff52 /* Up */}, {122, 0xffbe /* F1 */}, {120, 0xffbf},
        {99, 0xffc0}, {118, 0xffc1}, {96, 0xffc2}, {97, 0xffc3}, {98, 0xffc4}, {100, 0xffc5},
        {101, 0xffc6}, {109, 0xffc7}, {103, 0xffc8}, {111, 0xffc9 /* F12 */},
        {105, 0xffca /* F13 */}, {107, 0xffcb}, {113, 0xffcc}, {106, 0xffcd}, {64, 0xffce}, {79, 0xffcf},
        {80, 0xffd0}, {90, 0xffd1 /* F20 */}, {114, 0xff63 /* Insert, the Help key's place */},
        {82, 0xffb0 /* KP_0 */}, {83, 0xffb1}, {84, 0xffb2}, {85, 0xffb3}, {86, 0xffb4}, {87, 0xffb5},
        {88, 0xffb6}, {89, 0xffb7}, {91, 0xffb8}, {92, 0xffb9 /* KP_9 */}, {65, 0xffae /* KP_Decimal */},
        {67, 0xffaa /* KP_Multiply */}, {69, 0xffab /* KP_Add */}, {71, 0xff0b /* Clear */},
        {75, 0xffaf /* KP_Divide */}, {78, 0xffad /* KP_Subtract */}, {81, 0xffbd /* KP_Equal */},
    };
    // clang-format on
    return table.value(code, 0);
}

} // namespace gorvina
