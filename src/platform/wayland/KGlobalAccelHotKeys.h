#pragma once

#include "HotKeyService.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class QDBusMessage;

namespace gorvina {

// System-wide shortcuts on KDE Plasma through its global shortcut service (kglobalaccel, inside
// KWin) over the session bus: one component for the program, one action per registration id. The
// service answers each registration later with the combination it bound: the one asked for, the
// one the user chose for the action in KDE's settings, or none when another program holds it.
class KGlobalAccelHotKeys final : public QObject, public HotKeyService
{
    Q_OBJECT
public:
    // Whether KDE's global shortcut service is on the session bus.
    static bool isOffered();

    KGlobalAccelHotKeys();
    ~KGlobalAccelHotKeys() override;

    bool install() override;
    Handle registerHotKey(int id, std::uint32_t virtualKeyCode, std::uint32_t modifiers) override;
    void unregisterHotKey(Handle handle) override;
    bool keyIsAvailable(std::uint32_t virtualKeyCode) const override;

private Q_SLOTS:
    void shortcutPressed(const QString &component, const QString &action, qlonglong timestamp);
    // Either of kglobalaccel's change signals: the keys as Qt key codes (older) or as key sequences.
    void shortcutChanged(const QDBusMessage &message);

private:
    QStringList actionId(int id) const;
    void answer(Handle handle, const QList<int> &keys);

    bool m_installed = false;
    Handle m_nextHandle = 1;
    // Every live handle's registration id; the newest handle of an id is the one the action serves.
    QHash<Handle, int> m_ids;
    QHash<int, Handle> m_current;
    // Ids registered before in this process: a later registration is the user's new choice and
    // replaces what KDE keeps for the action.
    QSet<int> m_registeredBefore;
};

} // namespace gorvina
