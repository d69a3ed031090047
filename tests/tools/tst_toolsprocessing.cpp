// What a run of the tools produces, and the serial worker that drops stale runs.
#include "GVToolsProcessor.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

// Needed for the data columns, and for the result type also because QSignalSpy stores signal
// arguments as QVariant, from which staleResultIsDropped() reads it back.
Q_DECLARE_METATYPE(gorvina::GVToolsMode)
Q_DECLARE_METATYPE(gorvina::GVToolsInputCheck)
Q_DECLARE_METATYPE(gorvina::GVToolsResult)

class ToolsProcessingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void inputCheck_data()
    {
        QTest::addColumn<GVToolsMode>("mode");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<GVToolsInputCheck>("check");
        // Together with the next string this pins the limit as inclusive: exactly the limit is
        // accepted, one character more is refused.
        const QString tooLong(GVToolsInputLimit + 1, u'x');
        const QString atLimit(GVToolsInputLimit, u'x');
        QTest::newRow("format with an empty left side")
            << GVToolsMode::FormatJSON << QString() << u"x"_s << GVToolsInputCheck::NothingToDo;
        QTest::newRow("compare with one side filled")
            << GVToolsMode::CompareText << QString() << u"x"_s << GVToolsInputCheck::Ready;
        QTest::newRow("compare with both sides empty")
            << GVToolsMode::CompareJSON << QString() << QString() << GVToolsInputCheck::NothingToDo;
        QTest::newRow("left one past the limit")
            << GVToolsMode::FormatJSON << tooLong << QString() << GVToolsInputCheck::TooLong;
        QTest::newRow("left at the limit")
            << GVToolsMode::FormatJSON << atLimit << QString() << GVToolsInputCheck::Ready;
        // Formatting reads the left side alone, so neither the length nor the content of the right
        // side may affect the check.
        QTest::newRow("format ignores a long right side")
            << GVToolsMode::FormatJSON << u"1"_s << tooLong << GVToolsInputCheck::Ready;
        QTest::newRow("compare refuses a long right side")
            << GVToolsMode::CompareText << u"1"_s << tooLong << GVToolsInputCheck::TooLong;
    }

    void inputCheck()
    {
        QFETCH(GVToolsMode, mode);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(GVToolsInputCheck, check);
        QCOMPARE(GVCheckToolsInput(mode, left, right), check);
    }

    void formatErrorCarriesLineAndOffset()
    {
        const GVToolsResult result =
            GVRunToolsJob({GVToolsMode::FormatJSON, u"{\n\"a\" : 1,\n\"b\" x\n}"_s, {}, false});
        QVERIFY(result.error);
        QCOMPARE(result.error->line, 3);
        // The line counts from 1 and the offset from 0. The unexpected x is on the third line,
        // after 2 characters on the first, 9 on the second and 4 on its own, line feeds included:
        // 2 + 9 + 4 = 15.
        QCOMPARE(result.error->offset, 15);
        QVERIFY(result.formatted.isEmpty());
    }

    void compareJSONHighlightsRawLinesOnlyWhenDataDiffers_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QList<qsizetype>>("leftLines");
        QTest::addColumn<QList<qsizetype>>("rightLines");
        QTest::addColumn<QString>("status");
        QTest::newRow("same data, other key order and layout")
            << u"{\"b\":2,\n\"a\":1}"_s << QList<qsizetype>{} << QList<qsizetype>{}
            << u"Both sides are identical."_s;
        // These line numbers count from 0, unlike the line of an error, and refer to the text as
        // typed: the changed value stands on the second line of either side.
        QTest::newRow("one changed value")
            << u"{\"a\":1,\n\"b\":3}"_s << QList<qsizetype>{1} << QList<qsizetype>{1}
            << u"Compared: 1 removed / changed lines on the left, 1 added / changed "
               u"on the right."_s;
    }

    void compareJSONHighlightsRawLinesOnlyWhenDataDiffers()
    {
        QFETCH(QString, right);
        QFETCH(QList<qsizetype>, leftLines);
        QFETCH(QList<qsizetype>, rightLines);
        QFETCH(QString, status);
        const GVToolsResult result =
            GVRunToolsJob({GVToolsMode::CompareJSON, u"{\"a\":1,\n\"b\":2}"_s, right, false});
        QVERIFY(!result.error);
        QCOMPARE(result.leftLines, leftLines);
        QCOMPARE(result.rightLines, rightLines);
        QCOMPARE(result.status, status);
    }

    void compareJSONErrorNamesTheRightSide()
    {
        const GVToolsResult result =
            GVRunToolsJob({GVToolsMode::CompareJSON, u"[1]"_s, u"[1,\n2,,]"_s, false});
        QVERIFY(result.error);
        QCOMPARE(result.error->side, 1);
        QCOMPARE(result.error->line, 2);
    }

    // A result whose generation was overtaken while the worker ran never reaches the window; the
    // next run's result does.
    void staleResultIsDropped()
    {
        // Both semaphores are declared before the processor so that they outlive it, as the job
        // function holds references to them.
        QSemaphore started;
        QSemaphore release;
        GVToolsProcessor processor(nullptr, [&](const GVToolsJob &job) {
            // Only the first job is held back; the second has to pass without waiting, or no
            // result would arrive.
            if (job.left == u"slow"_s) {
                started.release();
                release.acquire();
            }
            return GVRunToolsJob(job);
        });
        QSignalSpy finished(&processor, &GVToolsProcessor::finished);
        processor.submit({GVToolsMode::FormatJSON, u"slow"_s, {}, false});
        // Waiting until the worker is inside the job makes sure that a running job is overtaken,
        // not one still waiting to start.
        QVERIFY(started.tryAcquire(1, 10000));
        processor.invalidate();
        processor.submit({GVToolsMode::FormatJSON, u"[1]"_s, {}, false});
        // Released only after the second job is submitted, so the first one finishes when its
        // generation is already out of date.
        release.release();
        QVERIFY(finished.wait(10000));
        // The worker is serial, so a result of the first job would have been delivered ahead of
        // this one and shown up in the count or the text.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<GVToolsResult>().formatted, u"[\n  1\n]"_s);
    }

    void destroyingTheProcessorMidRunDropsTheRun()
    {
        QSemaphore started;
        QSemaphore release;
        auto processor = std::make_unique<GVToolsProcessor>(nullptr, [&](const GVToolsJob &job) {
            started.release();
            release.acquire();
            return GVRunToolsJob(job);
        });
        bool delivered = false;
        connect(processor.get(), &GVToolsProcessor::finished, this, [&] { delivered = true; });
        processor->submit({GVToolsMode::FormatJSON, u"[1]"_s, {}, false});
        QVERIFY(started.tryAcquire(1, 10000));
        // Must come before the reset: if the destructor waits for the running job, that job has to
        // be able to finish.
        release.release();
        processor.reset();
        // Gives a delivery still queued for this thread the chance to arrive, so the flag staying
        // false shows that the result was dropped and not just pending.
        QCoreApplication::processEvents();
        QVERIFY(!delivered);
    }
};

QTEST_GUILESS_MAIN(ToolsProcessingTest)
#include "tst_toolsprocessing.moc"
