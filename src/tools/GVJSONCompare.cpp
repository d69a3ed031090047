/*
 * Compares two JSON texts by parsing each into a tree and walking both trees in step, turning
 * differences into removal and addition records. walk() decides what a pair of values needs: two
 * objects or two arrays are descended into through walkChild(), which extends the path and calls
 * walk() again, while other pairs are settled on the spot by report(). The whole walk shares one
 * path and one output list, so records come out in the order the values are visited.
 */
#include "GVJSONCompare.h"

#include "GVJSONReader.h"
#include "GVJSONWriter.h"
#include "GVToolMessages.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Walks both trees depth first. The path is one buffer that grows and shrinks with the walk, so a
// large document does not build a string per visited value.
class JSONDiffWalker
{
public:
    JSONDiffWalker(QString path, QList<GVChangeRecord> &out) : m_path(std::move(path)), m_out(out) {}

    void walk(const std::optional<GVJSONValue> &left, const std::optional<GVJSONValue> &right);

private:
    void walkObjects(const GVJSONValue &left, const GVJSONValue &right);
    void walkArrays(const GVJSONValue &left, const GVJSONValue &right);
    void walkChild(QStringView token, const std::optional<GVJSONValue> &left,
                   const std::optional<GVJSONValue> &right);
    void report(GVChangeKind kind, const GVJSONValue &value, bool labelRoot);

    QString m_path;
    // The caller's list is only appended to, and it must outlive the walker.
    QList<GVChangeRecord> &m_out;
};

void JSONDiffWalker::walk(const std::optional<GVJSONValue> &left, const std::optional<GVJSONValue> &right)
{
    if (left && right) {
        if (left->kind() == GVJSONKind::Object && right->kind() == GVJSONKind::Object)
            return walkObjects(*left, *right);
        if (left->kind() == GVJSONKind::Array && right->kind() == GVJSONKind::Array)
            return walkArrays(*left, *right);
        // Reached by two scalars or by values of different kinds, such as an object against an
        // array; these are replaced whole, without a descent.
        if (!GVJSONEqual(*left, *right)) {
            report(GVChangeKind::Remove, *left, true);
            report(GVChangeKind::Add, *right, true);
        }
    } else if (left) {
        report(GVChangeKind::Remove, *left, false);
    } else if (right) {
        report(GVChangeKind::Add, *right, false);
    }
}

// Members are already in ascending key order on both sides, so the sorted union is a merge.
void JSONDiffWalker::walkObjects(const GVJSONValue &left, const GVJSONValue &right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() || j < right.size()) {
        // The exhausted side is tested first, so key() is not asked for an index past the end.
        // With keys a, c on the left and b, c on the right, a is removed, b is added and c is
        // compared.
        if (j == right.size() || (i < left.size() && left.key(i) < right.key(j))) {
            walkChild(left.key(i), left.member(i), std::nullopt);
            ++i;
        } else if (i == left.size() || right.key(j) < left.key(i)) {
            walkChild(right.key(j), std::nullopt, right.member(j));
            ++j;
        } else {
            walkChild(left.key(i), left.member(i), right.member(j));
            ++i;
            ++j;
        }
    }
}

void JSONDiffWalker::walkArrays(const GVJSONValue &left, const GVJSONValue &right)
{
    // Elements are matched by index alone: [1,2,3] against [2,3] gives five records, 1 replaced by
    // 2, 2 replaced by 3, and 3 removed at index 2.
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const std::optional<GVJSONValue> a = i < left.size() ? std::optional(left.element(i)) : std::nullopt;
        const std::optional<GVJSONValue> b =
            i < right.size() ? std::optional(right.element(i)) : std::nullopt;
        walkChild(QString::number(i), a, b);
    }
}

// RFC 6901: "~" must become "~0" before "/" becomes "~1", or the "~" of "~1" would be escaped again.
void JSONDiffWalker::walkChild(QStringView token, const std::optional<GVJSONValue> &left,
                               const std::optional<GVJSONValue> &right)
{
    const qsizetype length = m_path.size();
    m_path.append(u'/');
    for (const QChar c : token) {
        if (c == u'~')
            m_path.append(u"~0");
        else if (c == u'/')
            m_path.append(u"~1");
        else
            m_path.append(c);
    }
    walk(left, right);
    // Cuts back to the parent's path so the next sibling starts from it; a root key "a/b" had made
    // it "/a~1b".
    m_path.truncate(length);
}

void JSONDiffWalker::report(GVChangeKind kind, const GVJSONValue &value, bool labelRoot)
{
    // An empty path means the top-level value. It gets the label only when replaced; a value
    // present on one side only keeps the empty path.
    const QString label = labelRoot && m_path.isEmpty() ? GVRootPathLabel() : m_path;
    const QString sign = kind == GVChangeKind::Remove ? u"\u2212"_s : u"+"_s;
    m_out.append(GVChangeRecord{kind, sign + u' ' + label + u" = " + GVWriteJSON(value, true)});
}

// Keeps the offset and line of the parse error and changes only the code, the description and the
// side, 0 for left and 1 for right.
GVToolError comparisonError(const GVToolError &parseError, int side)
{
    GVToolError error = parseError;
    error.code = GVToolErrorCode::Comparison;
    error.description = GVComparisonSideText(side, parseError.description);
    error.side = side;
    return error;
}

} // namespace

void GVJSONDiff(const std::optional<GVJSONValue> &left, const std::optional<GVJSONValue> &right,
                const QString &path, QList<GVChangeRecord> &out)
{
    JSONDiffWalker(path, out).walk(left, right);
}

std::optional<QList<GVChangeRecord>> GVCompareJSON(const QString &left, const QString &right,
                                                   GVToolError *error)
{
    GVToolError parseError;
    const std::optional<GVJSONTree> leftTree = GVParseJSON(left, &parseError);
    if (!leftTree) {
        if (error)
            *error = comparisonError(parseError, 0);
        return std::nullopt;
    }
    const std::optional<GVJSONTree> rightTree = GVParseJSON(right, &parseError);
    if (!rightTree) {
        if (error)
            *error = comparisonError(parseError, 1);
        return std::nullopt;
    }
    QList<GVChangeRecord> differences;
    GVJSONDiff(leftTree->root(), rightTree->root(), QString(), differences);
    return differences;
}

} // namespace gorvina
