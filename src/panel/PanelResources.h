#pragma once

namespace gorvina {

// Registers the panel's bundled icons (once); resources of a static library register only when asked.
void ensurePanelResources();

} // namespace gorvina
