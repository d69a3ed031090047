/*
 * Delegates to QTest::qWait, which keeps processing events while time passes.
 */
#include "NegativeCheck.h"

#include <QTest>

void waitBeforeNegativeCheck(std::chrono::milliseconds window)
{
    QTest::qWait(static_cast<int>(window.count()));
}
