#pragma once

#include <QString>

namespace gorvina {

// Clean-up of copied text. Mode 1 collapses spaces and trims lines but keeps the line structure;
// mode 2 joins everything into one line; any other mode joins wrapped lines into paragraphs,
// without a space between two CJK characters.
QString GorvinaTransformText(const QString &text, int mode);

} // namespace gorvina
