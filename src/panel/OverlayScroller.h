#pragma once

#include <QScrollBar>
#include <QTimer>

class QAbstractScrollArea;

namespace gorvina {

// A thin vertical scroller laid over the right edge of a scroll area instead of beside it, so the
// area's content keeps its whole width whether or not it scrolls. It shows while the content
// scrolls and while the pointer rests on it, and hides after a moment of rest; it never shows for
// content that fits. The area's own scroll bar stays the source of truth, hidden.
class OverlayScroller : public QScrollBar
{
    Q_OBJECT
public:
    static constexpr int Thickness = 8;
    static constexpr int IdleMilliseconds = 1000;

    // Becomes a child of `area` and takes over its vertical scroll bar's place.
    explicit OverlayScroller(QAbstractScrollArea *area);

    // The thumb in the area's label colour, for light or dark appearance.
    void applyColors();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void followRange(int minimum, int maximum);
    void reveal();
    void hideWhenIdle();
    void place();

    QAbstractScrollArea *m_area;
    QTimer m_idle;
};

} // namespace gorvina
