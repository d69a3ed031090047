/*
 * Compares two parsed values by content. GVJSONEqual settles numbers first, because they may be
 * equal across kinds, then demands equal kinds and recurses through sameContainer for arrays and
 * objects.
 */
#include "GVJSONValue.h"

namespace gorvina {

namespace {

bool sameNumber(const GVJSONValue &a, const GVJSONValue &b)
{
    if (a.kind() == GVJSONKind::Integer && b.kind() == GVJSONKind::Integer)
        return a.integer() == b.integer();
    if (a.kind() == GVJSONKind::Double && b.kind() == GVJSONKind::Double)
        return a.number() == b.number();
    // Converting a large integer to double would round it and call two different numbers equal.
    const qint64 integer = a.kind() == GVJSONKind::Integer ? a.integer() : b.integer();
    const double real = a.kind() == GVJSONKind::Double ? a.number() : b.number();
    constexpr double twoTo63 = 9223372036854775808.0;
    // The range test must come first, since casting a double outside the qint64 range is
    // undefined; its negated form rejects NaN too. The round trip then rejects fractions: 1.5
    // becomes 1, which differs from 1.5.
    if (!(real >= -twoTo63 && real < twoTo63) || static_cast<double>(static_cast<qint64>(real)) != real)
        return false;
    return static_cast<qint64>(real) == integer;
}

bool sameContainer(const GVJSONValue &a, const GVJSONValue &b)
{
    if (a.size() != b.size())
        return false;
    const bool object = a.kind() == GVJSONKind::Object;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Comparing members by index is enough because they are stored in ascending key order.
        if (object ? (a.key(i) != b.key(i) || !GVJSONEqual(a.member(i), b.member(i)))
                   : !GVJSONEqual(a.element(i), b.element(i)))
            return false;
    }
    return true;
}

} // namespace

bool GVJSONEqual(const GVJSONValue &a, const GVJSONValue &b)
{
    if (a.isNumber() && b.isNumber())
        return sameNumber(a, b);
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case GVJSONKind::Null:
        return true;
    case GVJSONKind::Boolean:
        return a.boolean() == b.boolean();
    case GVJSONKind::String:
        return a.string() == b.string();
    case GVJSONKind::Array:
    case GVJSONKind::Object:
        return sameContainer(a, b);
    // Two equal numeric kinds have already been handled by sameNumber.
    case GVJSONKind::Integer:
    case GVJSONKind::Double:
        break;
    }
    Q_UNREACHABLE();
}

} // namespace gorvina
