#pragma once

namespace gorvina {

// Whether the application presents itself as a regular program or as an accessory. Linux desktops
// have no Dock to show or hide an icon in, so this is a recorded state: the settings window makes
// the application regular while it is open and the controller returns it to accessory.
enum class ActivationPolicy { Regular, Accessory };

ActivationPolicy applicationActivationPolicy();
void setApplicationActivationPolicy(ActivationPolicy policy);

} // namespace gorvina
