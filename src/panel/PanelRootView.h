#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class GVSearchField;

namespace gorvina {

class AccessibilityBanner;
class ClickTableView;
class SegmentedControl;

// Every control of the clipboard panel.
struct PanelViews
{
    QLabel *brandIcon = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *countLabel = nullptr;
    SegmentedControl *sections = nullptr;
    QPushButton *toolsButton = nullptr;
    QLabel *shortcutLabel = nullptr;
    QPushButton *addPhraseButton = nullptr;
    QPushButton *actionsButton = nullptr;
    QPushButton *closeShelfButton = nullptr;
    QWidget *itemActions = nullptr;
    QPushButton *pasteButton = nullptr;
    QPushButton *plainPasteButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *secondaryButton = nullptr;
    GVSearchField *searchField = nullptr;
    AccessibilityBanner *banner = nullptr;
    ClickTableView *table = nullptr;
    QLabel *emptyLabel = nullptr;
    QLabel *footer = nullptr;
};

// The panel's content: builds the controls and places them by the panel layout on every resize
// and whenever a control's visibility or text changes its room.
class PanelRootView : public QWidget
{
    Q_OBJECT
public:
    explicit PanelRootView(QWidget *parent = nullptr);

    const PanelViews &views() const { return m_views; }
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildViews();

    PanelViews m_views;
};

} // namespace gorvina
