/*
 * Checks that a list and its overlay scroller follow each other in both directions. Each test gets
 * a new list of 200 entries from init(), moves one side and looks at the other; cleanup() then
 * destroys the list.
 */
#include "OverlayScroller.h"

#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace gorvina;

// The overlay scroller over a real list: it takes no width from the list, shows while the list
// scrolls or the pointer rests on it, hides again when idle, and scrolls the list when dragged.
class OverlayScrollerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_list = std::make_unique<QListWidget>();
        // A frame would take pixels from the viewport, and the tests expect it to be as wide as
        // the list.
        m_list->setFrameShape(QFrame::NoFrame);
        // Scroll values are now pixels, so 120 means 120 pixels and not 120 entries.
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int i = 0; i < 200; ++i)
            m_list->addItem(u"entry %1"_s.arg(i));
        m_scroller = new OverlayScroller(m_list.get());
        m_list->resize(300, 200);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    }

    void cleanup() { m_list.reset(); }

    void takesNoWidthAndHidesWhenIdle()
    {
        QCOMPARE(m_list->viewport()->width(), m_list->width());
        QVERIFY(m_scroller->isHidden());

        m_list->verticalScrollBar()->setValue(120);
        QVERIFY(m_scroller->isVisible());
        QCOMPARE(m_scroller->value(), 120);
        QCOMPARE(m_scroller->maximum(), m_list->verticalScrollBar()->maximum());
        const QRect bar = m_scroller->geometry();
        // QRect::right() is the last column inside, so a list 300 wide allows at most 299.
        QVERIFY2(bar.right() <= m_list->width() - 1 && bar.width() < 16 && bar.height() > 150,
                 qPrintable(u"%1,%2 %3x%4"_s.arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())));
        QCOMPARE(m_list->viewport()->width(), m_list->width());
        QTRY_VERIFY_WITH_TIMEOUT(m_scroller->isHidden(), 3000);

        // The wheel scrolls the list and shows the scroller again.
        QWheelEvent wheel(QPointF(100, 100), m_list->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers at once, so the results can be checked without waiting. The
        // negative delta is one notch downwards.
        QApplication::sendEvent(m_list->viewport(), &wheel);
        QVERIFY(m_list->verticalScrollBar()->value() > 120);
        QVERIFY(m_scroller->isVisible());
    }

    void draggingTheScrollerScrollsTheList()
    {
        m_list->verticalScrollBar()->setValue(10);
        QVERIFY(m_scroller->isVisible());
        // Setting the value stands in for the drag, without mouse events.
        m_scroller->setValue(m_scroller->maximum());
        QCOMPARE(m_list->verticalScrollBar()->value(), m_list->verticalScrollBar()->maximum());
    }

    void aListThatFitsNeverShowsIt()
    {
        m_list->clear();
        m_list->addItem(u"only"_s);
        // The range shrinks only once the list has laid itself out again, so it is polled.
        QTRY_COMPARE(m_list->verticalScrollBar()->maximum(), 0);
        m_list->verticalScrollBar()->setValue(0);
        // Setting an unchanged value emits nothing, so the signal is sent by hand to show that
        // even then the scroller stays hidden.
        Q_EMIT m_list->verticalScrollBar()->valueChanged(0);
        QVERIFY(m_scroller->isHidden());
    }

private:
    std::unique_ptr<QListWidget> m_list;
    // Not owning; init() points it at a new scroller before each test.
    OverlayScroller *m_scroller = nullptr;
};

QTEST_MAIN(OverlayScrollerTest)
#include "tst_overlayscroller.moc"
