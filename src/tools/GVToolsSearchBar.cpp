/*
 * Lays out the search controls in one row and turns their input into four signals, leaving the
 * search itself and the count text to whoever listens. Return in the field and the Next button
 * share one signal, as do the Hide button and Escape in the field. The bar paints its own rounded
 * background.
 */
#include "GVToolsSearchBar.h"

#include "GVRecessedButton.h"
#include "GVSearchField.h"
#include "GVTheme.h"
#include "Language.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace gorvina {

GVToolsSearchBar::GVToolsSearchBar(QWidget *parent) : QFrame(parent)
{
    m_field = new GVSearchField(this);
    m_field->setFixedWidth(260);
    m_field->setPlaceholderText(localized(u"Search Both Sides"_s, u"搜索两侧内容"_s));
    m_previous = GVMakeRecessedButton(localized(u"Previous"_s, u"上一处"_s), this);
    m_next = GVMakeRecessedButton(localized(u"Next"_s, u"下一处"_s), this);
    m_count = new QLabel(this);
    m_hide = GVMakeRecessedButton(localized(u"Hide"_s, u"收起"_s), this);
    m_hide->setToolTip(
        localized(u"Hide search and clear highlights (Esc)"_s, u"收起搜索并清除匹配高亮（Esc）"_s));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(m_field);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_count);
    row->addWidget(m_hide);

    // Without this filter, eventFilter() would see none of the field's key presses.
    m_field->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText(), so a query set from code does
    // not emit queryEdited.
    connect(m_field, &QLineEdit::textEdited, this, &GVToolsSearchBar::queryEdited);
    connect(m_field, &QLineEdit::returnPressed, this, &GVToolsSearchBar::nextRequested);
    connect(m_next, &QToolButton::clicked, this, &GVToolsSearchBar::nextRequested);
    connect(m_previous, &QToolButton::clicked, this, &GVToolsSearchBar::previousRequested);
    connect(m_hide, &QToolButton::clicked, this, &GVToolsSearchBar::hideRequested);
}

bool GVToolsSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in the field closes the search even where the window's shortcut does not reach it.
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true ends the event here, so the field itself does not handle Escape as well.
        Q_EMIT hideRequested();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void GVToolsSearchBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the one-pixel outline inside the widget: a width of 300 is drawn
    // from 0.5 to 299.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, GVTheme::surface().resolved(this));
    painter.setPen(GVTheme::border().resolved(this));
    painter.drawPath(path);
}

} // namespace gorvina
