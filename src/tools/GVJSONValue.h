#pragma once

#include "GVLargeBuffer.h"

#include <QString>
#include <QStringView>

#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace gorvina {

// Booleans, integers and doubles are separate kinds: the comparison must tell true from 1, and the
// writer must give integers back without a fraction.
enum class GVJSONKind : quint8 {
    Null,
    Boolean,
    Integer,
    Double,
    String,
    Array,
    Object,
};

// One value of a parsed document. Nodes live in one flat vector so a 2 MiB document costs a handful
// of allocations instead of one per value.
struct GVJSONNode
{
    GVJSONKind kind = GVJSONKind::Null;
    bool pooled = false; // string text lives in the decoded pool, not in the source text
    // String length in code units, the number of elements / members, or for a double the offset of
    // its text in the source (the writer prints it from those digits).
    quint32 count = 0;
    quint64 payload = 0; // boolean, integer or double bits, string offset, or first child slot
};

template <typename T> using GVJSONVector = std::vector<T, GVLargeAllocator<T>>;
using GVJSONPool = std::basic_string<char16_t, std::char_traits<char16_t>, GVLargeAllocator<char16_t>>;

// Everything a tree refers to. Strings without escapes point into the source text, which the tree
// shares with the caller instead of copying.
struct GVJSONStorage
{
    QString source;
    GVJSONPool pool;
    GVJSONVector<GVJSONNode> nodes;
    // Arrays: element nodes; objects: key node then value node per member.
    GVJSONVector<quint32> slots;
    quint32 root = 0;

    QStringView text(const GVJSONNode &node) const
    {
        const char16_t *base =
            node.pooled ? pool.data() : reinterpret_cast<const char16_t *>(source.constData());
        return QStringView(base + node.payload, node.count);
    }
};

// A light handle on one value; valid while the tree it came from lives.
class GVJSONValue
{
public:
    GVJSONValue(const GVJSONStorage *storage, quint32 node) : m_storage(storage), m_node(node) {}

    GVJSONKind kind() const { return node().kind; }
    bool isNumber() const { return kind() == GVJSONKind::Integer || kind() == GVJSONKind::Double; }
    bool boolean() const { return node().payload != 0; }
    qint64 integer() const { return static_cast<qint64>(node().payload); }
    double number() const
    {
        return kind() == GVJSONKind::Integer ? static_cast<double>(integer())
                                             : std::bit_cast<double>(node().payload);
    }
    QStringView string() const { return m_storage->text(node()); }

    // Elements of an array, or members of an object; members come in ascending key order.
    qsizetype size() const { return node().count; }
    GVJSONValue element(qsizetype i) const { return child(slot(i)); }
    QStringView key(qsizetype i) const { return m_storage->text(m_storage->nodes[slot(2 * i)]); }
    GVJSONValue member(qsizetype i) const { return child(slot(2 * i + 1)); }

    const GVJSONStorage &storage() const { return *m_storage; }
    quint32 index() const { return m_node; }

private:
    const GVJSONNode &node() const { return m_storage->nodes[m_node]; }
    quint32 slot(qsizetype i) const { return m_storage->slots[node().payload + static_cast<quint64>(i)]; }
    GVJSONValue child(quint32 node) const { return GVJSONValue(m_storage, node); }

    const GVJSONStorage *m_storage;
    quint32 m_node;
};

// The same data by the comparison's rules: numbers by value (1 equals 1.0), a boolean never equals a
// number, strings code unit by code unit, objects regardless of the order keys were written in.
bool GVJSONEqual(const GVJSONValue &a, const GVJSONValue &b);

// An immutable parsed document; copies share it and may be read from any thread.
class GVJSONTree
{
public:
    explicit GVJSONTree(std::shared_ptr<const GVJSONStorage> storage) : m_storage(std::move(storage)) {}

    GVJSONValue root() const { return GVJSONValue(m_storage.get(), m_storage->root); }

private:
    std::shared_ptr<const GVJSONStorage> m_storage;
};

} // namespace gorvina
