#include "GVAppearance.h"

#include "GVAccessibilityDisplay.h"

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

} // namespace

GVAppearanceNotifier::GVAppearanceNotifier()
{
    // The desktop's display options change every panel's opacity and blur.
    connect(&GVAccessibilityDisplay::shared(), &GVAccessibilityDisplay::displayOptionsChanged, this,
            [this] { Q_EMIT appearanceChanged(nullptr); });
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
    return value.toInt() == int(GVAppearance::Dark) ? GVAppearance::Dark : GVAppearance::Light;
}

void GVSetAppearance(QWidget *view, std::optional<GVAppearance> appearance)
{
    if (!view)
        return;
    view->setProperty(kAppearanceProperty, appearance ? QVariant(int(*appearance)) : QVariant());
}

GVAppearance GVEffectiveAppearance(const QWidget *view)
{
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
    applicationSlot() = appearance;
    Q_EMIT GVAppearanceNotifier::shared().appearanceChanged(nullptr);
}

GVAppearance GVSystemAppearance()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5 ? GVAppearance::Dark : GVAppearance::Light;
}

} // namespace gorvina
