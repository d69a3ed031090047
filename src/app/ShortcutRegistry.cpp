/*
 * Keeps a key combination for each tool, stores it in the preferences and holds the matching
 * registration with the hot-key service. The combinations must be loaded before registerHotkeys,
 * which installs the service's callbacks once and then lets updateShortcutRegistrationForAction
 * bring each registration in line. Presses return through dispatch, and later news from the
 * service through keyboardMapChanged and settled. Modifiers of 0 mean that no shortcut is set, and
 * a reference of 0 that nothing is registered, so a shortcut can be set and still be unavailable.
 */
#include "ShortcutRegistry.h"

#include "Language.h"
#include "Preferences.h"
#include "ShortcutTitle.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The index is not checked here, so callers must pass a tool action.
const ToolRow &row(int action)
{
    return Tools[static_cast<size_t>(action)];
}

// How the desktop's own shortcut settings name each action.
QString actionTitle(int action)
{
    switch (action) {
    case ClipboardTool:
        return localized(u"Open Clipboard"_s, u"打开剪贴板"_s);
    case ScreenshotTool:
        return localized(u"Capture Screenshot"_s, u"框选截图"_s);
    case DeveloperTools:
        return localized(u"JSON & Text Panel"_s, u"JSON 与文本面板"_s);
    default:
        return {};
    }
}

// The command-line switch that acts as the action's shortcut does.
QString actionArgument(int action)
{
    switch (action) {
    case ClipboardTool:
        return u"--toggle"_s;
    case ScreenshotTool:
        return u"--screenshot"_s;
    case DeveloperTools:
        return u"--tools"_s;
    default:
        return {};
    }
}

} // namespace

ShortcutRegistry::ShortcutRegistry(std::unique_ptr<HotKeyService> service,
                                   std::function<bool(int)> toolEnabled, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_toolEnabled(std::move(toolEnabled))
{
}

ShortcutRegistry::~ShortcutRegistry() = default;

// An unknown action falls back to the NoTool slot, so the returned reference is valid for any
// number. The methods that write check isToolAction or loop over the tools, which leaves that slot
// untouched.
ShortcutRegistry::Shortcut &ShortcutRegistry::entry(int action)
{
    return m_shortcuts[static_cast<size_t>(isToolAction(action) ? action : NoTool)];
}

const ShortcutRegistry::Shortcut &ShortcutRegistry::shortcut(int action) const
{
    return m_shortcuts[static_cast<size_t>(isToolAction(action) ? action : NoTool)];
}

void ShortcutRegistry::loadShortcuts()
{
    loadShortcutsWithDefaults(Preferences::shared());
}

void ShortcutRegistry::loadShortcutsWithDefaults(Preferences &prefs)
{
    const QString migrated = key(PreferenceKey::ShortcutMigrated);
    if (!prefs.boolValue(migrated)) {
        // Ctrl+Shift+C was the clipboard default once; installations still holding it move to Ctrl+Alt+C
        // one time.
        const QString code = key(row(ClipboardTool).hotKeyCodeKey);
        const QString modifiers = key(row(ClipboardTool).hotKeyModifiersKey);
        // Both keys must be present, so a fresh installation is left alone and takes the defaults
        // below. Only the modifiers change: 768 is 512 + 256 and 2304 is 2048 + 256, so one bit is
        // exchanged and the key stays.
        if (prefs.contains(code) && prefs.contains(modifiers) && prefs.integerValue(code) == 8 &&
            prefs.integerValue(modifiers) == 768)
            prefs.setValue(modifiers, 2304);
        // Set even when nothing was moved; a user who later chooses the old combination on purpose
        // then keeps it.
        prefs.setValue(migrated, true);
    }
    for (int action = ClipboardTool; action <= DeveloperTools; ++action) {
        Shortcut &s = entry(action);
        const QString codeKey = key(row(action).hotKeyCodeKey);
        const QString modifiersKey = key(row(action).hotKeyModifiersKey);
        // The pair is taken whole or not at all, so a stored key is never mixed with default
        // modifiers. A cleared shortcut is stored with modifiers 0 and still counts as present, so
        // it stays cleared after a restart.
        if (prefs.contains(codeKey) && prefs.contains(modifiersKey)) {
            s.code = static_cast<std::uint32_t>(prefs.integerValue(codeKey));
            s.modifiers = static_cast<std::uint32_t>(prefs.integerValue(modifiersKey));
        } else {
            s.code = row(action).defaultCode;
            s.modifiers = row(action).defaultModifiers;
        }
    }
}

void ShortcutRegistry::registerHotkeys()
{
    // A failed attempt leaves the flag false, so a later call tries the installation again.
    if (!m_handlerInstalled) {
        if (!m_service)
            return;
        // Set before install() so that the service has the action names from the start.
        m_service->titleOf = actionTitle;
        if (!m_service->install())
            return;
        m_service->onPressed = [this](int id) { dispatch(id); };
        m_service->onKeyboardMapChanged = [this](const std::vector<HotKeyService::Handle> &lost) {
            keyboardMapChanged(lost);
        };
        m_service->onSettled = [this](const HotKeyService::Settled &answer) { settled(answer); };
        m_handlerInstalled = true;
    }
    // Repeating this is harmless, since actions that already have a registration are skipped.
    for (int action = ClipboardTool; action <= DeveloperTools; ++action)
        updateShortcutRegistrationForAction(action);
}

void ShortcutRegistry::updateShortcutRegistrationForAction(int action)
{
    if (!isToolAction(action))
        return;
    Shortcut &s = entry(action);
    // Compares what is wanted (tool enabled, modifiers set) with what exists, and registers or
    // releases accordingly. A live reference is not checked against the combination, so code that
    // changes the combination must replace the reference itself, as recordShortcutForAction does.
    if (m_toolEnabled(action) && s.modifiers != 0) {
        if (!m_handlerInstalled || s.reference)
            return;
        // A refusal leaves 0 here, which shortcutIsUnavailableForAction reports, and the next
        // update tries again.
        s.reference = m_service->registerHotKey(action, s.code, s.modifiers);
    } else if (s.reference) {
        m_service->unregisterHotKey(s.reference);
        s.reference = 0;
    }
}

void ShortcutRegistry::dispatch(int id)
{
    if (!isToolAction(id))
        return;
    // A handler that returns true has used the press for recording, so the tool is not triggered.
    if (handleShortcutWhileRecording && handleShortcutWhileRecording(id))
        return;
    Q_EMIT triggered(id);
}

void ShortcutRegistry::keyboardMapChanged(const std::vector<HotKeyService::Handle> &lost)
{
    for (int action = ClipboardTool; action <= DeveloperTools; ++action) {
        Shortcut &s = entry(action);
        // The service has already dropped these handles, so they are only forgotten, not
        // unregistered. They must be 0 before the second loop, because an action with a reference
        // is skipped there.
        if (std::find(lost.begin(), lost.end(), s.reference) != lost.end())
            s.reference = 0;
    }
    // The new map may offer a key that an earlier one lacked.
    for (int action = ClipboardTool; action <= DeveloperTools; ++action)
        updateShortcutRegistrationForAction(action);
    Q_EMIT registrationsChanged();
}

// Takes the service's later answer to a registration. An answer for a handle that has since been
// replaced or released matches no action and is ignored.
void ShortcutRegistry::settled(const HotKeyService::Settled &answer)
{
    for (int action = ClipboardTool; action <= DeveloperTools; ++action) {
        Shortcut &s = entry(action);
        // Without the test for 0, an empty handle would match the first tool that has no
        // registration.
        if (!answer.handle || s.reference != answer.handle)
            continue;
        if (!answer.bound) {
            // The combination itself is kept, so the action shows as unavailable and a later
            // update can try it again.
            s.reference = 0;
        } else if (answer.virtualKeyCode != s.code || answer.modifiers != s.modifiers) {
            // The desktop bound another combination (its user chose it there): that is the one
            // that works, so it is shown and kept.
            s.code = answer.virtualKeyCode;
            s.modifiers = answer.modifiers;
            saveShortcutForAction(action);
        }
        Q_EMIT registrationsChanged();
        return;
    }
}

std::vector<HotKeyService::ManualBinding> ShortcutRegistry::manualBindings() const
{
    std::vector<HotKeyService::ManualBinding> bindings;
    for (int action = ClipboardTool; action <= DeveloperTools; ++action) {
        const Shortcut &s = shortcut(action);
        // The same condition that makes updateShortcutRegistrationForAction want a registration,
        // so disabled tools and cleared shortcuts are not listed.
        if (m_toolEnabled(action) && s.modifiers != 0)
            bindings.push_back({actionTitle(action), actionArgument(action),
                                shortcutTitle(s.code, s.modifiers), s.code, s.modifiers});
    }
    return bindings;
}

QString ShortcutRegistry::manualBindingHelp() const
{
    // Once the service is installed, the shortcuts are registered directly and there is nothing to
    // bind by hand. recordShortcutForAction relies on the empty result to tell the two cases
    // apart.
    if (!m_service || m_handlerInstalled)
        return {};
    return m_service->manualBindingHelp(manualBindings());
}

QString ShortcutRegistry::shortcutTitleForAction(int action) const
{
    const Shortcut &s = shortcut(action);
    return shortcutTitle(s.code, s.modifiers);
}

bool ShortcutRegistry::isRegistered(int action) const
{
    return isToolAction(action) && shortcut(action).reference != 0;
}

bool ShortcutRegistry::shortcutIsUnavailableForAction(int action) const
{
    if (!isToolAction(action))
        return false;
    const Shortcut &s = shortcut(action);
    // A cleared shortcut or a disabled tool is not unavailable; only one that should work but has
    // no registration is.
    return m_toolEnabled(action) && s.modifiers != 0 && s.reference == 0;
}

// Translates event flag bits into hot-key modifier bits and drops all others. For example 1179648
// is (1 << 20) + (1 << 17), which gives Command and Shift.
std::uint32_t ShortcutRegistry::hotKeyModifiersFromEventFlags(std::uint32_t flags)
{
    std::uint32_t bits = 0;
    if (flags & (1u << 17))
        bits |= HotKeyModifier::Shift;
    if (flags & (1u << 18))
        bits |= HotKeyModifier::Control;
    if (flags & (1u << 19))
        bits |= HotKeyModifier::Option;
    if (flags & (1u << 20))
        bits |= HotKeyModifier::Command;
    return bits;
}

bool ShortcutRegistry::shortcutKeyIsAvailable(std::uint32_t keyCode) const
{
    return !m_service || m_service->keyIsAvailable(keyCode);
}

bool ShortcutRegistry::recordShortcutForAction(int action, std::uint32_t keyCode, std::uint32_t modifierFlags)
{
    if (!isToolAction(action))
        return false;
    const std::uint32_t modifiers = hotKeyModifiersFromEventFlags(modifierFlags);
    Shortcut &s = entry(action);
    // Recording the live combination again succeeds without touching the service. If its
    // registration is missing, the code goes on and tries to register it anew.
    if (s.reference && s.code == keyCode && s.modifiers == modifiers)
        return true;
    // The tools must differ from one another. A disabled tool still reserves its combination,
    // while a cleared one has modifiers 0 and so does not block a combination that has modifiers.
    for (int other = ClipboardTool; other <= DeveloperTools; ++other) {
        if (other != action && shortcut(other).code == keyCode && shortcut(other).modifiers == modifiers)
            return false;
    }
    if (!m_handlerInstalled) {
        // Where the user binds keys in the desktop's own settings, the recorded combination is what
        // the lines to bind are written for.
        if (manualBindingHelp().isEmpty())
            return false;
        s.code = keyCode;
        s.modifiers = modifiers;
        saveShortcutForAction(action);
        Q_EMIT registrationsChanged();
        return true;
    }
    // The new combination is registered before the old one is released, so a refusal leaves the
    // old shortcut working.
    const HotKeyService::Handle handle = m_service->registerHotKey(action, keyCode, modifiers);
    if (!handle)
        return false;
    if (s.reference)
        m_service->unregisterHotKey(s.reference);
    s.code = keyCode;
    s.modifiers = modifiers;
    s.reference = handle;
    // For a disabled tool this releases the new registration at once; the combination has been
    // accepted by the service and is kept for when the tool is enabled.
    updateShortcutRegistrationForAction(action);
    saveShortcutForAction(action);
    return true;
}

void ShortcutRegistry::clearShortcutForAction(int action)
{
    if (!isToolAction(action))
        return;
    // Modifiers of 0 alone mark the shortcut as cleared; the key code stays. This must precede the
    // update, which then releases the registration.
    entry(action).modifiers = 0;
    updateShortcutRegistrationForAction(action);
    saveShortcutForAction(action);
}

void ShortcutRegistry::saveShortcutForAction(int action)
{
    if (!isToolAction(action))
        return;
    const Shortcut &s = shortcut(action);
    Preferences &prefs = Preferences::shared();
    // Both values are written together because loading ignores one without the other.
    prefs.setValue(key(row(action).hotKeyCodeKey), s.code);
    prefs.setValue(key(row(action).hotKeyModifiersKey), s.modifiers);
    if (action == ClipboardTool)
        Q_EMIT clipboardShortcutSaved();
}

} // namespace gorvina
