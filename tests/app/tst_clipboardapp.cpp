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

} // namespace

class ClipboardAppTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SKIP_UNLESS_INSTALLED(u"xclip"_s); }

    void copiesLandInTheHistoryFile()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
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
};

QTEST_GUILESS_MAIN(ClipboardAppTest)
#include "tst_clipboardapp.moc"
