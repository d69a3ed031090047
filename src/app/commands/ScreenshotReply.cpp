/*
 * Carries out a screenshot command in the current process and packs the result as a reply, with
 * the screen list or the PNG bytes as output. The steps run from cheap to costly: the listing, the
 * check of the screen number, the grab, the encoding, with the first that does not work out ending
 * the run.
 */
#include "ScreenshotReply.h"

#include "CaptureExport.h"
#include "CommandReply.h"
#include "DesktopPicture.h"

using namespace Qt::StringLiterals;

namespace gorvina {

ChannelReply screenshotReply(const ScreenshotCommand &command)
{
    if (command.listScreens)
        return {0, DesktopPicture::screenList().toUtf8(), {}};
    const int screens = DesktopPicture::screenCount();
    // With 2 screens, 0 and 1 pass and 2 is refused. This has to come before the grab, which
    // returns a null picture without a reason for such a number.
    if (command.screen && *command.screen >= screens)
        return CommandReply::refusal(
            u"there is no screen %1; \"gorvina screenshot --list-screens\" lists %2"_s.arg(*command.screen)
                .arg(screens),
            u"没有屏幕 %1；“gorvina screenshot --list-screens”列出了 %2 个"_s.arg(*command.screen)
                .arg(screens));
    QString error;
    const QImage picture = DesktopPicture::grab(command.screen, &error);
    // The reason is already in the user's language, so it stands for both.
    if (picture.isNull())
        return CommandReply::failure(error, error);
    const QByteArray png = encodePng(picture);
    if (png.isEmpty())
        return CommandReply::failure(u"the screenshot cannot be encoded"_s, u"无法编码截图"_s);
    return {0, png, {}};
}

ChannelReply screenshotSwitchedOff()
{
    return CommandReply::refusal(u"the screenshot tool is switched off in the settings"_s,
                                 u"截图工具已在设置中关闭"_s);
}

} // namespace gorvina
