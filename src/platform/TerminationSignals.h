#pragma once

#include <QObject>

class QSocketNotifier;

namespace gorvina {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end of the event loop, so a session logout or
// Ctrl+C in a terminal ends Gorvina the same way as Quit does.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace gorvina
