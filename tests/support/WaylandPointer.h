#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>

// The pointer of the test's Wayland session, moved and pressed as a hand does (the pointer helper
// program: a virtual pointer on sway, fake input on KWin). One device lives as long as this object.
class WaylandPointer
{
public:
    // `layoutSize` is the size of all outputs together, in logical pixels.
    explicit WaylandPointer(QSize layoutSize);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer &) = delete;
    WaylandPointer &operator=(const WaylandPointer &) = delete;

    // Empty once the pointer can be driven, else why not.
    QString error() const { return m_error; }
    bool moveTo(QPoint to);
    // Presses the left button at `from`, moves to `to` in `steps` even moves and releases it there.
    bool drag(QPoint from, QPoint to, int steps = 10);

private:
    bool start();
    bool send(const QByteArray &command);

    QSize m_layoutSize;
    QProcess m_helper;
    QString m_error;
};
