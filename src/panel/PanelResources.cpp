#include "PanelResources.h"

#include <QResource>
#include <QtGlobal>

// The resource initialiser is declared at global scope, so it must be called from there.
static void registerPanelResources()
{
    Q_INIT_RESOURCE(panel);
}

namespace gorvina {

void ensurePanelResources()
{
    static const bool registered = (registerPanelResources(), true);
    Q_UNUSED(registered);
}

} // namespace gorvina
