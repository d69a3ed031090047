#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>

namespace gorvina {

// What the panel's layout needs to know about its views.
struct PanelLayoutInput
{
    struct Button
    {
        bool visible = false;
        double fittedWidth = 0;
    };
    enum SecondRowButton { Close = 0, NewPhrase = 1, Actions = 2 };

    QSizeF bounds;
    QSizeF titleSize;
    QSizeF sectionsSize;
    QSizeF shortcutSize;
    // Right to left: Close, New Phrase, Actions.
    std::array<Button, 3> secondRow;
    bool bannerShown = false;
    // The line saying the history could not be saved, under the banner.
    bool saveNoticeShown = false;
    bool itemActionsShown = true;
};

// Frames of every view, in the root view's coordinates (origin top left). Hidden second-row
// buttons get an empty frame.
struct PanelLayoutFrames
{
    QRectF brandIcon, title, count, sections, shortcut, tools;
    std::array<QRectF, 3> secondRow;
    QRectF searchField, banner, saveNotice, footer, itemActions, scroll, emptyLabel;
    double emptyLabelMaximumWidth = 0;
};

// The panel's layout. It is worked out with the origin at the bottom left, y growing upwards, and
// converted to top-left frames once at the end.
PanelLayoutFrames computePanelLayout(const PanelLayoutInput &input);

// A rectangle given with its origin at the bottom left of a space `height` high, in top-left terms.
QRectF flippedRect(const QRectF &bottomLeftRect, double height);

struct ScreenFrames
{
    QRect frame;
    // Without panels and docks.
    QRect availableFrame;
};

// Where a panel of `panelSize` goes when opened with the pointer at `pointer` (global, top-left
// coordinates): centred horizontally on the available area of the first screen whose frame holds
// the pointer (the main screen when none does), 30 points above the vertical centre.
QPoint panelOriginOnPointerScreen(QPoint pointer, const QList<ScreenFrames> &screens, qsizetype mainScreen,
                                  QSize panelSize);

} // namespace gorvina
