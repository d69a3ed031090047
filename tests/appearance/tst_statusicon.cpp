#include "ApplicationTheme.h"
#include "GVAppearance.h"
#include "GVTheme.h"
#include "StatusIconLook.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// A shape drawn in black with a transparent margin, as the bundled artwork is.
QIcon squareArtwork()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(8, 8, 16, 16), Qt::black);
    painter.end();
    return QIcon(pixmap);
}

double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The tray icon's two variants and which one the desktop's scheme picks.
class StatusIconTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { applyApplicationTheme(ThemeSystem); }

    void theVariantStandsOutOnTheDesktopPanel_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QColor>("panel");
        QTest::newRow("light desktop")
            << int(GVAppearance::Light) << int(StatusIconVariant::DarkGlyph) << QColor(0xF6, 0xF5, 0xF4);
        QTest::newRow("dark desktop")
            << int(GVAppearance::Dark) << int(StatusIconVariant::LightGlyph) << QColor(0x24, 0x24, 0x24);
    }

    void theVariantStandsOutOnTheDesktopPanel()
    {
        QFETCH(int, desktop);
        QFETCH(int, variant);
        QFETCH(QColor, panel);
        QCOMPARE(int(statusIconVariantFor(GVAppearance(desktop))), variant);
        const QColor glyph = statusIconGlyphColor(StatusIconVariant(variant));
        QVERIFY2(contrast(glyph, panel) >= 7, qPrintable(QString::number(contrast(glyph, panel))));

        // Every size a tray host asks for is drawn in the glyph colour; the margin stays clear.
        const QIcon icon = tintedStatusIcon(squareArtwork(), StatusIconVariant(variant));
        for (const int side : {16, 22, 24, 48}) {
            const QImage image = icon.pixmap(QSize(side, side)).toImage();
            QCOMPARE(image.size(), QSize(side, side));
            QCOMPARE(image.pixelColor(side / 2, side / 2), glyph);
            QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        }
    }

    // A theme forced on this application does not change what the desktop's panel looks like.
    void aForcedThemeKeepsTheDesktopScheme_data()
    {
        QTest::addColumn<qint64>("theme");
        QTest::newRow("light") << qint64(ThemeLight);
        QTest::newRow("dark") << qint64(ThemeDark);
    }

    void aForcedThemeKeepsTheDesktopScheme()
    {
        QFETCH(qint64, theme);
        applyApplicationTheme(ThemeSystem);
        const GVAppearance desktop = GVSystemAppearance();
        QCOMPARE(GVDesktopAppearance(), desktop);
        applyApplicationTheme(theme);
        QCOMPARE(GVSystemAppearance(), *appearanceForTheme(theme));
        QCOMPARE(GVDesktopAppearance(), desktop);
    }

    // The desktop switching between light and dark is announced once, after its palette changed.
    void aDesktopSchemeChangeIsAnnounced()
    {
        applyApplicationTheme(ThemeSystem);
        QCoreApplication::processEvents();
        QSignalSpy changed(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::desktopAppearanceChanged);
        const GVAppearance before = GVDesktopAppearance();
        const GVAppearance other = before == GVAppearance::Dark ? GVAppearance::Light : GVAppearance::Dark;
        // A palette set without a forced theme stands for the desktop's own, as a platform theme
        // sets it when the desktop switches.
        QApplication::setPalette(GVTheme::paletteForAppearance(other));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(GVDesktopAppearance(), other);
        QCOMPARE(
            int(statusIconVariantFor(GVDesktopAppearance())),
            int(other == GVAppearance::Dark ? StatusIconVariant::LightGlyph : StatusIconVariant::DarkGlyph));
    }

private:
    TemporaryHome m_home{TemporaryHome::SharedPreferences};
};

QTEST_MAIN(StatusIconTest)
#include "tst_statusicon.moc"
