#include "WaylandPlacement.h"

#include "WaylandLogging.h"

#include <QCoreApplication>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// sway's criteria are regular expressions inside double quotes; any character but letters, digits
// and spaces matches itself as "." so the title needs no quoting rules of its own.
QString titlePattern(const QString &title)
{
    QString pattern;
    for (const QChar c : title)
        pattern.append(c.isLetterOrNumber() || c == u' ' ? c : u'.');
    return u"^"_s + pattern + u"$"_s;
}

} // namespace

void WaylandPlacement::floatOnFocusedOutput(QWindow *window)
{
    if (!m_sway || !window || m_floatingTitles.contains(window->title()))
        return;
    const QString criteria =
        u"[pid=%1 title=\"%2\"]"_s.arg(QCoreApplication::applicationPid()).arg(titlePattern(window->title()));
    if (!m_sway->runCommand(u"for_window %1 floating enable"_s.arg(criteria))) {
        qCWarning(lcWayland) << "sway did not take the rule that floats" << window->title();
        return;
    }
    m_floatingTitles.insert(window->title());
}

} // namespace gorvina
