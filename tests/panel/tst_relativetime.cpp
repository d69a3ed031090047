/*
 * Checks the text relativeTimeText gives for an entry's age, using a table of locale, elapsed
 * milliseconds and expected string. The test turns the elapsed time into a creation time by
 * subtracting it from one fixed local noon, so no result depends on the machine's clock.
 */
#include "RelativeTime.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// The age of an entry as the list shows it, at each boundary of the table.
class RelativeTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boundaries_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        const qint64 s = 1000;
        const qint64 m = 60 * s;
        QTest::newRow("created in the future") << u"en_US"_s << -5 * s << u"Just now"_s;
        QTest::newRow("9.9 s") << u"en_US"_s << 9900ll << u"Just now"_s;
        QTest::newRow("10 s") << u"en_US"_s << 10 * s << u"10 sec ago"_s;
        QTest::newRow("59.9 s truncates") << u"en_US"_s << 59900ll << u"59 sec ago"_s;
        QTest::newRow("60 s") << u"en_US"_s << 60 * s << u"1 min ago"_s;
        QTest::newRow("59 min 59 s") << u"en_US"_s << 60 * m - s << u"59 min ago"_s;
        QTest::newRow("60 min") << u"en_US"_s << 60 * m << u"1 hr ago"_s;
        // Ages are cut down, not rounded: 1439 minutes is 23 h 59 min and still reads 23 hours.
        QTest::newRow("1439 min") << u"en_US"_s << 1439 * m << u"23 hr ago"_s;
        QTest::newRow("1440 min") << u"en_US"_s << 1440 * m << u"1 day(s) ago"_s;
        QTest::newRow("10079 min") << u"en_US"_s << 10079 * m << u"6 day(s) ago"_s;
        // Seven full days end the relative form. Noon on 15 March minus 10080 minutes is noon on 8
        // March.
        QTest::newRow("10080 min: the date") << u"en_US"_s << 10080 * m << u"Mar 8"_s;
        QTest::newRow("chinese seconds") << u"zh_CN"_s << 42 * s << u"42 秒前"_s;
        QTest::newRow("chinese hours") << u"zh_TW"_s << 300 * m << u"5 小时前"_s;
        // 20000 minutes is 13 days, 21 hours and 20 minutes, which reaches back to 1 March.
        QTest::newRow("chinese date") << u"zh_HK"_s << 20000 * m << u"3月1日"_s;
        QTest::newRow("no region: english") << u"C"_s << 5 * s << u"Just now"_s;
    }

    void boundaries()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        // relativeTimeText takes no locale argument, so the row's locale reaches it through the
        // process-wide default, set anew before the call.
        QLocale::setDefault(QLocale(locale));
        const QDateTime now(QDate(2026, 3, 15), QTime(12, 0), Qt::LocalTime);
        QCOMPARE(relativeTimeText(now.addMSecs(-elapsedMs), now), expected);
    }
};

QTEST_APPLESS_MAIN(RelativeTimeTest)
#include "tst_relativetime.moc"
