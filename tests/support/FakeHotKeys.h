#pragma once

#include "HotKeyService.h"

#include <QHash>
#include <QPair>
#include <QSet>

// The platform's hot-key service in memory: combinations in `takenElsewhere` belong to another
// program and are refused, key codes in `missingKeys` have no key in the keyboard map; `press`
// delivers a press of a held combination, `changeKeyboardMap` a new map. `settle` answers a
// registration later, as a desktop service does; `manualHelp` is what a desktop that binds keys
// itself says, followed by one "argument=code/modifiers" line per binding.
class FakeHotKeys : public gorvina::HotKeyService
{
public:
    struct Registration
    {
        int id;
        std::uint32_t code;
        std::uint32_t modifiers;
    };

    bool install() override { return installable; }
    Handle registerHotKey(int id, std::uint32_t code, std::uint32_t modifiers) override
    {
        ++registerCalls;
        if (takenElsewhere.contains({code, modifiers}) || missingKeys.contains(code))
            return 0;
        active.insert(next, {id, code, modifiers});
        return next++;
    }
    void unregisterHotKey(Handle handle) override { active.remove(handle); }
    bool keyIsAvailable(std::uint32_t code) const override { return !missingKeys.contains(code); }
    QString manualBindingHelp(const std::vector<ManualBinding> &bindings) const override
    {
        if (manualHelp.isEmpty())
            return {};
        QString help = manualHelp;
        for (const ManualBinding &b : bindings)
            help += QString::fromUtf8("\n%1=%2/%3").arg(b.argument).arg(b.virtualKeyCode).arg(b.modifiers);
        return help;
    }
    void settle(Handle handle, bool bound, std::uint32_t code = 0, std::uint32_t modifiers = 0)
    {
        if (bound)
            active[handle] = {active.value(handle).id, code, modifiers};
        else
            active.remove(handle);
        onSettled({handle, bound, code, modifiers});
    }
    void press(std::uint32_t code, std::uint32_t modifiers)
    {
        for (const Registration &r : std::as_const(active)) {
            if (r.code == code && r.modifiers == modifiers)
                onPressed(r.id);
        }
    }
    void changeKeyboardMap(const QSet<std::uint32_t> &missing)
    {
        missingKeys = missing;
        std::vector<Handle> lost;
        for (auto it = active.begin(); it != active.end();) {
            if (missing.contains(it->code)) {
                lost.push_back(it.key());
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        onKeyboardMapChanged(lost);
    }
    bool holds(std::uint32_t code, std::uint32_t modifiers) const
    {
        for (const Registration &r : active) {
            if (r.code == code && r.modifiers == modifiers)
                return true;
        }
        return false;
    }

    bool installable = true;
    QString manualHelp;
    QSet<QPair<std::uint32_t, std::uint32_t>> takenElsewhere;
    QSet<std::uint32_t> missingKeys;
    QHash<Handle, Registration> active;
    Handle next = 1;
    int registerCalls = 0;
};
