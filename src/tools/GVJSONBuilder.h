#pragma once

#include "GVJSONNumber.h"
#include "GVJSONValue.h"
#include "GVToolMessages.h"

#include <optional>

namespace gorvina {

// Assembles the flat tree while the checker walks the text, so the text is read once. Children wait
// on a stack until their container closes and are then copied next to each other.
class GVJSONBuilder
{
public:
    struct Container
    {
        quint32 node;
        size_t firstPending;
    };

    explicit GVJSONBuilder(const QString &source);

    void addNull();
    void addBoolean(bool value);
    void addNumber(const char16_t *begin, const char16_t *end, bool integral, const GVJSONDecimal &decimal);
    void addSourceString(qsizetype offset, qsizetype length);
    // Escaped strings are decoded by the caller straight into the pool.
    GVJSONPool &pool() { return m_storage->pool; }
    void addPooledString(size_t offset);

    Container openContainer(GVJSONKind kind);
    void closeContainer(const Container &container);

    // The text is valid JSON but cannot become a tree (an unpaired surrogate, a number beyond double).
    // Only the first refusal is kept; the checker goes on, since its own fault takes precedence.
    void refuse(GVJSONFault fault);
    std::optional<GVJSONFault> refusal() const { return m_refusal; }

    GVJSONTree take();

private:
    void addNode(GVJSONKind kind, quint64 payload, quint32 count = 0, bool pooled = false);
    void closeObject(GVJSONNode &node, size_t first, size_t count);
    bool keysAscending(size_t first, size_t count) const;
    QStringView keyText(quint32 keyNode) const { return m_storage->text(m_storage->nodes[keyNode]); }

    struct Member
    {
        QStringView key;
        quint32 keyNode;
        quint32 valueNode;
    };

    std::shared_ptr<GVJSONStorage> m_storage;
    std::vector<quint32> m_pending;
    std::vector<Member> m_members; // scratch for sorting one object, kept to avoid an allocation per object
    std::optional<GVJSONFault> m_refusal;
};

} // namespace gorvina
