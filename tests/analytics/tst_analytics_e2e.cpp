/*
 * Runs the built program as child processes and judges its analytics from both ends: the HTTP
 * requests a loopback server receives and the log lines the program prints. The keyed binary must
 * deliver two events and report each panel opening; the other binary must open no connection at
 * all. Both tests listen on EVENTS_PORT before launching, and skip when that port is taken.
 */
#include "AppProcess.h"
#include "LoopbackHttpServer.h"
#include "NegativeCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Gives one name per request, read from the first element of the JSON array in its body. A body of
// another shape gives an empty string instead of being left out, so it still upsets the
// comparisons.
QStringList sentNames(const LoopbackHttpServer &server)
{
    QStringList names;
    for (const auto &request : server.requests())
        names << QJsonDocument::fromJson(request.body)
                     .array()
                     .first()
                     .toObject()
                     .value(u"eventName"_s)
                     .toString();
    return names;
}

} // namespace

// The real program on a real display, reporting to an event service on this machine.
class AnalyticsEndToEndTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyedProgramSendsAppStartedOnceAndOneQueueOpened()
    {
        LoopbackHttpServer server(EVENTS_PORT);
        if (!server.isListening())
            QSKIP("The keyed program's event port is taken by another program");
        AppProcess app(QString::fromUtf8(GORVINA_KEYED_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QTRY_COMPARE(sentNames(server), QStringList{u"app_started"_s});
        const LoopbackHttpServer::Request &started = server.requests().first();
        QCOMPARE(started.headers.value("app-key"), "A-EU-e2e0000001");
        QVERIFY(AppProcess::output(gorvina).contains(u"custom_event_new lifecycle app_started"_s));

        // A second launch hands over to the running copy, which opens its panel.
        for (int opened = 1; opened <= 2; ++opened) {
            // The second process must exit by itself, while the first one's log count rises to 1
            // and then 2.
            QProcess *second = app.start();
            QVERIFY(second->waitForFinished(30000));
            QTRY_COMPARE(
                AppProcess::output(gorvina).count(u"custom_event_new feature_usage clipboard_panel_opened"_s),
                opened);
        }
        QTRY_COMPARE(sentNames(server), (QStringList{u"app_started"_s, u"queue_opened"_s}));
        // QTRY_COMPARE returns as soon as the list matches, so a late duplicate needs this time to
        // show up.
        waitBeforeNegativeCheck(500ms);
        QCOMPARE(server.requests().size(), 2);

        gorvina->terminate();
        QVERIFY(gorvina->waitForFinished(10000));
        // Quitting closes the reporting library.
        const QString output = AppProcess::output(gorvina);
        // Both checks matter: a missing close gives -1, and options_free at, say, 40 would still
        // count as later.
        const qsizetype closed = output.indexOf(u"rum: close\n"_s);
        QVERIFY2(closed >= 0 && output.indexOf(u"rum: options_free"_s) > closed,
                 qPrintable(output.right(800)));
        QVERIFY(!output.contains(u"delivery failed"_s));
    }

    void keylessProgramSendsNothing()
    {
        LoopbackHttpServer server(EVENTS_PORT);
        if (!server.isListening())
            QSKIP("The keyed program's event port is taken by another program");
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"Gorvina 已启动。"_s),
                 qPrintable(AppProcess::output(gorvina)));
        // This launch makes the running copy open its panel, so the silence covers both occasions
        // on which the keyed program sends.
        QVERIFY(app.start()->waitForFinished(30000));
        QVERIFY(AppProcess::waitForOutput(gorvina, u"opening the clipboard panel"_s));
        waitBeforeNegativeCheck(1000ms);
        // Connections are counted, not requests, so even one that carried no event fails the test.
        QCOMPARE(server.connections(), 0);
        const QString output = AppProcess::output(gorvina);
        QVERIFY2(!output.contains(u"custom_event"_s) && !output.contains(u"options_new"_s),
                 qPrintable(output));
        QVERIFY(!QFileInfo::exists(app.home() + u"/cache/Gorvina/AlibabaCloudRUM"_s));
    }
};

QTEST_GUILESS_MAIN(AnalyticsEndToEndTest)
#include "tst_analytics_e2e.moc"
