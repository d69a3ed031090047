// The texts that change with the panel's section, built in the current language each time.
#include "QueuePanel.h"

#include "KeyTitle.h"
#include "Language.h"

using namespace Qt::Literals::StringLiterals;

namespace gorvina {

// Phrases and FileShelf have their own wording. Any other number, History or out of range, takes
// the default branch, so the field is not left without a text.
QString QueuePanel::placeholderForSection(int section)
{
    switch (section) {
    case Phrases:
        return localized(u"Search Phrases"_s, u"搜索常用语"_s);
    case FileShelf:
        return localized(u"Search Staged Files"_s, u"搜索暂存文件"_s);
    default:
        return localized(u"Search Clipboard"_s, u"搜索复制内容"_s);
    }
}

// Falls back to the History text like the placeholder does. The line feed inside each string puts
// what is empty on the first line and what to do about it on the second.
QString QueuePanel::emptyTextForSection(int section)
{
    switch (section) {
    case Phrases:
        return localized(u"No phrases yet.\nClick New Phrase or save text from your history."_s,
                         u"还没有常用语\n点「新建常用语」，或在历史里把文本存为常用语。"_s);
    case FileShelf:
        return localized(u"No staged files yet.\nDrag files here or copy files and add them from History."_s,
                         u"还没有暂存文件\n将文件拖到此处，或复制文件后在历史里点「加入暂存」。"_s);
    default:
        return localized(u"No clipboard items yet.\nCopy text, images, or files to see them here."_s,
                         u"还没有复制内容\n复制文本、图片或文件后，会出现在这里。"_s);
    }
}

QString QueuePanel::footerHintForSection(int section)
{
    // The shelf's hint names no copy key and has no %1, so it returns before the arg() call below,
    // which needs a place marker to fill.
    if (section == FileShelf)
        return localized(u"←→ Switch    ↑↓ Select    Drag Files In or Out    Esc Close"_s,
                         u"←→ 切换    ↑↓ 选择    拖入或拖出文件    Esc 关闭"_s);
    // The phrases' Copy Only button names no key (see showKeyedAction), so their hint does.
    return localized(u"←→ Switch    ↑↓ Select    %1 Copy Only    Esc Close"_s,
                     u"←→ 切换    ↑↓ 选择    %1 仅复制    Esc 关闭"_s)
        .arg(keyTitle(KeyTitleModifier::Ctrl, NamedKey::Return));
}

// Takes no section number because the same wording fits a search in any of them.
QString QueuePanel::noMatchText()
{
    return localized(u"No Matching Items"_s, u"没有匹配的内容"_s);
}

} // namespace gorvina
