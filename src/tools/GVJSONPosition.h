#pragma once

#include "GVJSONBuilder.h"
#include "GVToolMessages.h"

#include <QString>

#include <optional>
#include <string_view>

namespace gorvina {

// The strict JSON checker: a recursive-descent scan over UTF-16 code units that stops at the first
// fault and remembers where and why. It drives the tree builder as it goes, so a text is read once.
class GVJSONPosition
{
public:
    static constexpr int maximumDepth = 512;

    explicit GVJSONPosition(const QString &text);

    // Checks one whole document: a value, then white space, then nothing else.
    bool document();

    char16_t peek() const { return m_p < m_end ? *m_p : u'\0'; }
    void space()
    {
        // Most values follow one another without white space, so the call is usually saved.
        if (m_p < m_end && *m_p <= u' ')
            skipSpace();
    }
    bool fail(GVJSONFault fault);
    bool string();
    bool value(int depth);

    qsizetype index() const { return m_p - m_begin; }
    const std::optional<QString> &reason() const { return m_reason; }
    GVJSONBuilder &builder() { return m_builder; }

private:
    bool container(int depth, char16_t closer);
    bool literal(std::u16string_view word);
    bool number();
    void skipSpace();
    bool escapedString(const char16_t *start, bool surrogates);
    bool escape();
    void checkSurrogates(std::u16string_view text);

    const char16_t *m_begin;
    const char16_t *m_end;
    const char16_t *m_p;
    std::optional<QString> m_reason;
    GVJSONBuilder m_builder;
};

} // namespace gorvina
