/*
 * Builds named colours, each pairing a light and a dark variant.
 */
#include "GVCodeColors.h"

using namespace Qt::StringLiterals;

namespace gorvina::GVCodeColors {

namespace {
GVDynamicColor pair(const char *name, QRgb light, QRgb dark)
{
    // QColor::fromRgb() ignores the alpha bits, so six-digit values come out opaque.
    return {QString::fromLatin1(name), QColor::fromRgb(light), QColor::fromRgb(dark)};
}
} // namespace

GVDynamicColor blue()
{
    return pair("GV.code.blue", 0x007AFF, 0x0A84FF);
}
GVDynamicColor green()
{
    return pair("GV.code.green", 0x28A745, 0x32D74B);
}
GVDynamicColor purple()
{
    return pair("GV.code.purple", 0xAF52DE, 0xBF5AF2);
}
GVDynamicColor red()
{
    return pair("GV.code.red", 0xFF3B30, 0xFF453A);
}
GVDynamicColor yellow()
{
    return pair("GV.code.yellow", 0xFFCC00, 0xFFD60A);
}

GVDynamicColor separator()
{
    // Alpha makes this a tint of what lies beneath: 26 of 255 is about 10% black, 40 about 16%
    // white.
    return {u"GV.code.separator"_s, QColor(0, 0, 0, 26), QColor(255, 255, 255, 40)};
}

} // namespace gorvina::GVCodeColors
