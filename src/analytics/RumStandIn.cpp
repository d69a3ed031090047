/*
 * Answers the reporting library's calls with lambdas that write each one down as a line of text.
 * One process-wide state holds these lines, the results for init and close, and the two handles
 * given to callers. Results are set before the calls they should affect, and the lines are read
 * afterwards; no lock guards either.
 */
#include "RumStandIn.h"

#include "AnalyticsLogging.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

struct StandInState
{
    // Oldest call first; the list grows until clearCalls().
    QStringList calls;
    int initResult = 0;
    int closeResult = 0;
    // Distinct addresses that the caller can hold as options and event handles.
    char options = 0;
    // Neither byte is read or written. Their addresses are non-null, so callers' null checks pass,
    // and they stay valid for the whole process.
    char event = 0;
};

StandInState &state()
{
    static StandInState s;
    return s;
}

void record(const QString &call)
{
    qCInfo(lcRumStandIn, "%s", qPrintable(call));
    // The line is kept even when the logging category is silent at info level.
    state().calls.append(call);
}

void recordText(const char *call, const char *text)
{
    record(QString::fromLatin1(call) + u' ' + QString::fromUtf8(text));
}

void recordNumber(const char *call, int value)
{
    record(QString::fromLatin1(call) + u' ' + QString::number(value));
}

} // namespace

const RumEntryPoints &RumStandIn::entryPoints()
{
    static const RumEntryPoints points{
        .optionsNew =
            [] {
                record(u"options_new"_s);
                return static_cast<void *>(&state().options);
            },
        .setAppId = [](void *, const char *v) { recordText("set_app_id", v); },
        .setConfigAddress = [](void *, const char *v) { recordText("set_config_address", v); },
        .setAppName = [](void *, const char *v) { recordText("set_app_name", v); },
        .setAppVersion = [](void *, const char *v) { recordText("set_app_version", v); },
        .setCachePath = [](void *, const char *v) { recordText("set_cache_path", v); },
        .setEnv = [](void *, int v) { recordNumber("set_env", v); },
        .setAutoCrashTracking = [](void *, int v) { recordNumber("set_auto_crash_tracking", v); },
        .setAutoCurlTracking = [](void *, int v) { recordNumber("set_auto_curl_tracking", v); },
        .setAutoCefTracking = [](void *, int v) { recordNumber("set_auto_cef_tracking", v); },
        .init =
            [](void *) {
                record(u"init"_s);
                // Read at the time of the call, so setResults() also affects callers that already
                // hold the table.
                return state().initResult;
            },
        .close =
            [] {
                record(u"close"_s);
                return state().closeResult;
            },
        .optionsFree = [](void *) { record(u"options_free"_s); },
        .customEventNew =
            [](const char *type, const char *name) {
                record(u"custom_event_new "_s + QString::fromUtf8(type) + u' ' + QString::fromUtf8(name));
                return static_cast<void *>(&state().event);
            },
        .customEventReport = [](void *) { record(u"custom_event_report"_s); },
    };
    return points;
}

QStringList RumStandIn::calls()
{
    // Returns a copy, which later calls do not change.
    return state().calls;
}

void RumStandIn::clearCalls()
{
    state().calls.clear();
}

void RumStandIn::setResults(int init, int close)
{
    // The recorded calls stay; only clearCalls() removes them.
    state().initResult = init;
    state().closeResult = close;
}

} // namespace gorvina
