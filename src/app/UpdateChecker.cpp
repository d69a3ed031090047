/*
 * Looks up the current store version over HTTP and compares it with the running one.
 * `checkAvailableUpdate` limits how often that happens and starts the request; its callback passes
 * the body to `applyAnswer`, which stores and announces the result. An answer that cannot be used
 * leaves the previous result in place.
 */
#include "UpdateChecker.h"

#include "AppLogging.h"
#include "HttpFetch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr std::chrono::seconds kTransferTimeout{30};

QStringView digitRun(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.mid(from, end - from);
}

// Compares digit runs as text, so a run of any length cannot overflow. Without leading zeros the
// longer run is the larger number: "007" against "10" becomes "7" against "10" and gives -1.
int compareNumbers(QStringView left, QStringView right)
{
    while (left.size() > 1 && left.front() == u'0')
        left = left.mid(1);
    while (right.size() > 1 && right.front() == u'0')
        right = right.mid(1);
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

} // namespace

UpdateChecker::UpdateChecker(const InfoDictionary &info, QObject *parent)
    : QObject(parent), m_info(info), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
}

void UpdateChecker::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

QUrl UpdateChecker::lookupUrl() const
{
    QUrl url(m_info.updateHost);
    url.setPath(url.path() + u"/lookup"_s);
    QUrlQuery query;
    query.addQueryItem(u"id"_s, m_info.storeIdentifier);
    query.addQueryItem(u"entity"_s, u"macSoftware"_s);
    url.setQuery(query);
    return url;
}

QUrl UpdateChecker::storePageUrl() const
{
    QUrl url(m_info.updateHost);
    url.setPath(url.path() + u"/app/id"_s + m_info.storeIdentifier);
    return url;
}

void UpdateChecker::checkAvailableUpdate()
{
    const QDateTime now = m_now();
    if (m_lastUpdateCheck && m_lastUpdateCheck->secsTo(now) < MinimumInterval.count())
        return;
    // Set before the request, so a failed lookup also uses up the interval.
    m_lastUpdateCheck = now;
    const QString store = m_info.storeIdentifier.trimmed();
    if (m_info.updateHost.isEmpty() || store.isEmpty() || store == u"0")
        return;
    HttpFetch::get(lookupUrl(), kTransferTimeout, this,
                   [this](const std::optional<QByteArray> &body, const QString &error) {
                       if (body)
                           applyAnswer(*body);
                       else
                           qCInfo(lcUpdate, "update lookup failed: %s", qPrintable(error));
                       // Sent after the answer is applied, so listeners already see the new state.
                       Q_EMIT lookupFinished();
                   });
}

void UpdateChecker::applyAnswer(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Missing keys and an empty array give undefined values instead of errors, so the whole chain
    // can be read first and checked once below.
    const QJsonValue results = document.object().value(u"results"_s);
    const QJsonValue first = results.toArray().at(0);
    const QJsonValue version = first.toObject().value(u"version"_s);
    if (!document.isObject() || !results.isArray() || !first.isObject() || !version.isString())
        return;
    // Any version would compare as newer than an empty one.
    if (m_info.shortVersion.isEmpty())
        return;
    m_updateAvailable = compareVersions(version.toString(), m_info.shortVersion) > 0;
    Q_EMIT updateAvailableChanged(m_updateAvailable);
}

int UpdateChecker::compareVersions(const QString &left, const QString &right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (left[i].isDigit() && right[j].isDigit()) {
            const QStringView a = digitRun(left, i);
            const QStringView b = digitRun(right, j);
            if (const int order = compareNumbers(a, b))
                return order;
            // The runs advance separately, since equal numbers can differ in length, as "01" and
            // "1" do.
            i += a.size();
            j += b.size();
            continue;
        }
        if (left[i] != right[j])
            return left[i] < right[j] ? -1 : 1;
        ++i;
        ++j;
    }
    // One side has run out, and the longer one is newer: "1.2.0" against "1.2" gives 1.
    if (i < left.size())
        return 1;
    return j < right.size() ? -1 : 0;
}

} // namespace gorvina
