#pragma once

#include <QString>

#include <functional>

namespace gorvina {

// The usage events of the screenshot tool. Every report goes through `report`, which the entry
// point sets; until then reports do nothing.
class ScreenshotUsage
{
public:
    enum Event {
        Started = 0,
        Annotated = 1,
        OcrCompleted = 2,
        OcrTextCopied = 3,
        ImageCopied = 4,
        Saved = 5,
        Exported = 6,
        Pinned = 7,
    };

    static std::function<void(Event)> report;

    static QString eventName(Event event);
    static void send(Event event)
    {
        if (report)
            report(event);
    }
};

} // namespace gorvina
