/*
 * Puts the gap in front of each added view rather than behind it, so the previous view decides the
 * distance and nothing trails the last one.
 */
#include "SettingsStack.h"

#include <QBoxLayout>
#include <QLabel>

namespace gorvina {

SettingsStack::SettingsStack(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The gaps are explicit spacer items, so a custom gap is exactly what it says.
    m_layout->setSpacing(0);
}

void SettingsStack::addGap()
{
    // The initial -1 means no spacer above the first view; 0 is a real request and makes two views
    // touch.
    if (m_nextSpacing >= 0)
        m_layout->addSpacing(m_nextSpacing);
    m_nextSpacing = Spacing;
}

void SettingsStack::addView(QWidget *view)
{
    addGap();
    m_layout->addWidget(view, 0, Qt::AlignLeft);
}

void SettingsStack::addFullWidthView(QWidget *view)
{
    addGap();
    m_layout->addWidget(view);
}

void SettingsStack::setCustomSpacingAfterLastView(int spacing)
{
    // Lasts for one gap: the next added view uses it up and addGap goes back to Spacing.
    m_nextSpacing = spacing;
}

QHBoxLayout *SettingsStack::addRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(RowSpacing);
    addFullWidthView(row);
    return layout;
}

QWidget *SettingsStack::addRowWithTitle(const QString &title, QWidget *control)
{
    QHBoxLayout *row = addRow();
    row->addWidget(new QLabel(title));
    row->addStretch(1);
    control->setFixedWidth(ControlWidth);
    row->addWidget(control);
    // The layout's parent widget is the row created in addRow.
    return row->parentWidget();
}

} // namespace gorvina
