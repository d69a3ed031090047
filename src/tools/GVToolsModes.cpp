/*
 * Supplies the wording and switches for the tool modes, the status lines, and a store of each
 * mode's last inputs. A mode selects one case that fills a description record, which tells its
 * reader what to label, colour and enable. Texts are built anew on each call, so a record kept
 * across a language change holds the old wording and has to be fetched again. The inputs are keyed
 * by mode number, so storing one mode leaves the others untouched.
 */
#include "GVToolsModes.h"

#include "Language.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gorvina {

GVToolsModeInfo GVToolsModeInfoFor(GVToolsMode mode)
{
    // Flags start false and strings empty, so each case sets just what its mode turns on.
    GVToolsModeInfo info;
    const QString modified = localized(u"Modified Content"_s, u"修改后的内容"_s);
    const QString greenLines =
        localized(u"Green lines indicate additions or changes."_s, u"绿色行表示新增或修改。"_s);
    switch (mode) {
    case GVToolsMode::FormatJSON:
        info.segmentLabel = localized(u"Format JSON"_s, u"JSON 格式化"_s);
        info.rightTitle = localized(u"Formatted Result"_s, u"格式化结果"_s);
        info.rightTitleToolTip = localized(
            u"Click the arrow beside a line number to fold. Copy always includes the full content."_s,
            u"点击行号旁箭头折叠；复制始终保留完整内容。"_s);
        info.hint = localized(
            u"Enter content on the left. Keys are blue, strings green, numbers and literals purple. "
            u"Copy includes folded content."_s,
            u"左侧输入，右侧查看结果。蓝色为 key，绿色为字符串，紫色为数值与常量；折叠不影响复制完整结果。"_s);
        info.rightFolds = true;
        info.jsonColors = true;
        info.showsCompact = true;
        info.showsGuidesItem = true;
        // Event names bypass localized(), so they are the same in either language.
        info.openedEvent = u"json_format_opened"_s;
        info.completedEvent = u"json_format_completed"_s;
        info.invalidEvent = u"json_format_invalid"_s;
        break;
    case GVToolsMode::CompareJSON:
        info.segmentLabel = localized(u"Compare JSON"_s, u"JSON 对比"_s);
        info.rightTitle = modified;
        info.rightTitleToolTip = greenLines;
        info.hint = localized(
            u"JSON is compared automatically, ignoring object key order but preserving array order. "
            u"Differences are highlighted inline."_s,
            u"自动对比 JSON，忽略对象键顺序，保留数组顺序；差异直接在原文中高亮。"_s);
        info.rightEditable = true;
        info.jsonColors = true;
        info.showsSwap = true;
        info.showsGuidesItem = true;
        info.openedEvent = u"json_compare_opened"_s;
        info.completedEvent = u"json_compare_completed"_s;
        info.invalidEvent = u"json_compare_invalid"_s;
        break;
    case GVToolsMode::CompareText:
        info.segmentLabel = localized(u"Compare Text"_s, u"文本对比"_s);
        info.rightTitle = modified;
        info.rightTitleToolTip = greenLines;
        info.hint =
            localized(u"Differences appear on both sides: red for removals, green for additions. Whitespace "
                      u"and line breaks are compared."_s,
                      u"直接在两侧标出差异：左侧红色表示删除，右侧绿色表示新增。保留空白和换行差异。"_s);
        // JSON colours, the guides item and the invalid event stay unset here, as plain text has
        // no syntax to fail on.
        info.rightEditable = true;
        info.showsSwap = true;
        info.openedEvent = u"text_compare_opened"_s;
        info.completedEvent = u"text_compare_completed"_s;
        break;
    }
    return info;
}

GVToolsMode GVToolsModeFromIndex(int index)
{
    // Out-of-range indexes land on the nearest mode: -1 gives FormatJSON, 7 gives CompareText. The
    // cast relies on the enumerators running from 0 to GVToolsModeCount - 1 without gaps.
    return static_cast<GVToolsMode>(std::clamp(index, 0, GVToolsModeCount - 1));
}

QString GVToolsLeftTitle()
{
    return localized(u"Original Content"_s, u"原始内容"_s);
}

QString GVToolsWindowTitle()
{
    return localized(u"JSON & Text Tools · Gorvina"_s, u"JSON 与文本工具 · Gorvina"_s);
}

namespace GVToolsStatus {
QString idle()
{
    return localized(u"Paste or type to process automatically."_s, u"粘贴或输入内容，自动处理。"_s);
}
QString waiting()
{
    return localized(u"Waiting for input…"_s, u"等待输入完成…"_s);
}
QString notProcessed()
{
    return localized(u"Content has not been processed yet."_s, u"内容尚未处理。"_s);
}
QString tooLong()
{
    // The number repeats GVToolsInputLimit by hand, so both texts must change with it. The limit
    // counts UTF-16 code units, so a character outside the Basic Multilingual Plane uses up two.
    return localized(u"Each side supports up to 500,000 characters. Shorten the content and try again."_s,
                     u"每侧最多支持 500,000 个字符，请缩小内容后重试。"_s);
}
QString processing()
{
    return localized(u"Processing…"_s, u"正在处理…"_s);
}
QString formatted()
{
    return localized(u"Formatting complete."_s, u"格式化完成。"_s);
}
QString copied()
{
    return localized(u"All content on the right has been copied."_s, u"右侧完整内容已复制。"_s);
}
} // namespace GVToolsStatus

void GVModeContents::store(GVToolsMode mode, const QString &left, const QString &right)
{
    // An earlier pair for the same mode is replaced, even by empty texts.
    m_contents.insert(static_cast<int>(mode), {left, right});
}

QPair<QString, QString> GVModeContents::contents(GVToolsMode mode) const
{
    // For a missing key value() yields a default pair without adding an entry.
    return m_contents.value(static_cast<int>(mode));
}

} // namespace gorvina
