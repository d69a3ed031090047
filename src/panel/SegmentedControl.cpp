/*
 * Shows a row of text buttons of which one is checked, and reports the user's clicks by index. The
 * button group holds the state: each button's id is its position in the title list, and the other
 * methods find buttons by that id.
 */
#include "SegmentedControl.h"

#include "PanelFonts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace gorvina {

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(titles[i]);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(panelFont(12, QFont::Medium));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_group->addButton(button, int(i));
        layout->addWidget(button);
    }
    m_group->setExclusive(true);
    setSelectedSegment(0);
    // idClicked comes from clicks, not from setChecked(), so setSelectedSegment() moves the
    // selection without emitting segmentActivated.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentActivated);
}

int SegmentedControl::selectedSegment() const
{
    // Gives -1 when nothing is checked, as with an empty title list.
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    // The group returns null for an unknown id, so a segment out of range leaves the selection as
    // it is.
    if (QAbstractButton *button = m_group->button(segment))
        button->setChecked(true);
}

int SegmentedControl::segmentCount() const
{
    return int(m_group->buttons().size());
}

void SegmentedControl::setSegmentTitle(int segment, const QString &title)
{
    if (QAbstractButton *button = m_group->button(segment))
        button->setText(title);
}

} // namespace gorvina
