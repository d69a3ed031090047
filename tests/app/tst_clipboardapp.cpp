// The real program records what other programs copy into its history file.
#include "AppProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QJsonArray history(const AppProcess &app)
{
    QFile file(app.home() + u"/data/DidoZidad/history.json"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

} // namespace

class ClipboardAppTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"xclip"_qs).isEmpty())
            QSKIP("xclip is not installed");
    }

    void copiesLandInTheHistoryFile()
    {
        AppProcess app(QStringLiteral(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        // Another copy running on this machine (the single-instance socket is machine-wide) would
        // take over; the output tells.
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_qs), qPrintable(AppProcess::output(gorvina)));

        QProcess copy;
        copy.start(u"xclip"_qs, {u"-selection"_qs, u"clipboard"_qs});
        copy.write("copied in another program");
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(history(app).size(), 1, 5000);
        const QJsonObject record = history(app).at(0).toObject();
        QCOMPARE(record.value(u"kind"_qs).toString(), u"text"_qs);
        QCOMPARE(record.value(u"text"_qs).toString(), u"copied in another program"_qs);

        // A second copy of the same text moves the entry instead of adding one.
        copy.start(u"xclip"_qs, {u"-selection"_qs, u"clipboard"_qs});
        copy.write("copied in another program");
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(AppProcess::output(gorvina).count(u"history holds 1 entries"_qs) >= 2, 5000);
        QCOMPARE(history(app).size(), 1);
    }
};

QTEST_GUILESS_MAIN(ClipboardAppTest)
#include "tst_clipboardapp.moc"
