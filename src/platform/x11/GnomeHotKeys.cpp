/*
 * Backs each successful key grab with a GNOME custom keybinding that starts the program with a
 * command-line switch. Registration grabs first, through m_grabs, and then writes a keybinding
 * whose slot is the decimal id, so there is one keybinding per id however many handles that id
 * has. m_ids leads from a handle back to its id, and m_boundBy records which handle last wrote the
 * keybinding. Release consults both, so that dropping an old handle leaves a newer combination in
 * place.
 */
#include "GnomeHotKeys.h"

#include "KeyInput.h"
#include "X11Logging.h"

#include <X11/Xlib.h>

using namespace Qt::StringLiterals;

namespace gorvina {

// The bits are tested separately and add up: 2304 is 2048 + 256 and gives "<Primary><Alt>" before
// the key name.
QString gnomeAccelerator(std::uint32_t virtualKeyCode, std::uint32_t modifiers)
{
    const char *keyName = XKeysymToString(keysymForVirtualKey(virtualKeyCode));
    if (!keyName)
        return {};
    QString accelerator;
    if (modifiers & 4096)
        accelerator += u"<Super>"_s;
    if (modifiers & 256)
        accelerator += u"<Primary>"_s;
    if (modifiers & 2048)
        accelerator += u"<Alt>"_s;
    if (modifiers & 512)
        accelerator += u"<Shift>"_s;
    return accelerator + QString::fromLatin1(keyName);
}

QString gnomeCommandLine(const QString &program, const QString &argument)
{
    // A single quote can't be escaped inside single quotes, so each one closes the quoting, adds
    // an escaped quote and reopens it: /opt/it's/app becomes '/opt/it'\''s/app'. The argument is
    // appended unquoted.
    QString quoted = program;
    quoted.replace(u'\'', u"'\\''"_s);
    return u'\'' + quoted + u"' "_s + argument;
}

GnomeHotKeys::GnomeHotKeys(std::function<Command(int id)> commandOf, QString program)
    : m_keybindings(u"gorvina-"_s), m_commandOf(std::move(commandOf)), m_program(std::move(program))
{
}

bool GnomeHotKeys::install()
{
    // The handlers are looked up when an event arrives, not here, so they may be set or replaced
    // after install().
    m_grabs.onPressed = [this](int id) {
        if (onPressed)
            onPressed(id);
    };
    m_grabs.onKeyboardMapChanged = [this](const std::vector<Handle> &lost) {
        if (onKeyboardMapChanged)
            onKeyboardMapChanged(lost);
    };
    return m_grabs.install();
}

HotKeyService::Handle GnomeHotKeys::registerHotKey(int id, std::uint32_t virtualKeyCode,
                                                   std::uint32_t modifiers)
{
    const Handle handle = m_grabs.registerHotKey(id, virtualKeyCode, modifiers);
    if (!handle)
        return 0;
    m_ids.insert(handle, id);
    const Command command = m_commandOf(id);
    const QString accelerator = gnomeAccelerator(virtualKeyCode, modifiers);
    if (command.argument.isEmpty() || accelerator.isEmpty())
        return handle;
    // Rebinding id 3 from handle 7 to handle 8 overwrites slot "3" and moves m_boundBy[3] to 8.
    // Releasing 7 afterwards finds 8 there and keeps the keybinding. When the write fails the grab
    // still stands and its handle is returned.
    if (m_keybindings.set(QString::number(id),
                          {command.name, gnomeCommandLine(m_program, command.argument), accelerator}))
        m_boundBy.insert(id, handle);
    else
        qCWarning(lcHotKeys, "GNOME's keybinding for %s could not be written", qPrintable(command.argument));
    return handle;
}

void GnomeHotKeys::unregisterHotKey(Handle handle)
{
    m_grabs.unregisterHotKey(handle);
    const auto it = m_ids.constFind(handle);
    if (it == m_ids.cend())
        return;
    const int id = *it;
    m_ids.erase(it);
    if (m_boundBy.value(id) != handle)
        return;
    m_boundBy.remove(id);
    if (!m_keybindings.remove(QString::number(id)))
        qCWarning(lcHotKeys, "GNOME's keybinding %d could not be removed", id);
}

bool GnomeHotKeys::keyIsAvailable(std::uint32_t virtualKeyCode) const
{
    return m_grabs.keyIsAvailable(virtualKeyCode);
}

} // namespace gorvina
