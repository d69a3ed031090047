/*
 * Builds JSON texts and pairs of line texts in memory as benchmark input. The JSON builders hand a
 * piece-making function to one shared loop, which joins the pieces with commas up to a byte limit;
 * the text builders number lines, copy the list and edit the copy. A builder that needs varied
 * values starts its own generator from the same seed, so its output does not depend on which
 * others ran before.
 */
#include "BenchDocuments.h"

#include <QStringList>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-8 bytes, and 97,152 below 2 MiB (2,097,152).
constexpr qsizetype targetBytes = 2'000'000;

// A small linear congruential generator: the same documents on every machine and library.
class Sequence
{
public:
    quint32 next(quint32 bound)
    {
        // The unsigned state wraps modulo 2^64 by design. The shift keeps the top 31 bits, since
        // the low bits of such a generator repeat quickly. The bound must not be zero.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<quint32>(m_state >> 33) % bound;
    }

private:
    quint64 m_state = 42;
};

// Appends pieces until the next one would pass the target, then closes the document.
QString grow(const QString &open, const QString &close, const std::function<QString(qsizetype)> &piece)
{
    QString text = open;
    qsizetype bytes = open.toUtf8().size() + close.toUtf8().size();
    for (qsizetype i = 0;; ++i) {
        const QString next = (i > 0 ? u","_s : QString()) + piece(i);
        // Measured in UTF-8, not QString units: a Chinese character is one unit but three bytes.
        // The separating comma counts too, and the piece that would pass the limit is dropped
        // whole.
        bytes += next.toUtf8().size();
        if (bytes > targetBytes)
            break;
        text += next;
    }
    return text + close;
}

QString nestedObjects()
{
    Sequence random;
    // The first arg fills all three %1 markers, and the chained calls draw their numbers in a
    // fixed order.
    return grow(u"[\n"_s, u"\n]\n"_s, [&random](qsizetype i) {
        return u"  {\n    \"name\": \"user %1\",\n    \"id\": %1,\n    \"active\": %2,\n"
               "    \"address\": {\"zip\": \"%3\", \"city\": \"City %4\", \"street\": \"%5 Main St\"},\n"
               "    \"tags\": [\"alpha\", \"beta\", \"gamma\"],\n    \"score\": %6.%7,\n"
               "    \"homepage\": \"https://example.com/users/%1\",\n    \"note\": null\n  }"_s.arg(i)
                   .arg(random.next(2) ? u"true" : u"false")
                   .arg(10000 + random.next(90000))
                   .arg(random.next(500))
                   .arg(random.next(9999))
                   .arg(random.next(100))
                   .arg(random.next(1000));
    });
}

QString numberHeavy()
{
    Sequence random;
    return grow(u"["_s, u"]"_s, [&random](qsizetype) {
        // Adding 1 keeps the mantissa between 1 and 1000, never zero; the exponent runs from 0 to
        // -29.
        return u"[%1,-%2.%3,%4e-%5,%6]"_s.arg(random.next(1'000'000'000))
            .arg(random.next(100000))
            .arg(random.next(1'000'000))
            .arg(random.next(1000) + 1)
            .arg(random.next(30))
            .arg(random.next(100));
    });
}

QString oneLongLine()
{
    Sequence random;
    return grow(u"{\"items\":["_s, u"]}"_s, [&random](qsizetype i) {
        return u"{\"k%1\":\"value \\\"%2\\\" \u4e2d\u6587 /path/%3\",\"n\":%4,\"ok\":true}"_s.arg(i)
            .arg(random.next(100000))
            .arg(random.next(1000))
            .arg(random.next(1000));
    });
}

// Chains of 170 nested objects and arrays: as deep as jq 1.6 reads, so both tools can be timed on it.
QString deeplyNested()
{
    QString chain;
    // 84 levels of object plus array make 168; the bottom object and the outer array from grow
    // bring it to 170.
    for (int level = 0; level < 84; ++level)
        chain += u"{\"level\":[";
    chain += u"{\"bottom\":true}";
    for (int level = 0; level < 84; ++level)
        chain += u"]}";
    return grow(u"["_s, u"]"_s, [&chain](qsizetype) { return chain; });
}

QStringList numberedLines(const QString &prefix, qsizetype count)
{
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        lines.append(u"%1 line %2: the quick brown fox jumps over the lazy dog"_s.arg(prefix).arg(i));
    return lines;
}

BenchTextPair budgetCase()
{
    QStringList left = numberedLines(u"text"_s, 1999);
    QStringList right = left;
    // Changed first and last lines keep the whole text in the middle; every 10th line changed inside.
    for (qsizetype i = 0; i < right.size(); i += 10)
        right[i] += u" (edited)";
    right.last() += u" (edited)";
    return BenchTextPair{"budget_1999_lines", left.join(u'\n'), right.join(u'\n')};
}

BenchTextPair largeCase()
{
    QStringList left = numberedLines(u"text"_s, 100'000);
    QStringList right = left;
    for (qsizetype change = 0; change < 20; ++change) {
        // Runs from 2500 to 97,500, so long equal stretches remain at both ends.
        const qsizetype line = 2500 + change * 5000;
        right[line] = u"changed line %1"_s.arg(change);
    }
    return BenchTextPair{"large_100000_lines_20_changes", left.join(u'\n'), right.join(u'\n')};
}

// A middle far above the cell budget whose lines almost all match: the case for cutting it.
BenchTextPair scatteredCase()
{
    QStringList left = numberedLines(u"text"_s, 20'000);
    QStringList right = left;
    for (qsizetype line = 50; line < right.size(); line += 100)
        right[line] += u" (edited)";
    return BenchTextPair{"scattered_20000_lines_200_edits", left.join(u'\n'), right.join(u'\n')};
}

} // namespace

std::vector<BenchDocument> benchJSONDocuments()
{
    return {{"nested_objects", nestedObjects()},
            {"number_heavy", numberHeavy()},
            {"one_long_line", oneLongLine()},
            {"deeply_nested", deeplyNested()}};
}

std::vector<BenchTextPair> benchTextPairs()
{
    return {budgetCase(), largeCase(), scatteredCase()};
}
