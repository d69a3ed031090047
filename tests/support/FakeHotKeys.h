#pragma once

#include "HotKeyService.h"

#include <QHash>
#include <QPair>
#include <QSet>

// The platform's hot-key service in memory: combinations in `takenElsewhere` belong to another
// program and are refused; `press` delivers a press of a held combination.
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
        if (takenElsewhere.contains({code, modifiers}))
            return 0;
        active.insert(next, {id, code, modifiers});
        return next++;
    }
    void unregisterHotKey(Handle handle) override { active.remove(handle); }
    void press(std::uint32_t code, std::uint32_t modifiers)
    {
        for (const Registration &r : std::as_const(active)) {
            if (r.code == code && r.modifiers == modifiers)
                onPressed(r.id);
        }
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
    QSet<QPair<std::uint32_t, std::uint32_t>> takenElsewhere;
    QHash<Handle, Registration> active;
    Handle next = 1;
    int registerCalls = 0;
};
