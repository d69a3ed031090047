#pragma once

#include <QWidget>

class QButtonGroup;

namespace gorvina {

// A row of select-one segments with one selected segment.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList &titles, QWidget *parent = nullptr);

    int selectedSegment() const;
    // Selects without announcing it.
    void setSelectedSegment(int segment);
    int segmentCount() const;
    void setSegmentTitle(int segment, const QString &title);

Q_SIGNALS:
    // The user picked a segment.
    void segmentActivated(int segment);

private:
    QButtonGroup *m_group;
};

} // namespace gorvina
