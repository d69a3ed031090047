#pragma once

#include "InfoDictionary.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace gorvina {

// Asks the app store's lookup service for the current version, at most once every 6 hours, and
// tells whether it is newer than the running one.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds MinimumInterval{21600};

    explicit UpdateChecker(const InfoDictionary &info, QObject *parent = nullptr);

    // Tests move time forward through this.
    void setClock(std::function<QDateTime()> now);

    // Starts a lookup unless one was started less than MinimumInterval ago. A build without a
    // lookup host or with no store identifier (0) has no product page and never asks.
    void checkAvailableUpdate();
    bool updateAvailable() const { return m_updateAvailable; }

    QUrl lookupUrl() const;
    // The product's page in the store.
    QUrl storePageUrl() const;

    // Compares like a numeric string comparison: runs of digits compare by value, so "1.10" is
    // newer than "1.9". Negative, 0 or positive.
    static int compareVersions(const QString &left, const QString &right);

Q_SIGNALS:
    // A lookup answered with a version; `available` is the new state.
    void updateAvailableChanged(bool available);
    // A lookup ended, answered or not.
    void lookupFinished();

private:
    void applyAnswer(const QByteArray &body);

    InfoDictionary m_info;
    std::function<QDateTime()> m_now;
    std::optional<QDateTime> m_lastUpdateCheck;
    bool m_updateAvailable = false;
};

} // namespace gorvina
