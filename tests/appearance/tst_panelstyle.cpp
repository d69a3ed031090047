/*
 * Checks how the panel style is stored and how the panel's background follows it. Values go
 * through GVPanelStyle into Preferences, and a GVPanelSurfaceView built on the style turns them
 * into tint, blur, mask and the appearance of its content. The reduce-transparency switch is
 * shared by the whole process, so it is set before each test and released after it. Some effects
 * reach the surface at once and are checked directly; others need the event loop and are waited
 * for.
 */
#include "GVAccessibilityDisplay.h"
#include "GVPanelStyle.h"
#include "GVPanelSurfaceView.h"
#include "GVSurfaceView.h"
#include "Preferences.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

using namespace gorvina;

Q_DECLARE_METATYPE(GVAppearance)

namespace {

QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// Records the order in which the colour pass reaches it.
class Recorder : public QWidget, public GVPanelColorUpdating
{
public:
    // The log is kept by reference and must outlive the widget, so the tests declare it before the
    // parent that owns the recorders.
    Recorder(QStringList &log, const QString &name, QWidget *parent)
        : QWidget(parent), m_log(log), m_name(name)
    {
    }
    void applyColors() override { m_log.append(m_name); }

private:
    QStringList &m_log;
    QString m_name;
};

} // namespace

// The stored panel style and the panel background that follows it.
class PanelStyleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test and every data row starts with a new home and empty preferences. The style holds
    // on to the preferences it is given, so they are made first.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_defaults = std::make_unique<Preferences>(path());
        m_style = std::make_unique<GVPanelStyle>(*m_defaults);
        // An explicit value keeps the desktop's own setting from deciding the results.
        GVAccessibilityDisplay::shared().setReduceTransparency(false);
    }

    void cleanup()
    {
        // An empty value takes the override back, which would otherwise last beyond this test.
        GVAccessibilityDisplay::shared().setReduceTransparency(std::nullopt);
        // The style goes before the preferences it was built on.
        m_style.reset();
        m_defaults.reset();
    }

    // Each row stores one key and checks both values, so the other one must still read as its
    // default of 0.
    void storedValuesAreClampedOnReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("palette");
        QTest::addColumn<double>("transparency");
        // A palette out of range reads as 0 and is not moved to the nearest valid one, unlike in
        // setPalette(), where 9 becomes 4.
        QTest::newRow("palette 7 reads as the default")
            << k(PreferenceKey::PanelPalette) << QVariant(7) << 0.0 << 0.0;
        QTest::newRow("palette -1") << k(PreferenceKey::PanelPalette) << QVariant(-1) << 0.0 << 0.0;
        QTest::newRow("palette 3") << k(PreferenceKey::PanelPalette) << QVariant(3) << 3.0 << 0.0;
        // Text that holds a number is accepted, as a hand-edited settings file may contain; other
        // text reads as 0.
        QTest::newRow("palette as text") << k(PreferenceKey::PanelPalette) << QVariant(u"2"_s) << 2.0 << 0.0;
        QTest::newRow("palette garbage")
            << k(PreferenceKey::PanelPalette) << QVariant(u"mint"_s) << 0.0 << 0.0;
        QTest::newRow("transparency 95 reads as 80")
            << k(PreferenceKey::PanelTransparency) << QVariant(95.0) << 0.0 << 80.0;
        QTest::newRow("transparency -4")
            << k(PreferenceKey::PanelTransparency) << QVariant(-4.0) << 0.0 << 0.0;
        QTest::newRow("transparency nan") << k(PreferenceKey::PanelTransparency)
                                          << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0.0 << 0.0;
        // Infinity is treated like NaN and reads as 0, although a finite value above the range
        // reads as 80.
        QTest::newRow("transparency infinite")
            << k(PreferenceKey::PanelTransparency) << QVariant(std::numeric_limits<double>::infinity()) << 0.0
            << 0.0;
        QTest::newRow("transparency 37.5")
            << k(PreferenceKey::PanelTransparency) << QVariant(37.5) << 0.0 << 37.5;
    }

    void storedValuesAreClampedOnReading()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(double, palette);
        QFETCH(double, transparency);
        // Writes past the setters, which would clamp the value before it was stored.
        m_defaults->setValue(key, stored);
        QCOMPARE(double(m_style->palette()), palette);
        QCOMPARE(m_style->transparency(), transparency);
    }

    void settersClampStoreAndAnnounce()
    {
        QSignalSpy changed(m_style.get(), &GVPanelStyle::panelStyleDidChange);
        m_style->setPalette(-3);
        // Reads the preferences and not the style, to show that the clamped value is what gets
        // stored.
        QCOMPARE(m_defaults->value(k(PreferenceKey::PanelPalette)).toInt(), 0);
        m_style->setPalette(9);
        QCOMPARE(m_defaults->value(k(PreferenceKey::PanelPalette)).toInt(), 4);
        m_style->setTransparency(-5);
        QCOMPARE(m_defaults->value(k(PreferenceKey::PanelTransparency)).toDouble(), 0.0);
        m_style->setTransparency(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(m_defaults->value(k(PreferenceKey::PanelTransparency)).toDouble(), 0.0);
        m_style->setTransparency(120);
        QCOMPARE(m_style->transparency(), 80.0);
        QVERIFY(m_style->blur());
        m_style->setBlur(false);
        QVERIFY(!m_style->blur());
        // Two palette, three transparency and one blur call make six. Setting a value that ends up
        // unchanged counts too: -3 is stored as 0, which was already the default.
        QCOMPARE(changed.count(), 6);
        QCOMPARE(changed.first().first().value<GVPanelStyle *>(), m_style.get());
    }

    // One bad component discards the whole colour, and the fallback depends on the appearance:
    // white for light, #20242B for dark.
    void invalidCustomColoursFallBack_data()
    {
        QTest::addColumn<GVAppearance>("appearance");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QColor>("expected");
        const QColor white(0xFFFFFF);
        const QColor dark(0x20242B);
        QTest::newRow("four entries")
            << GVAppearance::Light << QVariant(QVariantList{0.1, 0.2, 0.3, 0.4}) << white;
        QTest::newRow("two entries") << GVAppearance::Dark << QVariant(QVariantList{0.1, 0.2}) << dark;
        QTest::newRow("a word") << GVAppearance::Light << QVariant(QVariantList{0.1, u"red"_s, 0.3}) << white;
        QTest::newRow("above 1") << GVAppearance::Dark << QVariant(QVariantList{0.1, 1.2, 0.3}) << dark;
        QTest::newRow("below 0") << GVAppearance::Light << QVariant(QVariantList{-0.1, 0.2, 0.3}) << white;
        QTest::newRow("not finite") << GVAppearance::Light
                                    << QVariant(
                                           QVariantList{0.1, std::numeric_limits<double>::infinity(), 0.3})
                                    << white;
        QTest::newRow("not a list") << GVAppearance::Dark << QVariant(0.5) << dark;
        // The three numbers are red, green and blue from 0 to 1, both ends included.
        QTest::newRow("valid") << GVAppearance::Light << QVariant(QVariantList{0.0, 0.5, 1.0})
                               << QColor::fromRgbF(0.0f, 0.5f, 1.0f);
    }

    void invalidCustomColoursFallBack()
    {
        QFETCH(GVAppearance, appearance);
        QFETCH(QVariant, stored);
        QFETCH(QColor, expected);
        const char *key = appearance == GVAppearance::Dark ? PreferenceKey::PanelCustomColorDark
                                                           : PreferenceKey::PanelCustomColorLight;
        m_defaults->setValue(k(key), stored);
        // The custom colour is used only while the palette is 4, so without this line even the
        // valid row would not show its colour.
        m_defaults->setValue(k(PreferenceKey::PanelPalette), 4);
        QCOMPARE(m_style->colorForAppearance(appearance), expected);
    }

    void customColourPerAppearanceSurvivesARestart()
    {
        m_style->setCustomColor(QColor(0x112233), GVAppearance::Dark);
        // Setting a custom colour also selects the custom palette.
        QCOMPARE(m_style->palette(), qint64(GVPanelStyle::Custom));
        QCOMPARE(m_style->colorForAppearance(GVAppearance::Dark), QColor(0x112233));
        QCOMPARE(m_style->colorForAppearance(GVAppearance::Light), QColor(0xFFFFFF));

        m_style->setCustomColor(QColor(0xF0E0D0), GVAppearance::Light);
        m_style->setCustomColor(QColor(0x223344), GVAppearance::Dark);
        // The second Preferences object reads the same file, so the values must be written out
        // before it opens.
        m_defaults->sync();
        Preferences reopened(path());
        const GVPanelStyle again(reopened);
        QCOMPARE(again.palette(), qint64(GVPanelStyle::Custom));
        QCOMPARE(again.colorForAppearance(GVAppearance::Light), QColor(0xF0E0D0));
        QCOMPARE(again.colorForAppearance(GVAppearance::Dark), QColor(0x223344));

        m_style->setPalette(GVPanelStyle::MistBlue);
        QCOMPARE(m_style->colorForAppearance(GVAppearance::Dark), QColor(0x202D3B));
        // A fixed palette hides the custom colour but does not erase it, so the user can go back
        // to it.
        QCOMPARE(m_style->customColorForAppearance(GVAppearance::Dark), QColor(0x223344));
    }

    void resetForgetsEverything()
    {
        m_style->setCustomColor(QColor(0x336699), GVAppearance::Light);
        m_style->setTransparency(40);
        m_style->setBlur(false);
        QSignalSpy changed(m_style.get(), &GVPanelStyle::panelStyleDidChange);
        m_style->reset();
        // Three settings go back to their defaults, but listeners hear of it once.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_style->palette(), qint64(0));
        QCOMPARE(m_style->transparency(), 0.0);
        QVERIFY(m_style->blur());
        // The key is removed, not overwritten with the default colour.
        QVERIFY(!m_defaults->contains(k(PreferenceKey::PanelCustomColorLight)));
        QCOMPARE(m_style->customColorForAppearance(GVAppearance::Light), QColor(0xFFFFFF));
    }

    void surfaceTintAndBlur_data()
    {
        QTest::addColumn<double>("transparency");
        QTest::addColumn<bool>("blur");
        QTest::addColumn<bool>("reduceTransparency");
        // The tint's opacity is 1 - transparency / 100, so 80 gives 0.2. Reduced transparency
        // makes it 1 whatever is stored, and a fully opaque tint never has blur behind it.
        QTest::addColumn<double>("tintAlpha");
        QTest::addColumn<bool>("blurVisible");
        QTest::newRow("80% with blur") << 80.0 << true << false << 0.2 << true;
        QTest::newRow("80% without blur") << 80.0 << false << false << 0.2 << false;
        QTest::newRow("opaque never blurs") << 0.0 << true << false << 1.0 << false;
        QTest::newRow("reduced transparency") << 80.0 << true << true << 1.0 << false;
    }

    void surfaceTintAndBlur()
    {
        QFETCH(double, transparency);
        QFETCH(bool, blur);
        QFETCH(bool, reduceTransparency);
        QFETCH(double, tintAlpha);
        QFETCH(bool, blurVisible);
        // The surface is built before the values are set, so they can reach it only through its
        // following the style's changes.
        GVPanelSurfaceView surface(m_style.get());
        GVSetAppearance(&surface, GVAppearance::Light);
        m_style->setPalette(GVPanelStyle::WarmSand);
        m_style->setTransparency(transparency);
        m_style->setBlur(blur);
        GVAccessibilityDisplay::shared().setReduceTransparency(reduceTransparency);
        const QColor tint = surface.tintView()->fillColor().light;
        // rgb() leaves the alpha out, so this compares the colour alone and the next line checks
        // the opacity.
        QCOMPARE(tint.rgb(), QColor(0xFAF5EC).rgb());
        // The tolerance is about half of one step in 8-bit alpha, 1 / 255 = 0.0039.
        QVERIFY2(std::abs(tint.alphaF() - tintAlpha) < 0.002, qPrintable(QString::number(tint.alphaF())));
        QCOMPARE(surface.blurVisible(), blurVisible);

        // Turning the display option off again refreshes at once.
        GVAccessibilityDisplay::shared().setReduceTransparency(false);
        // The stored values were never changed by the switch. In the reduced row, 80 with blur on
        // brings the blur back, while the opaque row stays without it.
        QCOMPARE(surface.blurVisible(), transparency > 0 && blur);
    }

    // The first two greys differ by one step and lie on either side of the limit: a background at
    // or below #757575 in brightness needs dark content, one from #767676 up keeps light.
    void customColourChoosesTheContentAppearance_data()
    {
        QTest::addColumn<QColor>("custom");
        QTest::addColumn<GVAppearance>("content");
        QTest::newRow("#767676 keeps light content") << QColor(0x767676) << GVAppearance::Light;
        QTest::newRow("#757575 forces dark content") << QColor(0x757575) << GVAppearance::Dark;
        QTest::newRow("white") << QColor(0xFFFFFF) << GVAppearance::Light;
        QTest::newRow("navy") << QColor(0x000080) << GVAppearance::Dark;
    }

    void customColourChoosesTheContentAppearance()
    {
        QFETCH(QColor, custom);
        QFETCH(GVAppearance, content);
        GVPanelSurfaceView surface(m_style.get());
        GVSetAppearance(&surface, GVAppearance::Light);
        auto *content1 = new QWidget(&surface);
        // The label is a grandchild of the surface, so the check covers inheritance through a
        // widget in between.
        auto *label = new QWidget(content1);
        m_style->setCustomColor(custom, GVAppearance::Light);
        QCOMPARE(surface.contentAppearance(), std::optional<GVAppearance>(content));
        QCOMPARE(GVEffectiveAppearance(label), content);

        // A fixed palette forces nothing: the content follows the surface again.
        m_style->setPalette(GVPanelStyle::Mint);
        QCOMPARE(surface.contentAppearance(), std::nullopt);
        QCOMPARE(GVEffectiveAppearance(label), GVAppearance::Light);
    }

    // In a grey all three channels are equal and the weights add up to 1, so the luminance is the
    // linear value of one channel: 0x76 / 255 = 0.463 gives 0.181. The two results lie 0.0033
    // apart, well beyond the tolerance.
    void luminanceBoundaryValues()
    {
        QVERIFY(std::abs(GVPanelSurfaceView::relativeLuminance(QColor(0x767676)) - 0.1812) < 0.0005);
        QVERIFY(std::abs(GVPanelSurfaceView::relativeLuminance(QColor(0x757575)) - 0.1779) < 0.0005);
    }

    void contentAddedLaterGetsTheLookAndColourPass()
    {
        QStringList log;
        GVPanelSurfaceView surface(m_style.get());
        // A nearly black colour under a light surface forces dark content, so the value checked
        // below cannot simply be the surface's own.
        m_style->setCustomColor(QColor(0x101010), GVAppearance::Light);
        GVSetAppearance(&surface, GVAppearance::Light);
        auto *late = new Recorder(log, u"late"_s, &surface);
        // The appearance is assigned as soon as the widget becomes a child, with no event loop in
        // between.
        QCOMPARE(GVAssignedAppearance(late), std::optional<GVAppearance>(GVAppearance::Dark));
        // While QWidget's constructor attaches the child to its parent, the Recorder part does not
        // exist yet and applyColors() cannot be reached. The colour pass therefore comes later,
        // and the test waits for it.
        QTRY_VERIFY(log.contains(u"late"_s));
    }

    void colourPassGoesDepthFirstInChildOrder()
    {
        QStringList log;
        QWidget root;
        auto *a = new Recorder(log, u"a"_s, &root);
        new Recorder(log, u"a1"_s, a);
        new Recorder(log, u"a2"_s, a);
        auto *plain = new QWidget(&root);
        // The plain widget takes no colours itself, but the pass must still go through it to reach
        // b1.
        new Recorder(log, u"b1"_s, plain);
        RefreshPanelContent(&root);
        QCOMPARE(log, (QStringList{u"a"_s, u"a1"_s, u"a2"_s, u"b1"_s}));
    }

    // Cut to its outline because nothing composites it, the panel has no half-transparent rim left
    // to show black; with a compositor the rounded edge stays smooth.
    void shapedWindowHasAHardEdge_data()
    {
        // The rows speak of a compositor, but what they switch is the reduce-transparency
        // override.
        QTest::addColumn<bool>("reduceTransparency");
        QTest::newRow("no compositor") << true;
        QTest::newRow("compositor") << false;
    }

    void shapedWindowHasAHardEdge()
    {
        QFETCH(bool, reduceTransparency);
        GVAccessibilityDisplay::shared().setReduceTransparency(reduceTransparency);
        // An opaque tint means that half-covered pixels can come only from the smoothed edge, not
        // from the fill.
        m_style->setTransparency(0);
        GVPanelSurfaceView surface(m_style.get());
        surface.resize(300, 200);
        surface.show();
        // The mask follows the size through the event loop, so the shape is read only once it has
        // caught up.
        QTRY_COMPARE(surface.maskSize(), QSize(300, 200));
        // An empty mask means that the window is not cut at all.
        QCOMPARE(!surface.mask().isEmpty(), reduceTransparency);
        const QImage pixels = surface.tintView()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int partlyCovered = 0;
        // The rectangles of a region do not overlap, so each of its pixels is looked at once.
        for (const QRect &band : surface.blurRegion()) {
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x)
                    partlyCovered += qAlpha(pixels.pixel(x, y)) < 255 && qAlpha(pixels.pixel(x, y)) > 0;
            }
        }
        // This works both ways: the cut window may have no pixel with an alpha between 0 and 255,
        // and the smooth one must have at least one.
        QCOMPARE(partlyCovered == 0, reduceTransparency);
    }

    void blurMaskFollowsTheSize()
    {
        GVPanelSurfaceView surface(m_style.get());
        surface.resize(300, 200);
        surface.show();
        QTRY_COMPARE(surface.maskSize(), QSize(300, 200));
        // A copy of the region for the first size; after the resize the surface must give a new
        // one and not keep the old shape.
        const QRegion first = surface.blurRegion();
        QCOMPARE(first.boundingRect(), QRect(0, 0, 300, 200));
        // Rounded: the corner pixel is outside, the middle of an edge inside.
        QVERIFY(!first.contains(QPoint(0, 0)));
        // The top edge runs through y = 0, and x = 150 is half of the width of 300, far from both
        // rounded corners.
        QVERIFY(first.contains(QPoint(150, 0)));
        surface.resize(400, 250);
        QTRY_COMPARE(surface.maskSize(), QSize(400, 250));
        QCOMPARE(surface.blurRegion().boundingRect(), QRect(0, 0, 400, 250));
    }

private:
    // Usable only after init() has made m_home.
    QString path() const { return m_home->preferencesFile(); }

    // Members are destroyed in reverse order, so the style goes first, then the preferences, then
    // the home that holds their file.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<Preferences> m_defaults;
    std::unique_ptr<GVPanelStyle> m_style;
};

QTEST_MAIN(PanelStyleTest)
#include "tst_panelstyle.moc"
