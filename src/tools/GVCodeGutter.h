#pragma once

#include <QWidget>

namespace gorvina {

class GVCodeTextView;

// The strip left of a code view's text: it only forwards painting and clicks to its view, which
// knows the lines.
class GVCodeGutter : public QWidget
{
    Q_OBJECT
public:
    explicit GVCodeGutter(GVCodeTextView *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    GVCodeTextView *m_view;
};

} // namespace gorvina
