/*
 * Decides whether a view looks light or dark and announces when that answer may have changed.
 * Assigned looks live in a dynamic property on the widgets, while the application's look and the
 * last noted desktop look sit in two static slots. The notifier watches the application palette
 * and compares desktop looks later from the event loop, so a theme must finish its palette and
 * slot changes in one go.
 */
#include "GVAppearance.h"

#include "GVAccessibilityDisplay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace gorvina {

namespace {

constexpr char kAppearanceProperty[] = "gvAppearance";

std::optional<GVAppearance> &applicationSlot()
{
    static std::optional<GVAppearance> appearance;
    return appearance;
}

std::optional<GVAppearance> &desktopSlot()
{
    static std::optional<GVAppearance> appearance;
    return appearance;
}

} // namespace

GVAppearanceNotifier::GVAppearanceNotifier()
{
    // The desktop's display options change every panel's opacity and blur.
    connect(&GVAccessibilityDisplay::shared(), &GVAccessibilityDisplay::displayOptionsChanged, this,
            [this] { Q_EMIT appearanceChanged(nullptr); });
    // The desktop palette changes when the desktop switches between light and dark.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Reads only the slots and the palette, never shared(), which is still being constructed here.
    // It sets the baseline for later comparisons.
    m_lastDesktop = GVDesktopAppearance();
}

bool GVAppearanceNotifier::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        checkDesktopAppearance();
    return QObject::eventFilter(watched, event);
}

void GVAppearanceNotifier::checkDesktopAppearance()
{
    // Applying a theme replaces the palette before it records the theme; judged at once, the forced
    // palette would pass for the desktop's.
    if (m_checkPending)
        return;
    // Several triggers before the event loop runs share one check. Going from a light desktop to a
    // forced dark theme, the check finds the Dark application slot, returns the noted Light and
    // announces nothing.
    m_checkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a listener can queue another check.
            m_checkPending = false;
            const GVAppearance desktop = GVDesktopAppearance();
            if (m_lastDesktop == desktop)
                return;
            m_lastDesktop = desktop;
            Q_EMIT desktopAppearanceChanged();
        },
        Qt::QueuedConnection);
}

GVAppearanceNotifier &GVAppearanceNotifier::shared()
{
    static GVAppearanceNotifier notifier;
    return notifier;
}

std::optional<GVAppearance> GVAssignedAppearance(const QWidget *view)
{
    if (!view)
        return std::nullopt;
    const QVariant value = view->property(kAppearanceProperty);
    if (!value.isValid())
        return std::nullopt;
    // Any valid value other than Dark's number reads as Light.
    return value.toInt() == int(GVAppearance::Dark) ? GVAppearance::Dark : GVAppearance::Light;
}

void GVSetAppearance(QWidget *view, std::optional<GVAppearance> appearance)
{
    if (!view)
        return;
    // An invalid QVariant removes the dynamic property, which is how a view goes back to
    // inheriting. No appearanceChanged is emitted here.
    view->setProperty(kAppearanceProperty, appearance ? QVariant(int(*appearance)) : QVariant());
}

GVAppearance GVEffectiveAppearance(const QWidget *view)
{
    // The nearest assignment wins: an unset child in a Dark parent is Dark even when the
    // application is Light.
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (const auto assigned = GVAssignedAppearance(w))
            return *assigned;
    }
    if (const auto application = GVApplicationAppearance())
        return *application;
    return GVSystemAppearance();
}

std::optional<GVAppearance> GVApplicationAppearance()
{
    return applicationSlot();
}

void GVSetApplicationAppearance(std::optional<GVAppearance> appearance)
{
    if (applicationSlot() == appearance)
        return;
    // Stored before the signal, so listeners that resolve their look at once already get the new
    // one.
    applicationSlot() = appearance;
    Q_EMIT GVAppearanceNotifier::shared().appearanceChanged(nullptr);
}

GVAppearance GVAppearanceOfPalette(const QPalette &palette)
{
    // Exactly 0.5 counts as Light; a window colour of 0x202020 has a lightness of about 0.13 and
    // is Dark.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? GVAppearance::Dark : GVAppearance::Light;
}

GVAppearance GVSystemAppearance()
{
    return GVAppearanceOfPalette(QGuiApplication::palette());
}

GVAppearance GVDesktopAppearance()
{
    // While no theme is forced the application palette is the desktop's own.
    if (GVApplicationAppearance() && desktopSlot())
        return *desktopSlot();
    return GVSystemAppearance();
}

void GVNoteDesktopPalette(const QPalette &palette)
{
    // Has to be called while the application palette is still the desktop's, before a forced one
    // replaces it.
    desktopSlot() = GVAppearanceOfPalette(palette);
    GVAppearanceNotifier::shared().checkDesktopAppearance();
}

} // namespace gorvina
