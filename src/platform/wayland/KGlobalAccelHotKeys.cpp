/*
 * Registers shortcuts with a D-Bus service and turns its replies and signals into the callbacks
 * onSettled and onPressed. install() must succeed first, because registerHotKey() refuses until
 * the signals are connected. Registration returns a handle at once, and the outcome comes later
 * through answer(), which also takes changes the user makes afterwards. Two maps tie this
 * together: m_ids leads from handle to id and m_current from id to its newest handle, so late
 * replies for a replaced registration can be told apart and dropped.
 */
#include "KGlobalAccelHotKeys.h"

#include "WaylandHotKeysCombination.h"
#include "WaylandLogging.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QString kService = u"org.kde.kglobalaccel"_s;
const QString kPath = u"/kglobalaccel"_s;
const QString kInterface = u"org.kde.KGlobalAccel"_s;
const QString kComponent = u"gorvina"_s;
const QString kActionPrefix = u"shortcut-"_s;

// kglobalaccel's setShortcut flags: the action is present (its program runs), and the keys given
// replace the ones it keeps rather than only filling in where it keeps none.
constexpr uint kSetPresent = 2;
constexpr uint kNoAutoloading = 4;

QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

bool KGlobalAccelHotKeys::isOffered()
{
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kService).value();
}

KGlobalAccelHotKeys::KGlobalAccelHotKeys() = default;

// The messages are sent without waiting for replies, so a silent service cannot delay the
// shutdown.
KGlobalAccelHotKeys::~KGlobalAccelHotKeys()
{
    // Released, so KDE does not keep the keys for a program that is gone; kept in KDE's settings.
    for (const int id : m_current.keys()) {
        QDBusMessage inactive = call(u"setInactive"_s);
        inactive << actionId(id);
        QDBusConnection::sessionBus().send(inactive);
    }
}

bool KGlobalAccelHotKeys::install()
{
    // A repeated call must not connect the signals again, or each press would be delivered more
    // than once.
    if (m_installed)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The component's object path exists only once an action is registered, so presses are taken
    // from every path of the service and sorted by component.
    m_installed =
        bus.connect(kService, QString(), u"org.kde.kglobalaccel.Component"_s, u"globalShortcutPressed"_s,
                    this, SLOT(shortcutPressed(QString, QString, qlonglong))) &&
        bus.connect(kService, kPath, kInterface, u"yourShortcutGotChanged"_s, this,
                    SLOT(shortcutChanged(QDBusMessage))) &&
        bus.connect(kService, kPath, kInterface, u"yourShortcutsChanged"_s, this,
                    SLOT(shortcutChanged(QDBusMessage)));
    if (!m_installed)
        qCWarning(lcWayland, "KDE's global shortcuts cannot be followed: %s",
                  qUtf8Printable(bus.lastError().message()));
    return m_installed;
}

// The four strings kglobalaccel expects: the component and action keys, then their readable names.
// Id 7 gives the action key "shortcut-7", which the two signal handlers parse back into 7; without
// a title that key is also the readable name.
QStringList KGlobalAccelHotKeys::actionId(int id) const
{
    const QString title = titleOf ? titleOf(id) : QString();
    const QString unique = kActionPrefix + QString::number(id);
    return {kComponent, unique, u"Gorvina"_s, title.isEmpty() ? unique : title};
}

HotKeyService::Handle KGlobalAccelHotKeys::registerHotKey(int id, std::uint32_t virtualKeyCode,
                                                          std::uint32_t modifiers)
{
    // A zero key code means the combination has no Qt equivalent, and the returned 0 is never a
    // real handle because m_nextHandle starts at 1.
    const int key = HotKeyCombination{virtualKeyCode, modifiers}.qtKeyCode();
    if (!m_installed || !key)
        return 0;
    const Handle handle = m_nextHandle++;
    m_ids.insert(handle, id);
    // Replaces an earlier handle of the same id. The old one stays in m_ids until it is
    // unregistered, but no longer speaks for the action.
    m_current.insert(id, handle);
    // The first registration sends 2, so a key the user chose in KDE's settings wins; a later one
    // sends 2 | 4 = 6 and overrides it.
    const uint flags = m_registeredBefore.contains(id) ? kSetPresent | kNoAutoloading : kSetPresent;
    m_registeredBefore.insert(id);

    // doRegister goes out before setShortcut on the same connection, which keeps their order, so
    // the action exists when its key is set.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage doRegister = call(u"doRegister"_s);
    doRegister << actionId(id);
    bus.send(doRegister);
    QDBusMessage setShortcut = call(u"setShortcut"_s);
    setShortcut << actionId(id) << QVariant::fromValue(QList<int>{key}) << flags;
    // The call is asynchronous, so the caller has its handle before onSettled can mention it. The
    // lambda keeps the handle rather than the id, which lets answer() recognise a reply that has
    // been overtaken.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(setShortcut), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, handle](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QList<int>> reply = *w;
        if (reply.isError())
            qCWarning(lcWayland, "KDE refused a global shortcut: %s",
                      qUtf8Printable(reply.error().message()));
        // An error is passed on as an empty list and so settles the same way as a reply without a
        // key.
        answer(handle, reply.isError() ? QList<int>() : reply.value());
    });
    return handle;
}

void KGlobalAccelHotKeys::answer(Handle handle, const QList<int> &keys)
{
    const auto found = m_ids.constFind(handle);
    // If id 7 was registered as handle 1 and then as handle 2, a late reply for 1 finds 2 in
    // m_current and is ignored.
    if (found == m_ids.cend() || m_current.value(*found) != handle)
        return;
    const int id = *found;
    // An empty list yields 0, which is read as no key.
    const int bound = keys.value(0);
    const std::optional<HotKeyCombination> combination =
        bound ? HotKeyCombination::fromQtKeyCode(bound) : std::nullopt;
    // A failed handle is forgotten before onSettled runs, so the handler may register the id again
    // without its new entry being removed here. Unregistering the failed handle later does
    // nothing.
    if (!combination) {
        qCInfo(lcWayland, "KDE bound no key for global shortcut %d", id);
        m_ids.remove(handle);
        m_current.remove(id);
    }
    if (onSettled) {
        onSettled({handle, bool(combination), combination ? combination->virtualKeyCode : 0,
                   combination ? combination->modifiers : 0});
    }
}

void KGlobalAccelHotKeys::unregisterHotKey(Handle handle)
{
    const auto found = m_ids.constFind(handle);
    if (found == m_ids.cend())
        return;
    const int id = *found;
    m_ids.remove(handle);
    // Only the newest handle may switch the action off. Dropping an older one after a new
    // registration must leave the shared action active.
    if (m_current.value(id) == handle) {
        QDBusMessage inactive = call(u"setInactive"_s);
        inactive << actionId(id);
        QDBusConnection::sessionBus().send(inactive);
        m_current.remove(id);
    }
}

// Tells only whether the key can be expressed as a Qt key code; whether another program holds it
// shows when a registration is settled.
bool KGlobalAccelHotKeys::keyIsAvailable(std::uint32_t virtualKeyCode) const
{
    return HotKeyCombination{virtualKeyCode, 0}.qtKeyCode() != 0;
}

void KGlobalAccelHotKeys::shortcutPressed(const QString &component, const QString &action, qlonglong)
{
    // The signal is taken from every path of the service, so presses for other programs'
    // components arrive here too.
    if (component != kComponent || !action.startsWith(kActionPrefix))
        return;
    bool ok = false;
    const int id = action.mid(kActionPrefix.size()).toInt(&ok);
    // A press can still be under way when its id has been unregistered, so the id must be current.
    if (ok && m_current.contains(id) && onPressed)
        onPressed(id);
}

void KGlobalAccelHotKeys::shortcutChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QStringList changed = arguments.at(0).toStringList();
    QList<int> keys;
    // The signature decides how the keys are unpacked: "ai" is a plain list of key codes, "a(ai)"
    // a list of structures that each hold one list. Any other signature leaves the keys empty.
    if (message.signature() == u"asai"_s) {
        keys = qdbus_cast<QList<int>>(arguments.at(1));
    } else if (message.signature() == u"asa(ai)"_s) {
        // A key sequence of up to four keys; a global shortcut is its first.
        const QDBusArgument sequences = arguments.at(1).value<QDBusArgument>();
        sequences.beginArray();
        while (!sequences.atEnd()) {
            QList<int> sequence;
            sequences.beginStructure();
            sequences >> sequence;
            sequences.endStructure();
            keys.append(sequence.value(0));
        }
        sequences.endArray();
    }
    if (changed.size() < 2 || changed.at(0) != kComponent || !changed.at(1).startsWith(kActionPrefix))
        return;
    bool ok = false;
    const int id = changed.at(1).mid(kActionPrefix.size()).toInt(&ok);
    // A change takes the same path as a registration's reply, so removing the key in KDE's
    // settings drops the registration and reports it as not bound.
    if (ok && m_current.contains(id))
        answer(m_current.value(id), keys);
}

} // namespace gorvina
