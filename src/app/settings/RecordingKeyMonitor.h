#pragma once

#include "KeyInput.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace gorvina {

// The application-local key monitor of shortcut recording. While `isRecording` answers true and
// the watched window is the active one, every key press in that window goes to `handler` and
// nowhere else: no widget sees it and no application shortcut fires (a combination being recorded
// may well be Ctrl+Q). Other windows and idle times are left alone.
class RecordingKeyMonitor : public QObject
{
    Q_OBJECT
public:
    RecordingKeyMonitor(QWidget *window, std::function<bool()> isRecording,
                        std::function<void(const gorvina::KeyInput &)> handler, QObject *parent = nullptr);
    ~RecordingKeyMonitor() override;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    std::function<bool()> m_isRecording;
    std::function<void(const gorvina::KeyInput &)> m_handler;
};

} // namespace gorvina
