#pragma once

namespace gorvina {

// The refused-action sound.
void systemBeep();

} // namespace gorvina
