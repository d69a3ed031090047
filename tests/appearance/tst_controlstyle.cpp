/*
 * Checks the control style on a small row of tool buttons and check boxes, drawn without appearing
 * on screen. The style is installed once for the application before the other tests, and each
 * picture is then grabbed from a fresh ControlsRow in one appearance. One test measures contrast
 * ratios between pixels of the dark picture; another compares both appearances with stored PNG
 * files, which it can also rewrite.
 */
#include "GVControlStyle.h"
#include "GVTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. Black
// gives 0 and white gives 1.
double luminance(QColor color)
{
    const auto channel = [](float c) {
        return c <= 0.03928f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    color = color.toRgb();
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The lighter colour always goes on top, so the order of the arguments does not matter. The ratio
// runs from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel of a rectangle against a colour.
double strongestContrast(const QImage &image, const QRect &rect, QColor against)
{
    // 1 is the lowest possible ratio, so an empty rectangle counts as no contrast and fails the
    // checks for 3.
    double strongest = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), against));
    }
    return strongest;
}

// A row of three segments with the middle one chosen, then an unchecked and a checked check box, on
// the surface of an appearance; no text, so the picture depends on no font.
struct ControlsRow
{
    QWidget window;
    QList<QToolButton *> segments;
    QCheckBox *unchecked = nullptr;
    QCheckBox *checked = nullptr;

    explicit ControlsRow(GVAppearance appearance)
    {
        window.setPalette(GVTheme::paletteForAppearance(appearance));
        window.setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(8, 8, 8, 8);
        // The segments have to touch, so the layout adds no space of its own and the gaps come
        // from addSpacing().
        layout->setSpacing(0);
        for (int i = 0; i < 3; ++i) {
            auto *segment = new QToolButton(&window);
            segment->setCheckable(true);
            segment->setChecked(i == 1);
            segment->setFixedSize(48, 24);
            layout->addWidget(segment);
            segments << segment;
        }
        layout->addSpacing(12);
        unchecked = new QCheckBox(&window);
        checked = new QCheckBox(&window);
        checked->setChecked(true);
        layout->addWidget(unchecked);
        layout->addSpacing(8);
        layout->addWidget(checked);
        window.setFixedSize(window.sizeHint());
        // Must be set before show(): the widgets are then laid out and polished as if visible, but
        // no window appears.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }

    QImage picture() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Gives the widget's rectangle in window coordinates, which are those of the picture. A 48x24
// segment with an inset of 2 leaves 44x20.
QRect inside(const QWidget *widget, int inset)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size())
        .adjusted(inset, inset, -inset, -inset);
}

// The style gives the indicator's place relative to the check box, so it is moved by the box's
// position in the window.
QRect indicator(const QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect rect = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return rect.translated(box->mapTo(box->window(), QPoint(0, 0)));
}

} // namespace

class TestControlStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { GVInstallControlStyle(); }

    void installingTwiceKeepsTheStyle()
    {
        QStyle *style = QApplication::style();
        GVInstallControlStyle();
        // The same pointer must come back, so the second call may not replace the style object.
        QCOMPARE(QApplication::style(), style);
        QVERIFY(qobject_cast<GVControlStyle *>(style));
    }

    // The chosen segment stands out from its neighbours, and an unchecked box from the surface.
    void statesReadInTheDark()
    {
        ControlsRow row(GVAppearance::Dark);
        const QImage image = row.picture();
        const QColor surface = GVTheme::surface().resolved(GVAppearance::Dark);
        // The segments have no text or icon, so the pixel in the middle shows the fill.
        const QColor chosen = image.pixelColor(inside(row.segments[1], 0).center());
        const QColor beside = image.pixelColor(inside(row.segments[0], 0).center());
        QVERIFY2(contrast(chosen, beside) >= 1.5,
                 qPrintable(u"%1 beside %2"_s.arg(chosen.name(), beside.name())));
        QVERIFY(strongestContrast(image, indicator(row.unchecked), surface) >= 3);
        QVERIFY(strongestContrast(image, indicator(row.checked), surface) >= 3);
    }

    void matchesReferencePictures_data()
    {
        QTest::addColumn<GVAppearance>("appearance");
        // The row name is also the name of the PNG file, so renaming a row means renaming its
        // picture.
        QTest::newRow("controls-dark") << GVAppearance::Dark;
        QTest::newRow("controls-light") << GVAppearance::Light;
    }
    void matchesReferencePictures()
    {
        QFETCH(GVAppearance, appearance);
        ControlsRow row(appearance);
        const QImage image = row.picture();
        const QString path = QString::fromUtf8(APPEARANCE_GOLDEN_DIR "/") +
                             QString::fromLatin1(QTest::currentDataTag()) + u".png"_s;
        // With this variable set, the new picture is written first and then read back as the
        // reference, so such a run records the look and does not judge it.
        if (qEnvironmentVariableIsSet("APPEARANCE_GOLDEN_UPDATE"))
            QVERIFY(image.save(path));
        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable(u"missing reference "_s + path));
        QCOMPARE(image, reference);
    }
};

} // namespace gorvina

QTEST_MAIN(gorvina::TestControlStyle)
#include "tst_controlstyle.moc"
