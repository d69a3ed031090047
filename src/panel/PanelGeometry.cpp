/*
 * Computes the frames of the panel's views and the panel's place on a screen by plain arithmetic,
 * without touching a widget. The layout moves `top` down past each shown strip and `bottom` up
 * past the footer and the item actions, and the list gets what is left between them. Only the
 * layout counts y upwards; the screen position is worked out in top-left coordinates throughout.
 */
#include "PanelGeometry.h"

#include <algorithm>

namespace gorvina {

// In a space 520 high, a rectangle at y = 16 that is 16 high lands at 520 - 16 - 16 = 488.
// Applying it twice gives the first rectangle back.
QRectF flippedRect(const QRectF &r, double height)
{
    return {r.x(), height - r.y() - r.height(), r.width(), r.height()};
}

PanelLayoutFrames computePanelLayout(const PanelLayoutInput &in)
{
    PanelLayoutFrames f;
    const QRectF bounds(QPointF(0, 0), in.bounds);
    const QRectF c = bounds.adjusted(18, 16, -18, -16);
    const double minX = c.left();
    const double maxX = c.right();
    // QRectF calls the smaller y its top, which is the lower edge while y grows upwards: with
    // bounds 520 high, minY is 16 and `top` starts at 504.
    const double minY = c.top();
    double top = c.bottom();
    const double centre = top - 12.5;

    f.brandIcon = {minX, centre - 11, 22, 22};
    f.title = {f.brandIcon.right() + 5, centre - in.titleSize.height() / 2 + 1.5, in.titleSize.width(),
               in.titleSize.height()};
    f.count = {f.title.right() + 6, centre - 9, 28, 18};
    f.sections = {f.count.right() + 12, centre - in.sectionsSize.height() / 2, in.sectionsSize.width(),
                  in.sectionsSize.height()};
    f.shortcut = {maxX - in.shortcutSize.width(), centre - 9, in.shortcutSize.width(), 18};
    f.tools = {maxX - 94, centre - 13, 94, 26};

    double x = maxX;
    for (size_t i = 0; i < in.secondRow.size(); ++i) {
        const auto &button = in.secondRow[i];
        if (!button.visible)
            continue;
        // In a panel 500 wide, maxX is 482: a lone button fitted at 50 is widened to 64 and starts
        // at 418, and the search field ends at 410. Hidden buttons take no room.
        const double w = std::max(button.fittedWidth, 64.0);
        f.secondRow[i] = {x - w, top - 62, w, 26};
        x = x - w - 8;
    }
    f.searchField = {minX, top - 63, x - minX, 30};
    top -= 71;

    if (in.bannerShown) {
        f.banner = {minX, top - 58, c.width(), 58};
        top -= 66;
    }
    if (in.saveNoticeShown) {
        f.saveNotice = {minX, top - 16, c.width(), 16};
        top -= 24;
    }
    f.footer = {minX, minY, c.width(), 16};
    double bottom = minY + 24;
    if (in.itemActionsShown) {
        f.itemActions = {minX, bottom, c.width(), 28};
        bottom += 36;
    }
    // When the strips leave no room, the height stops at zero instead of going negative.
    f.scroll = {minX, bottom, c.width(), std::max(top - bottom, 0.0)};
    // Limited to half the height so the label cannot turn inside out: a list 40 high gets insets
    // of 20.
    const double insetY = std::min(28.0, f.scroll.height() / 2);
    f.emptyLabel = f.scroll.adjusted(16, insetY, -16, -insetY);
    f.emptyLabelMaximumWidth = std::max(f.scroll.width() - 32, 40.0);

    const double height = in.bounds.height();
    for (QRectF *frame :
         {&f.brandIcon, &f.title, &f.count, &f.sections, &f.shortcut, &f.tools, &f.searchField, &f.banner,
          &f.saveNotice, &f.footer, &f.itemActions, &f.scroll, &f.emptyLabel})
        *frame = flippedRect(*frame, height);
    for (QRectF &frame : f.secondRow) {
        // A hidden button's frame is still null; flipping it would move its y to `height`.
        if (!frame.isNull())
            frame = flippedRect(frame, height);
    }
    return f;
}

QPoint panelOriginOnPointerScreen(QPoint pointer, const QList<ScreenFrames> &screens, qsizetype mainScreen,
                                  QSize panelSize)
{
    if (screens.isEmpty())
        return {};
    const auto holder = std::find_if(screens.cbegin(), screens.cend(),
                                     [pointer](const ScreenFrames &s) { return s.frame.contains(pointer); });
    // The clamp keeps an out-of-range index, such as -1, inside the list, which is known not to be
    // empty here.
    const ScreenFrames &screen = holder != screens.cend()
                                     ? *holder
                                     : screens[std::clamp<qsizetype>(mainScreen, 0, screens.size() - 1)];
    const QRectF v = screen.availableFrame;
    // "Above" is towards the top edge, which is smaller y here.
    const double x = v.x() + v.width() / 2 - panelSize.width() / 2.0;
    // An available area 1040 high starting at y = 40 puts a panel 520 high at 40 + 520 - 260 - 30
    // = 270.
    const double y = v.y() + v.height() / 2 - panelSize.height() / 2.0 - 30;
    return {qRound(x), qRound(y)};
}

} // namespace gorvina
