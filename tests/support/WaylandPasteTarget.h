#pragma once

#include <QProcess>
#include <QString>

#include <functional>

// The Wayland text window program (gorvina-test-wayland-text-window, app id of the same name) as the
// target of keys and pastes: started with this object and ended with it.
class WaylandPasteTarget
{
public:
    WaylandPasteTarget();
    ~WaylandPasteTarget();
    WaylandPasteTarget(const WaylandPasteTarget &) = delete;
    WaylandPasteTarget &operator=(const WaylandPasteTarget &) = delete;

    // Waits until the window has the keyboard focus.
    bool waitUntilActive(int timeoutMs = 10000);
    // Waits until the field's text is `text`.
    bool waitForText(const QString &text, int timeoutMs = 10000);
    // The field's text as last reported.
    QString text();
    // Ends the window, as a user closing the paste target would.
    void close();

private:
    // Takes in the reports that have arrived.
    void readReports();
    bool waitFor(const std::function<bool()> &condition, int timeoutMs);

    QProcess m_process;
    bool m_active = false;
    QString m_text;
};
