// Opening the clipboard panel on a real X server while another program's copy is slow to read.
#include "AppController.h"
#include "ClipboardController.h"
#include "Pasteboard.h"
#include "Preferences.h"
#include "QueuePanel.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

class PanelOpeningTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server");
    }

    // The shortcut arrives in the same turn of the event loop as the announcement of a copy whose
    // owner trickles its transfer without end: the panel is on screen while that copy is read.
    void thePanelShowsWhileASlowOwnerIsRead()
    {
        QTemporaryDir home;
        Preferences::setShared(std::make_unique<Preferences>(home.filePath(u"Gorvina.conf"_s)));
        InfoDictionary info;
        info.identifier = u"test.gorvina."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        info.name = u"Gorvina"_s;
        info.shortVersion = u"1.0"_s;
        AppController controller(info);
        QVERIFY(controller.applicationDidFinishLaunching({}));

        QProcess owner;
        owner.start(QString::fromUtf8(ENDLESS_OWNER), {u"trickle"_s});
        QVERIFY(owner.waitForReadyRead(10000));
        connect(
            &Pasteboard::general(), &Pasteboard::changed, &controller,
            [&controller] { controller.showPanel(); }, Qt::SingleShotConnection);

        bool shownDuringTheRead = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            if (controller.clipboard()->capture().isIngesting() && controller.panel()->isVisible())
                shownDuringTheRead = true;
        });
        watch.start();
        QTRY_VERIFY_WITH_TIMEOUT(controller.panel()->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(controller.clipboard()->lastChangeCount(),
                                  Pasteboard::general().changeCount(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.clipboard()->capture().isIngesting(), 10000);
        QVERIFY(shownDuringTheRead);
        owner.kill();
        owner.waitForFinished();
    }
};

QTEST_MAIN(PanelOpeningTest)
#include "tst_panelopening.moc"
