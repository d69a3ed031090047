#pragma once

#include "ClipboardStore.h"

#include <QString>

namespace gorvina {

// The informative text of the "Unable to Save Phrase" alert: why this save failed, naming the
// character the phrases file cannot hold when that was the reason.
QString phraseSaveFailureText(const ClipboardStore::PhraseSaveResult &result);

} // namespace gorvina
