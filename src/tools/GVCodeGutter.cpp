/*
 * Passes paint and press events on to the owning view.
 */
#include "GVCodeGutter.h"

#include "GVCodeTextView.h"

#include <QMouseEvent>

namespace gorvina {

GVCodeGutter::GVCodeGutter(GVCodeTextView *view) : QWidget(view), m_view(view)
{
    setCursor(Qt::ArrowCursor);
}

void GVCodeGutter::paintEvent(QPaintEvent *event)
{
    m_view->paintGutter(event);
}

void GVCodeGutter::mousePressEvent(QMouseEvent *event)
{
    // The position is in gutter coordinates, and any mouse button counts.
    m_view->gutterClicked(event->position().toPoint());
}

} // namespace gorvina
