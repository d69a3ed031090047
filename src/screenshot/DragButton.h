#pragma once

#include <QPointF>
#include <QToolButton>

#include <optional>

namespace gorvina {

// A button that is not clicked but dragged: holding it and moving 4 points starts a drag-out; a
// plain click does nothing.
class DragButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr qreal kStartDistance = 4;

    explicit DragButton(QWidget *parent = nullptr);

Q_SIGNALS:
    void dragStarted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QPointF> m_pressedAt;
};

} // namespace gorvina
