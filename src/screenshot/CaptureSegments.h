#pragma once

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

namespace gorvina {

// A row of labelled segments of which one is chosen, like a platform segmented control.
class CaptureSegments : public QWidget
{
    Q_OBJECT
public:
    explicit CaptureSegments(int count, QWidget *parent = nullptr);

    void setLabels(const QStringList &labels);
    QString label(int segment) const;
    void setSelectedSegment(int segment);
    int selectedSegment() const { return m_group.checkedId(); }
    int count() const { return static_cast<int>(m_group.buttons().size()); }

Q_SIGNALS:
    // Only when the user picks a segment.
    void chosen(int segment);

private:
    QButtonGroup m_group;
};

} // namespace gorvina
