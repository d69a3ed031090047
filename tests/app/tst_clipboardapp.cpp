// The real program records what other programs copy into its history file.
#include "AppProcess.h"
#include "SkipUnless.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QJsonArray history(const AppProcess &app)
{
    QFile file(app.historyFolder() + u"/history.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

bool panelIsVisible()
{
    QProcess p;
    p.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Gorvina Clipboard$"_s});
    p.waitForFinished();
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

class ClipboardAppTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s); }

    void copiesLandInTheHistoryFile()
    {
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        // Another copy running on this machine (the single-instance socket is machine-wide) would
        // take over; the output tells.
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));

        QProcess copy;
        copy.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
        copy.write("copied in another program");
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(history(app).size(), 1, 5000);
        const QJsonObject record = history(app).at(0).toObject();
        QCOMPARE(record.value(u"kind"_s).toString(), u"text"_s);
        QCOMPARE(record.value(u"text"_s).toString(), u"copied in another program"_s);

        // A second copy of the same text moves the entry instead of adding one.
        copy.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
        copy.write("copied in another program");
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(AppProcess::output(gorvina).count(u"history holds 1 entries"_s) >= 2, 5000);
        QCOMPARE(history(app).size(), 1);
    }

    // An owner that trickles a transfer without end holds the read of its copy until the read's
    // deadline; the clipboard shortcut pressed meanwhile opens the panel while that read still waits.
    void theShortcutIsNotHeldBackByASlowOwner()
    {
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QSKIP("xdotool is not installed");
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QProcess owner;
        owner.start(QString::fromUtf8(ENDLESS_OWNER), {u"trickle"_s});
        QVERIFY(owner.waitForReadyRead(10000));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"reading pasteboard change"_s),
                 qPrintable(AppProcess::output(gorvina)));

        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(panelIsVisible(), 10000);
        QVERIFY2(!AppProcess::output(gorvina).contains(u"did not answer in time"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"did not answer in time"_s),
                 qPrintable(AppProcess::output(gorvina)));
        owner.kill();
        owner.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(ClipboardAppTest)
#include "tst_clipboardapp.moc"
