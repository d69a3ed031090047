#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace gorvina {

// The settings card's vertical stack: views one under the other, leading-aligned, 12 points apart
// unless a view asks for its own space after it.
class SettingsStack : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Spacing = 12;
    static constexpr int ControlWidth = 220;
    static constexpr int RowSpacing = 8;

    explicit SettingsStack(QWidget *parent = nullptr);

    // A view at its own width, at the leading edge.
    void addView(QWidget *view);
    // A view as wide as the stack.
    void addFullWidthView(QWidget *view);
    // Space after the view added last, instead of the usual spacing.
    void setCustomSpacingAfterLastView(int spacing);

    // A row as wide as the stack: the title at the leading edge and the control, 220 points wide,
    // at the trailing edge.
    QWidget *addRowWithTitle(const QString &title, QWidget *control);
    // An empty row as wide as the stack, for the caller to fill; views 8 points apart.
    QHBoxLayout *addRow();

private:
    void addGap();

    QVBoxLayout *m_layout = nullptr;
    int m_nextSpacing = -1;
};

} // namespace gorvina
