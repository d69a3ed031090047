#include "PropertyList.h"

#include <cstdint>
#include <cstdlib>

using namespace gorvina;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// A refused document names its fault; an accepted one can be written, and what is written reads
// back to a tree that is written the same way again. Comparing the written forms rather than the
// trees lets a NaN count as equal to itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QVariant tree = PropertyList::read(xml, &error);
    if (!tree.isValid()) {
        check(!error.isEmpty());
        return 0;
    }
    const QByteArray written = PropertyList::write(tree, &error);
    check(!written.isEmpty());
    const QVariant again = PropertyList::read(written, &error);
    check(again.isValid());
    check(PropertyList::write(again) == written);
    return 0;
}
