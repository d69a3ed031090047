/*
 * Checks computePanelLayout() and panelOriginOnPointerScreen() against fixed rectangles and
 * points, without an application object or a window. The layout tests start from input(), a 500 by
 * 520 panel with set text sizes, so their expected numbers depend on that helper. Each data
 * function fills a table whose columns the test of the same name fetches by name.
 */
#include "PanelGeometry.h"

#include <QtTest>

using namespace gorvina;

namespace {

// Changing a size here shifts expected values below: the 70 wide title puts the count at 45 + 70 +
// 6 = 121.
PanelLayoutInput input(bool banner, bool itemActions)
{
    PanelLayoutInput in;
    in.bounds = {500, 520};
    in.titleSize = {70, 22};
    in.sectionsSize = {180, 24};
    in.shortcutSize = {40, 14};
    in.bannerShown = banner;
    in.itemActionsShown = itemActions;
    return in;
}

} // namespace

// The panel's layout and where it opens, as pure geometry.
class PanelGeometryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listGrowsWhenBannerAndActionsAreHidden_data()
    {
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("itemActions");
        QTest::addColumn<QRectF>("scroll");
        // Content: 18 in from the sides, 16 from top and bottom; header and search take 71.
        QTest::newRow("banner and actions") << true << true << QRectF(18, 153, 464, 291);
        // A hidden banner gives back its height of 58 and a gap of 8, so the list starts at 153 -
        // 66 = 87 while its bottom stays at 444.
        QTest::newRow("no banner: 66 more") << false << true << QRectF(18, 87, 464, 357);
        // Hidden item actions give back 28 and a gap of 8: the bottom moves from 444 to 480, still
        // 8 above the footer.
        QTest::newRow("file shelf: 36 more again") << false << false << QRectF(18, 87, 464, 393);
    }

    void listGrowsWhenBannerAndActionsAreHidden()
    {
        QFETCH(bool, banner);
        QFETCH(bool, itemActions);
        QFETCH(QRectF, scroll);
        const PanelLayoutFrames f = computePanelLayout(input(banner, itemActions));
        QCOMPARE(f.scroll, scroll);
        QCOMPARE(f.footer, QRectF(18, 488, 464, 16));
        if (banner)
            QCOMPARE(f.banner, QRectF(18, 87, 464, 58));
        if (itemActions)
            QCOMPARE(f.itemActions, QRectF(18, 452, 464, 28));
        QCOMPARE(f.emptyLabel, scroll.adjusted(16, 28, -16, -28));
        QCOMPARE(f.emptyLabelMaximumWidth, 432.0);
    }

    void headerRow()
    {
        const PanelLayoutFrames f = computePanelLayout(input(false, true));
        // Header centre line 12.5 below the content top (y 16): 28.5.
        QCOMPARE(f.brandIcon, QRectF(18, 17.5, 22, 22));
        // The title starts at the content top instead of being centred; on the centre line it
        // would start at 17.5, as the icon does.
        QCOMPARE(f.title, QRectF(45, 16, 70, 22));
        QCOMPARE(f.count, QRectF(121, 19.5, 28, 18));
        QCOMPARE(f.sections, QRectF(161, 16.5, 180, 24));
        // Tools and shortcut are both placed from the right content edge: 388 + 94 and 442 + 40
        // are each 482.
        QCOMPARE(f.tools, QRectF(388, 15.5, 94, 26));
        QCOMPARE(f.shortcut, QRectF(442, 19.5, 40, 18));
    }

    void secondRowRunsRightToLeft_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("newPhrase");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<double>("searchWidth");
        QTest::newRow("history: none, search spans the width") << false << false << false << 464.0;
        // New Phrase fits in 80; search ends 8 left of it.
        QTest::newRow("phrases: new phrase") << false << true << false << 464.0 - 80 - 8;
        // Close is narrow (widened to 64), Actions 90.
        QTest::newRow("file shelf: close, then actions") << true << false << true << 464.0 - 64 - 8 - 90 - 8;
    }

    void secondRowRunsRightToLeft()
    {
        QFETCH(bool, close);
        QFETCH(bool, newPhrase);
        QFETCH(bool, actions);
        QFETCH(double, searchWidth);
        PanelLayoutInput in = input(false, true);
        // Each pair holds whether the button is shown and the width it asks for. Shown buttons are
        // laid out leftwards from 482 and the search field gets the rest: with Close and Actions
        // it ends at 482 - 64 - 8 - 90 - 8 = 312, which is 18 + 294.
        in.secondRow[PanelLayoutInput::Close] = {close, 40};
        in.secondRow[PanelLayoutInput::NewPhrase] = {newPhrase, 80};
        in.secondRow[PanelLayoutInput::Actions] = {actions, 90};
        const PanelLayoutFrames f = computePanelLayout(in);
        QCOMPARE(f.searchField, QRectF(18, 49, searchWidth, 30));
        if (close)
            QCOMPARE(f.secondRow[PanelLayoutInput::Close], QRectF(482 - 64, 52, 64, 26));
        if (close && actions)
            QCOMPARE(f.secondRow[PanelLayoutInput::Actions], QRectF(482 - 64 - 8 - 90, 52, 90, 26));
        if (newPhrase)
            QCOMPARE(f.secondRow[PanelLayoutInput::NewPhrase], QRectF(482 - 80, 52, 80, 26));
        if (!close)
            QVERIFY(f.secondRow[PanelLayoutInput::Close].isNull());
    }

    void tinyPanelNeverGivesTheListANegativeHeight()
    {
        PanelLayoutInput in = input(true, true);
        // At this height the list would start at 153 and end at 44, so its height must be clamped
        // to 0. The label's insets of 28 must not turn that negative again. The width still
        // follows the usual sum, 200 - 36 - 32 = 132.
        in.bounds = {200, 120};
        const PanelLayoutFrames f = computePanelLayout(in);
        QCOMPARE(f.scroll.height(), 0.0);
        QCOMPARE(f.emptyLabel.height(), 0.0);
        QCOMPARE(f.emptyLabelMaximumWidth, 132.0);
    }

    void placement_data()
    {
        // The second rectangle of each pair is the area the panel is centred in. On the first
        // screen it starts at 32, giving y = 32 + 264 - 30 = 266.
        const QList<ScreenFrames> screens = {
            {QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)},
            {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984)},
            {QRect(-1024, 200, 1024, 768), QRect(-1024, 200, 1024, 768)},
        };
        QTest::addColumn<QList<ScreenFrames>>("screens");
        QTest::addColumn<qsizetype>("main");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("origin");
        // Centred on the available area, 30 above its centre: x = vx + (vw - 500) / 2,
        // y = vy + (vh - 520) / 2 - 30.
        QTest::newRow("main screen") << screens << qsizetype(0) << QPoint(100, 100) << QPoint(710, 266);
        QTest::newRow("secondary screen")
            << screens << qsizetype(0) << QPoint(2500, 900) << QPoint(2310, 202);
        QTest::newRow("screen left of the main one")
            << screens << qsizetype(0) << QPoint(-1, 500) << QPoint(-762, 294);
        // The first screen covers x from 0 to 1919, so 1920 belongs to the second one alone.
        QTest::newRow("on the first pixel of the secondary")
            << screens << qsizetype(0) << QPoint(1920, 0) << QPoint(2310, 202);
        QTest::newRow("outside every screen: main")
            << screens << qsizetype(0) << QPoint(5000, 5000) << QPoint(710, 266);
        QTest::newRow("outside, another main")
            << screens << qsizetype(1) << QPoint(-5000, 0) << QPoint(2310, 202);
        // The second screen ends at y 1023, so this point is on no screen although the main one
        // reaches down to 1079.
        QTest::newRow("in the gap below the secondary")
            << screens << qsizetype(0) << QPoint(2000, 1050) << QPoint(710, 266);
    }

    void placement()
    {
        QFETCH(QList<ScreenFrames>, screens);
        QFETCH(qsizetype, main);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, origin);
        QCOMPARE(panelOriginOnPointerScreen(pointer, screens, main, QSize(500, 520)), origin);
    }
};

QTEST_APPLESS_MAIN(PanelGeometryTest)
#include "tst_panelgeometry.moc"
