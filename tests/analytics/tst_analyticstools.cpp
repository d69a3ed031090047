/*
 * Operates the tools window through its own buttons, panes and search field and compares the
 * feature names that reach RumStandIn. Only the reporting library is configured here, and init()
 * starts it directly through Analytics, without a controller. Results and searches are limited in
 * how often they are reported, while actions such as folding and copying are reported each time.
 * Tests clear the recorded calls after their setup, so the lists hold only what the steps under
 * test caused.
 */
#include "Analytics.h"
#include "GVCodeTextView.h"
#include "GVDeveloperTools.h"
#include "GVSearchField.h"
#include "GVToolsSearchBar.h"
#include "RumLibraryLoader.h"
#include "RumStandIn.h"
#include "TemporaryHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// The spy starts listening here, after the text has been replaced. This works because the result
// comes later through the event loop; one shown during the edit would be missed and the wait would
// end in false after 10 seconds.
bool waitForResult(GVDeveloperTools &tools)
{
    QSignalSpy shown(&tools, &GVDeveloperTools::resultShown);
    return shown.wait(10000);
}

void replaceText(GVCodeTextView *pane, const QString &text)
{
    pane->selectAll();
    pane->insertPlainText(text);
}

// Cuts each feature line at its spaces and keeps everything from the third field on:
// "custom_event_new feature_usage json_collapsed_all" becomes "json_collapsed_all". Other calls
// are left out.
QStringList reported()
{
    QStringList names;
    for (const QString &call : RumStandIn::calls()) {
        if (call.startsWith(u"custom_event_new feature_usage "_s))
            names << call.section(u' ', 2);
    }
    return names;
}

} // namespace

// What the JSON and text tools window reports, as the reporting library's stand-in receives it.
class AnalyticsToolsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (RumLibraryLoader::load())
            QSKIP("The reporting library is installed here, so its stand-in is not in use");
        QLocale::setDefault(QLocale(u"en_US"_s));
    }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        InfoDictionary info;
        info.rumAppId = u"rum-app"_s;
        info.rumConfigAddress = u"https://rum.example/config"_s;
        Analytics::setInfoDictionary(info);
        // The date is real, but the uptime comes from m_uptime, which lets a test skip a minute
        // without waiting.
        Analytics::setClocks([] { return QDateTime::currentDateTimeUtc(); }, [this] { return m_uptime; });
        Analytics::stopRUM();
        Analytics::forgetHistory();
        Analytics::startRUM();
        QVERIFY(Analytics::rumIsRunning());
        RumStandIn::clearCalls();
    }

    void openingAndSwitchingModes()
    {
        GVDeveloperTools tools;
        // The first showMode() yields two reports, one for the window and one for the mode; each
        // later click yields one for its mode.
        tools.showMode(0);
        tools.content().modeGroup->button(2)->click();
        tools.content().modeGroup->button(1)->click();
        QCOMPARE(reported(), (QStringList{u"developer_tools_opened"_s, u"json_format_opened"_s,
                                          u"text_compare_opened"_s, u"json_compare_opened"_s}));
    }

    void formattingResultsAreThrottledButActionsAreNot()
    {
        GVDeveloperTools tools;
        tools.showMode(0);
        RumStandIn::clearCalls();
        for (const QString &text : {u"[1]"_s, u"{\"a\": [1, 2]}"_s, u"[3]"_s}) {
            replaceText(tools.content().left, text);
            QVERIFY(waitForResult(tools));
        }
        replaceText(tools.content().left, u"{"_s);
        QVERIFY(waitForResult(tools));
        replaceText(tools.content().left, u"[,"_s);
        QVERIFY(waitForResult(tools));
        // Three valid and two invalid texts give one report of each kind, so the two outcomes are
        // limited separately.
        QCOMPARE(reported(), (QStringList{u"json_format_completed"_s, u"json_format_invalid"_s}));

        // A minute later the next result counts again.
        m_uptime += 60;
        replaceText(tools.content().left, u"{\"b\": {\"c\": 1}}"_s);
        QVERIFY(waitForResult(tools));
        // Clearing after the result has arrived leaves only the actions in the list below.
        RumStandIn::clearCalls();
        tools.content().right->toggleFoldAtLine(0);
        tools.content().right->toggleFoldAtLine(0);
        tools.collapse();
        tools.expand();
        tools.copyResult();
        tools.copyResult();
        QCOMPARE(reported(),
                 (QStringList{u"json_fold_toggled"_s, u"json_fold_toggled"_s, u"json_collapsed_all"_s,
                              u"json_expanded_all"_s, u"json_result_copied"_s, u"json_result_copied"_s}));
    }

    void searchIsReportedOncePerMinute()
    {
        GVDeveloperTools tools;
        tools.showMode(2);
        replaceText(tools.content().left, u"alpha beta alpha"_s);
        tools.focusSearch();
        RumStandIn::clearCalls();
        // Three key presses change the search three times but give one report.
        QTest::keyClicks(tools.content().searchBar->field(), u"alp"_s);
        QCOMPARE(reported(), QStringList{u"developer_tools_search_used"_s});
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    // In seconds. init() does not put it back, so tests after the throttling one start at 560.
    double m_uptime = 500;
};

int main(int argc, char *argv[])
{
    // Must come before the application, which then starts with the temporary environment.
    TemporaryHome home(TemporaryHome::Environment);
    QApplication app(argc, argv);
    AnalyticsToolsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_analyticstools.moc"
