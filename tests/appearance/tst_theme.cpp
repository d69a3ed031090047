/*
 * Checks the colours derived from a panel colour, how a widget finds its panel style and
 * appearance, and what is announced and painted when these change. Expected values are worked out
 * by hand in data rows or read back from a rendered image. The shared panel style, the application
 * appearance and the accessibility settings outlive a single test. Setup therefore resets the
 * style in a new temporary home, and a test that forces an application appearance ends by clearing
 * it. A forced appearance on a widget reaches its children until a child has its own.
 */
#include "GVAccessibilityDisplay.h"
#include "GVPanelStyle.h"
#include "GVPanelSurfaceView.h"
#include "GVSurfaceView.h"
#include "GVTheme.h"
#include "Preferences.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// Lets the enum travel in a QVariant, which the test data columns and QFETCH need.
Q_DECLARE_METATYPE(GVAppearance)

namespace {

QColor hex(QRgb rgb)
{
    // QColor ignores the alpha byte here, so a six-digit literal, whose top byte is zero, still
    // gives an opaque colour.
    return QColor::fromRgb(rgb);
}

} // namespace

// Colours derived from the panel colour, and the surface that draws them.
class ThemeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        // The shared style is reached from several tests; without this, the Mint palette one test
        // sets would still be in force where another expects white.
        GVPanelStyle::sharedStyle().reset();
    }

    void selectionColours_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<GVAppearance>("appearance");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("fillAlpha");
        // White has equal channels and so no hue to keep; the border falls back to hue 0.59.
        QTest::newRow("default light panel is grey: blue border")
            << hex(0xFFFFFF) << GVAppearance::Light << 0.59 << 0.75 << 0.55 << 0.12;
        // 0x20242B is 32, 36, 43. Blue is the largest and the spread is 11, so the hue is (4 + (32
        // - 36) / 11) / 6 = 20/33.
        QTest::newRow("default dark panel keeps its hue")
            << hex(0x20242B) << GVAppearance::Dark << 20.0 / 33.0 << 0.45 << 0.95 << 0.18;
        // 0xEDF7F2 is 237, 247, 242. Green is the largest and the spread is 10, so the hue is (2 +
        // (242 - 237) / 10) / 6 = 5/12.
        QTest::newRow("mint light keeps its faint hue")
            << hex(0xEDF7F2) << GVAppearance::Light << 5.0 / 12.0 << 0.75 << 0.55 << 0.12;
        QTest::newRow("black dark panel: blue border")
            << hex(0x000000) << GVAppearance::Dark << 0.59 << 0.45 << 0.95 << 0.18;
    }

    void selectionColours()
    {
        QFETCH(QColor, panel);
        QFETCH(GVAppearance, appearance);
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, brightness);
        QFETCH(double, fillAlpha);
        const QColor border = GVTheme::selectionBorderForPanelColor(panel, appearance).toHsv();
        // The tolerance of 0.002 allows for the rounding of stored channels and is still finer
        // than one step of an 8-bit channel, about 0.0039.
        QVERIFY2(std::abs(border.hsvHueF() - hue) < 0.002, qPrintable(QString::number(border.hsvHueF())));
        QVERIFY(std::abs(border.hsvSaturationF() - saturation) < 0.002);
        QVERIFY(std::abs(border.valueF() - brightness) < 0.002);
        QCOMPARE(border.alphaF(), 1.0f);
        const QColor fill = GVTheme::selectionColorForPanelColor(panel, appearance);
        // The fill is the border colour made translucent: rgb() leaves alpha out, which is then
        // checked by itself.
        QCOMPARE(fill.rgb(), border.rgb());
        QVERIFY(std::abs(fill.alphaF() - fillAlpha) < 0.002);
    }

    void fieldColour_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("expected");
        QColor blackFill(Qt::black);
        blackFill.setAlphaF(0.035f);
        QColor whiteFill(Qt::white);
        whiteFill.setAlphaF(0.06f);
        QTest::newRow("white") << hex(0xFFFFFF) << blackFill;
        // This row and the next pin the threshold: 0.5 belongs to the light side and gets the
        // black fill, 0.49 gets the white one.
        QTest::newRow("mid grey counts as light") << QColor::fromRgbF(0.5f, 0.5f, 0.5f) << blackFill;
        QTest::newRow("just below mid grey") << QColor::fromRgbF(0.49f, 0.49f, 0.49f) << whiteFill;
        QTest::newRow("default dark") << hex(0x20242B) << whiteFill;
        // Luma weighs green most: pure green is light, pure blue dark.
        QTest::newRow("green") << hex(0x00FF00) << blackFill;
        QTest::newRow("blue") << hex(0x0000FF) << whiteFill;
    }

    void fieldColour()
    {
        QFETCH(QColor, panel);
        QFETCH(QColor, expected);
        const QColor field = GVTheme::fieldColorForPanelColor(panel);
        QCOMPARE(field.rgb(), expected.rgb());
        QVERIFY(std::abs(field.alphaF() - expected.alphaF()) < 0.002);
    }

    void panelColourComesFromTheEnclosingSurface()
    {
        // The shared style gets a palette of its own, so a colour taken from it can't be confused
        // with the sand style's below.
        GVPanelStyle::sharedStyle().setPalette(GVPanelStyle::Mint);
        QWidget loose;
        GVSetAppearance(&loose, GVAppearance::Light);
        QCOMPARE(GVTheme::panelColorForView(&loose), hex(0xEDF7F2));
        // Without a view the colour comes from the shared style, in the appearance that holds when
        // no view is given.
        QCOMPARE(GVTheme::panelColorForView(nullptr),
                 GVPanelStyle::sharedStyle().colorForAppearance(GVEffectiveAppearance(nullptr)));

        Preferences own(m_home->filePath(u"own.conf"_s));
        // Declared before the surface that points to it, so it is destroyed after that surface.
        GVPanelStyle sand(own);
        sand.setPalette(GVPanelStyle::WarmSand);
        GVPanelSurfaceView surface(&sand);
        GVSetAppearance(&surface, GVAppearance::Dark);
        // Two levels deep, so the lookup has to climb past a parent that carries no style.
        auto *inner = new QWidget(new QWidget(&surface));
        QCOMPARE(GVTheme::panelColorForView(inner), hex(0x332E25));
        QCOMPARE(GVTheme::selectionBorderForView(inner),
                 GVTheme::selectionBorderForPanelColor(hex(0x332E25), GVAppearance::Dark));
    }

    // Any view can stand for a panel: the theme looks for the style, not for a class of view.
    void panelColourComesFromAnAttachedStyle()
    {
        Preferences own(m_home->filePath(u"own.conf"_s));
        GVPanelStyle mint(own);
        mint.setPalette(GVPanelStyle::Mint);
        QWidget panel;
        GVSetAppearance(&panel, GVAppearance::Light);
        auto *inner = new QWidget(&panel);
        // Nothing is attached yet, so the reset shared style answers, with white in light
        // appearance.
        QCOMPARE(GVTheme::panelColorForView(inner), hex(0xFFFFFF));
        mint.attachToPanel(&panel);
        // Compares addresses: the lookup must return the attached object itself, not another style
        // with the same palette.
        QCOMPARE(&GVPanelStyle::styleForView(inner), &mint);
        QCOMPARE(GVTheme::panelColorForView(inner), hex(0xEDF7F2));
    }

    // Surfaces follow one announcement: it names the style whose settings changed, and no style
    // when every surface must follow.
    void oneAnnouncementCarriesEveryChange()
    {
        Preferences own(m_home->filePath(u"own.conf"_s));
        GVPanelStyle style(own);
        QSignalSpy changed(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged);
        style.setBlur(false);
        GVSetApplicationAppearance(GVAppearance::Dark);
        GVAccessibilityDisplay::shared().setReduceTransparency(true);
        GVSetApplicationAppearance(std::nullopt);
        GVAccessibilityDisplay::shared().setReduceTransparency(std::nullopt);
        QList<const QObject *> sources;
        for (const QList<QVariant> &arguments : std::as_const(changed))
            sources.append(arguments.at(0).value<const QObject *>());
        // One entry per change, in order: the blur setting names its style, while setting and
        // clearing the appearance and the transparency override give four null sources.
        QCOMPARE(sources, (QList<const QObject *>{&style, nullptr, nullptr, nullptr, nullptr}));
    }

    void namedColoursFollowTheAppearance()
    {
        QWidget parent;
        auto *child = new QWidget(&parent);
        GVSetAppearance(&parent, GVAppearance::Dark);
        QCOMPARE(GVTheme::notice().resolved(child), hex(0x3B3326));
        GVSetAppearance(child, GVAppearance::Light);
        QCOMPARE(GVTheme::notice().resolved(child), hex(0xFFF8EB));
        // Clearing the child's own appearance makes it inherit the parent's dark again.
        GVSetAppearance(child, std::nullopt);
        QCOMPARE(GVEffectiveAppearance(child), GVAppearance::Dark);
    }

    void applicationAppearanceAppliesWhereNothingIsForced()
    {
        QWidget view;
        QSignalSpy changed(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged);
        GVSetApplicationAppearance(GVAppearance::Dark);
        QCOMPARE(GVEffectiveAppearance(&view), GVAppearance::Dark);
        GVSetApplicationAppearance(GVAppearance::Light);
        QCOMPARE(GVEffectiveAppearance(&view), GVAppearance::Light);
        GVSetApplicationAppearance(std::nullopt);
        QCOMPARE(GVEffectiveAppearance(&view), GVSystemAppearance());
        // Each call counts, even one that leaves the result as it was, such as clearing Light on a
        // light system.
        QCOMPARE(changed.count(), 3);
    }

    // A disabled control keeps the surface it sits on: left at the application's light disabled
    // colours, a disabled check box in dark appearance was a white square hiding its check mark.
    void disabledControlsKeepTheirSurface_data()
    {
        QTest::addColumn<GVAppearance>("appearance");
        QTest::newRow("light") << GVAppearance::Light;
        QTest::newRow("dark") << GVAppearance::Dark;
    }

    void disabledControlsKeepTheirSurface()
    {
        QFETCH(GVAppearance, appearance);
        QCheckBox box(u"Blur Background"_s);
        box.setPalette(GVTheme::paletteForAppearance(appearance));
        box.setChecked(true);
        box.setEnabled(false);
        box.resize(box.sizeHint());
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        // The flags passed to render() below leave out the window background, so this fill is the
        // surface seen around and through the box.
        image.fill(GVTheme::surface().resolved(appearance));
        box.render(&image, {}, {}, QWidget::DrawChildren);
        QStyleOptionButton option;
        option.initFrom(&box);
        // Asks the style where the indicator lies, since its place and size differ from style to
        // style.
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        const QColor middle = image.pixelColor(indicator.center());
        const bool darkBox = middle.lightnessF() < 0.5;
        QCOMPARE(darkBox, appearance == GVAppearance::Dark);
    }

    void surfaceStrokeShowsUntilRemoved()
    {
        GVSurfaceView surface;
        // With this size, (0, 20) is on the left edge halfway down and (30, 20) is in the middle.
        surface.resize(60, 40);
        surface.setRadius(0);
        surface.setFillColor(GVDynamicColor::fixed(Qt::white));
        surface.setStrokeColor(GVDynamicColor::fixed(Qt::red));
        // Setting a stroke colour is enough to get a border one unit wide.
        QCOMPARE(surface.borderWidth(), 1.0);
        const auto edgeAndMiddle = [&surface] {
            QImage image(surface.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            surface.render(&image);
            return std::make_pair(image.pixelColor(0, 20), image.pixelColor(30, 20));
        };
        auto [edge, middle] = edgeAndMiddle();
        QCOMPARE(edge, QColor(Qt::red));
        QCOMPARE(middle, QColor(Qt::white));

        // Removing the colour also takes the width back to 0, so the white fill reaches the edge
        // pixel.
        surface.setStrokeColor(std::nullopt);
        QCOMPARE(surface.borderWidth(), 0.0);
        std::tie(edge, middle) = edgeAndMiddle();
        QCOMPARE(edge, QColor(Qt::white));
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
