#include "AccessibilityBanner.h"

#include "DesktopReport.h"
#include "Language.h"
#include "PanelFonts.h"
#include "Platform.h"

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
    // Linux has no settings page that grants this: the banner names what the desktop lacks and what
    // still works, and its button explains more.
    m_label->setText(DesktopReport::pasteUnavailable(platform().abilities()));
    m_button->setText(localized(u"Details"_s, u"详情"_s));
    m_button->setFont(panelFont(12, QFont::Medium));
    m_button->setFlat(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, &AccessibilityBanner::openSettingsRequested);
}

void AccessibilityBanner::resizeEvent(QResizeEvent *event)
{
    GVSurfaceView::resizeEvent(event);
    // At least the usual 72, and never narrower than its text.
    const int buttonWidth = std::max(72, m_button->sizeHint().width());
    const int buttonHeight = std::min(m_button->sizeHint().height(), height());
    m_button->setGeometry(width() - 8 - buttonWidth, (height() - buttonHeight) / 2, buttonWidth,
                          buttonHeight);
    m_label->setGeometry(8, 6, std::max(0, m_button->x() - 8 - 8), std::max(0, height() - 12));
}

} // namespace gorvina
