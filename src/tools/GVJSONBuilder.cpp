#include "GVJSONBuilder.h"

#include "GVJSONNumber.h"

#include <algorithm>

namespace gorvina {

namespace {

// Code-unit order, as QStringView::compare gives it, but inline: keys are short and mostly differ early.
int compareKeys(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

GVJSONBuilder::GVJSONBuilder(const QString &source) : m_storage(std::make_shared<GVJSONStorage>())
{
    m_storage->source = source;
    // Number-heavy documents hold about one value per five code units; reserving that avoids copies
    // while growing. Reserving the worst case instead (one per two) would put the blocks above the
    // allocator's reuse threshold, and a long-lived process would fault fresh pages in on every parse.
    const auto expected = static_cast<size_t>(source.size() / 4) + 4;
    m_storage->nodes.reserve(expected);
    m_storage->slots.reserve(expected);
    m_pending.reserve(64);
}

void GVJSONBuilder::addNode(GVJSONKind kind, quint64 payload, quint32 count, bool pooled)
{
    m_pending.push_back(static_cast<quint32>(m_storage->nodes.size()));
    m_storage->nodes.push_back(GVJSONNode{kind, pooled, count, payload});
}

void GVJSONBuilder::addNull()
{
    addNode(GVJSONKind::Null, 0);
}

void GVJSONBuilder::addBoolean(bool value)
{
    addNode(GVJSONKind::Boolean, value ? 1 : 0);
}

void GVJSONBuilder::addNumber(const char16_t *begin, const char16_t *end, bool integral,
                              const GVJSONDecimal &decimal)
{
    if (integral) {
        if (const std::optional<qint64> integer = GVJSONIntegerValue(decimal)) {
            addNode(GVJSONKind::Integer, static_cast<quint64>(*integer));
            return;
        }
    }
    const std::optional<double> real = GVJSONDoubleValue(decimal, begin, end);
    if (!real)
        refuse(GVJSONFault::NumberOutOfRange);
    const auto offset =
        static_cast<quint32>(begin - reinterpret_cast<const char16_t *>(m_storage->source.constData()));
    addNode(GVJSONKind::Double, std::bit_cast<quint64>(real.value_or(0.0)), offset);
}

void GVJSONBuilder::addSourceString(qsizetype offset, qsizetype length)
{
    addNode(GVJSONKind::String, static_cast<quint64>(offset), static_cast<quint32>(length));
}

void GVJSONBuilder::addPooledString(size_t offset)
{
    const size_t length = m_storage->pool.size() - offset;
    addNode(GVJSONKind::String, offset, static_cast<quint32>(length), true);
}

GVJSONBuilder::Container GVJSONBuilder::openContainer(GVJSONKind kind)
{
    const auto node = static_cast<quint32>(m_storage->nodes.size());
    addNode(kind, 0);
    return Container{node, m_pending.size()};
}

void GVJSONBuilder::closeContainer(const Container &container)
{
    GVJSONNode &node = m_storage->nodes[container.node];
    const size_t count = m_pending.size() - container.firstPending;
    node.payload = m_storage->slots.size();
    if (node.kind == GVJSONKind::Object && !keysAscending(container.firstPending, count)) {
        closeObject(node, container.firstPending, count);
    } else {
        m_storage->slots.insert(m_storage->slots.end(),
                                m_pending.begin() + static_cast<qsizetype>(container.firstPending),
                                m_pending.end());
        node.count = static_cast<quint32>(node.kind == GVJSONKind::Object ? count / 2 : count);
    }
    m_pending.resize(container.firstPending);
}

bool GVJSONBuilder::keysAscending(size_t first, size_t count) const
{
    for (size_t i = first + 2; i < first + count; i += 2) {
        if (compareKeys(keyText(m_pending[i - 2]), keyText(m_pending[i])) >= 0)
            return false;
    }
    return true;
}

// Members written out of order, or a key written twice: sort by code unit and let the last one win.
void GVJSONBuilder::closeObject(GVJSONNode &node, size_t first, size_t count)
{
    std::vector<Member> &members = m_members;
    members.clear();
    // Key nodes are created in reading order, so their index breaks ties between duplicate keys.
    for (size_t i = first; i < first + count; i += 2)
        members.push_back(Member{keyText(m_pending[i]), m_pending[i], m_pending[i + 1]});
    std::sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        const int order = compareKeys(a.key, b.key);
        return order != 0 ? order < 0 : a.keyNode < b.keyNode;
    });
    quint32 written = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].key == members[i].key)
            continue;
        m_storage->slots.push_back(members[i].keyNode);
        m_storage->slots.push_back(members[i].valueNode);
        ++written;
    }
    node.count = written;
}

void GVJSONBuilder::refuse(GVJSONFault fault)
{
    if (!m_refusal)
        m_refusal = fault;
}

GVJSONTree GVJSONBuilder::take()
{
    m_storage->root = m_pending.front();
    return GVJSONTree(std::move(m_storage));
}

} // namespace gorvina
