/*
 * Maps usage events to the fixed names they are reported under and defines the callback that
 * send() goes through.
 */
#include "ScreenshotUsage.h"

using namespace Qt::StringLiterals;

namespace gorvina {

std::function<void(ScreenshotUsage::Event)> ScreenshotUsage::report;

QString ScreenshotUsage::eventName(Event event)
{
    // Without a default case, compilers can warn about an enumerator left out; a value outside the
    // enum yields a null string.
    switch (event) {
    case Started:
        return u"screenshot_started"_s;
    case Annotated:
        return u"screenshot_annotated"_s;
    case OcrCompleted:
        return u"screenshot_ocr_completed"_s;
    case OcrTextCopied:
        return u"screenshot_ocr_text_copied"_s;
    case ImageCopied:
        return u"screenshot_image_copied"_s;
    case Saved:
        return u"screenshot_saved"_s;
    case Exported:
        return u"screenshot_exported"_s;
    case Pinned:
        return u"screenshot_pinned"_s;
    }
    return {};
}

} // namespace gorvina
