/*
 * Builds a row of checkable buttons in one exclusive group, with each button's index as its group
 * id. Labels, selection and the chosen signal all go by that id, so ids must run from 0 without
 * gaps.
 */
#include "CaptureSegments.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace gorvina {

CaptureSegments::CaptureSegments(int count, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_group.setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto *segment = new QToolButton(this);
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setAutoRaise(false);
        m_group.addButton(segment, i);
        layout->addWidget(segment);
    }
    // idClicked comes from clicks only, so setSelectedSegment can update the row without sending
    // chosen back.
    connect(&m_group, &QButtonGroup::idClicked, this, &CaptureSegments::chosen);
}

void CaptureSegments::setLabels(const QStringList &labels)
{
    for (int i = 0; i < labels.size() && i < count(); ++i)
        m_group.button(i)->setText(labels.at(i));
}

QString CaptureSegments::label(int segment) const
{
    const QAbstractButton *button = m_group.button(segment);
    return button ? button->text() : QString();
}

void CaptureSegments::setSelectedSegment(int segment)
{
    // An index without a button leaves the selection as it is.
    if (QAbstractButton *button = m_group.button(segment))
        button->setChecked(true);
}

} // namespace gorvina
