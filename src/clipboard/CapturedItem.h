#pragma once

#include "ClipItem.h"

#include <QByteArray>

#include <optional>

namespace gorvina {

// One copy as a clipboard reader hands it to the store: the new entry, made with a fresh ID, and
// for a picture its PNG bytes, which the store writes into its images folder as "<ID>.png".
struct CapturedItem
{
    ClipItem item;
    std::optional<QByteArray> png;
};

} // namespace gorvina
