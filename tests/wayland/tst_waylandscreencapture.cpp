#include "KdeScreenshotEntry.h"
#include "Platform.h"
#include "ScreenCaptureService.h"
#include "SkipUnless.h"
#include "WaylandSession.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace gorvina;

namespace {

// A full-screen window of a known picture: the left half red, the right half blue, a green square
// 100 px from the top-left corner, so a grab can be checked against what is surely on screen.
class PatternWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
        painter.fillRect(QRect(100, 100, 100, 100), Qt::green);
    }
};

bool showsThePattern(const QImage &image)
{
    const qreal scale = image.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return image.pixelColor(QPoint(qRound(x * scale), qRound(y * scale)));
    };
    const int width = qRound(image.width() / scale);
    return at(150, 150) == QColor(Qt::green) && at(20, 400) == QColor(Qt::red) &&
           at(width - 20, 400) == QColor(Qt::blue);
}

// An independent picture of the output, from grim (sway).
QImage grimPicture(const QString &output)
{
    QProcess grim;
    grim.start(u"grim"_s, {u"-o"_s, output, u"-t"_s, u"ppm"_s, u"-"_s});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    return QImage::fromData(grim.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The screen grab of the Wayland backend on a real compositor: every output's picture at its full
// pixel size, what is really on screen, and KWin's refusal of a program it was not told about.
class WaylandScreenCaptureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_WAYLAND();
        if (waylandCompositor() == WaylandCompositor::Sway)
            SKIP_UNLESS_INSTALLED(u"grim"_s);
        m_platform = createPlatform(QGuiApplication::platformName());
        QCOMPARE(m_platform->name(), u"wayland"_s);
    }

    // Runs first: KWin has no entry for this program yet.
    void kwinRefusesAProgramWithoutADeclaredEntry()
    {
        if (waylandCompositor() != WaylandCompositor::KWin)
            QSKIP("KWin alone gates its screenshots by desktop entry");
        QString error;
        const QImage image = m_platform->screenCapture().grabScreen(QGuiApplication::primaryScreen(), &error);
        QVERIFY(image.isNull());
        QVERIFY2(error.contains(u"KWin did not let Gorvina read the screen"_s), qPrintable(error));
    }

    void everyOutputIsGrabbedAsShown()
    {
        if (waylandCompositor() == WaylandCompositor::KWin)
            QVERIFY(
                installKdeScreenshotEntry(QCoreApplication::applicationFilePath(), u"gorvina-test-grab"_s));
        std::vector<std::unique_ptr<PatternWindow>> windows;
        for (QScreen *screen : QGuiApplication::screens()) {
            auto window = std::make_unique<PatternWindow>();
            window->setScreen(screen);
            window->setGeometry(screen->geometry());
            window->showFullScreen();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            windows.push_back(std::move(window));
        }
        for (QScreen *screen : QGuiApplication::screens()) {
            QImage image;
            QString error;
            // The compositor shows a new window's first frame a moment after it is exposed.
            QTRY_VERIFY2_WITH_TIMEOUT(
                showsThePattern(image = m_platform->screenCapture().grabScreen(screen, &error)),
                qPrintable(screen->name() + u": "_s + error), 15000);
            QCOMPARE(image.size(), screen->geometry().size() * screen->devicePixelRatio());
            QCOMPARE(image.devicePixelRatio(), screen->devicePixelRatio());
            if (waylandCompositor() == WaylandCompositor::Sway)
                QCOMPARE(image.convertToFormat(QImage::Format_RGB32), grimPicture(screen->name()));
        }
    }

    void aScreenThatIsGoneIsAReadableError()
    {
        QString error;
        QVERIFY(m_platform->screenCapture().grabScreen(nullptr, &error).isNull());
        QVERIFY(!error.isEmpty());
    }

private:
    std::unique_ptr<Platform> m_platform;
};

QTEST_MAIN(WaylandScreenCaptureTest)
#include "tst_waylandscreencapture.moc"
