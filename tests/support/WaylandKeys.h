#pragma once

#include <QProcess>
#include <QString>

// Key presses in the focused window of the test's Wayland session, as from a keyboard: wtype's
// virtual keyboard on sway, the fake-input helper on KWin. One keyboard lives as long as this object:
// a seat that gains a keyboard anew makes the focused window miss the first keys, so a test program
// makes one of these for all its functions (in initTestCase) rather than one each.
class WaylandKeys
{
public:
    WaylandKeys();
    ~WaylandKeys();
    WaylandKeys(const WaylandKeys &) = delete;
    WaylandKeys &operator=(const WaylandKeys &) = delete;

    // Empty once keys can be sent, else why not.
    QString error() const { return m_error; }
    // Presses and releases a chord of xkb key names joined by '+': "ctrl+v", "Return", "ctrl+shift+v".
    bool press(const QString &chord);
    // Types letters, digits and spaces.
    bool type(const QString &text);

private:
    void startWaitingWtype();
    // Starts the helper; false with the reason in m_error when KWin does not grant it fake input.
    bool startFakeInputHelper();
    bool sendOverFakeInput(const QString &chord);
    bool runWtype(const QStringList &arguments);

    QProcess m_keyboard;
    QString m_error;
};
