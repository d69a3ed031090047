#include "LogThrottle.h"

#include <QtTest>

using namespace gorvina;
using namespace std::chrono_literals;

class LogThrottleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One line a minute at most; the next line let through tells how many were held back.
    void oneLineAMinute()
    {
        LogThrottle throttle;
        const LogThrottle::Clock::time_point start{1h};
        QCOMPARE(throttle.admit(start), std::optional<int>(0));
        QCOMPARE(throttle.admit(start + 1s), std::nullopt);
        QCOMPARE(throttle.admit(start + 59s), std::nullopt);
        QCOMPARE(throttle.admit(start + 60s), std::optional<int>(2));
        QCOMPARE(throttle.admit(start + 61s), std::nullopt);
        QCOMPARE(throttle.admit(start + 10min), std::optional<int>(1));
        QCOMPARE(throttle.admit(start + 20min), std::optional<int>(0));
    }
};

QTEST_GUILESS_MAIN(LogThrottleTest)
#include "tst_logthrottle.moc"
