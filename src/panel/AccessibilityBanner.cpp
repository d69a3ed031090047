/*
 * Builds the notice's text and button once in the constructor and places both by hand on every
 * resize, without a layout. A click on the button is passed on as openSettingsRequested, so the
 * banner itself opens nothing.
 */
#include "AccessibilityBanner.h"

#include "Language.h"
#include "PanelFonts.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace gorvina {

AccessibilityBanner::AccessibilityBanner(QWidget *parent)
    : GVSurfaceView(parent), m_label(new QLabel(this)), m_button(new QPushButton(this))
{
    setObjectName(u"banner"_s);
    setFillColor(GVTheme::notice());
    setStrokeColor(std::nullopt);
    setRadius(8);
    m_label->setWordWrap(true);
    m_label->setFont(panelFont(11));
    m_label->setText(
        localized(u"To paste automatically, allow Gorvina in Accessibility settings. Then press Return "
                  "to paste into your previous app."_s,
                  u"还不能自动粘贴。在辅助功能里允许 Gorvina 后，回车会直接贴到刚才的应用。"_s));
    m_button->setText(localized(u"Open Settings"_s, u"打开设置"_s));
    m_button->setFont(panelFont(12, QFont::Medium));
    m_button->setFlat(true);
    // Otherwise a click would take the keyboard focus away from where the user is typing.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, &AccessibilityBanner::openSettingsRequested);
}

void AccessibilityBanner::resizeEvent(QResizeEvent *event)
{
    GVSurfaceView::resizeEvent(event);
    constexpr int buttonWidth = 72;
    const int buttonHeight = std::min(m_button->sizeHint().height(), height());
    m_button->setGeometry(width() - 8 - buttonWidth, (height() - buttonHeight) / 2, buttonWidth,
                          buttonHeight);
    // The label gets what the button leaves: at a width of 300 the button starts at 220, so the
    // label is 204 wide and ends 8 before it. The clamps keep a tiny banner from asking for a
    // negative size.
    m_label->setGeometry(8, 6, std::max(0, m_button->x() - 8 - 8), std::max(0, height() - 12));
}

} // namespace gorvina
