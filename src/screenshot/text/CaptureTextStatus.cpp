/*
 * Supplies the wording for each recognition status and for the copy title, picking English or
 * Chinese through localized().
 */
#include "CaptureTextStatus.h"

#include "KeyTitle.h"
#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina {

QString captureTextStatusText(CaptureTextStatus status)
{
    switch (status) {
    case CaptureTextStatus::recognizing:
        return localized(u"Recognizing Text…"_s, u"正在识别文字…"_s);
    case CaptureTextStatus::unableToRecognize:
        return localized(u"Unable to Recognize Text. Press X to Retry"_s, u"无法识别文字，按 X 重试"_s);
    case CaptureTextStatus::failed:
        return localized(u"Recognition Failed. Press X to Retry"_s, u"识别失败，按 X 重试"_s);
    case CaptureTextStatus::found:
        // Both key titles go in with a single arg() call, so a percent sign in the first could not
        // be taken for the second placeholder.
        return localized(u"Drag to Select · %1 Select All · %2 Copy"_s, u"拖动选字 · %1 全选 · %2 复制"_s)
            .arg(keyTitle(KeyTitleModifier::Ctrl, u"A"_s), keyTitle(KeyTitleModifier::Ctrl, u"C"_s));
    case CaptureTextStatus::noText:
        return localized(u"No Text Found"_s, u"未识别到文字"_s);
    case CaptureTextStatus::copied:
        return localized(u"Text Copied"_s, u"已复制文字"_s);
    }
    // Reached only for a value outside the enumerators, since every named status returns above.
    return {};
}

QString copyTextTitle()
{
    return localized(u"Copy Text"_s, u"复制文字"_s);
}

} // namespace gorvina
