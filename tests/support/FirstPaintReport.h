#pragma once

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Writes "painted" once a helper program's window has painted itself the first time, so a test can
// read the window's pixels from the screen instead of waiting a while for them.
class FirstPaintReport : public QObject
{
public:
    explicit FirstPaintReport(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // From the event loop, so the line follows the painted frame out to the X server.
            QTimer::singleShot(0, this, [] {
                std::puts("painted");
                std::fflush(stdout);
            });
        }
        return false;
    }
};
