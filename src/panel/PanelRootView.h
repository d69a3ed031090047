#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMimeData;
class QPushButton;

namespace gorvina {

class AccessibilityBanner;
class GVSearchField;
class HistorySaveNotice;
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
    HistorySaveNotice *saveNotice = nullptr;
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
    // Files dragged in from other programs go to this handler, which says whether it took them.
    void setFileDropHandler(std::function<bool(const QMimeData &)> handler)
    {
        m_fileDropHandler = std::move(handler);
    }
    // Whether a drag can be dropped here: file URLs from outside this window that may be copied.
    bool acceptsDrag(const QMimeData *data, Qt::DropActions possible, const QObject *source) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildViews();

    PanelViews m_views;
    std::function<bool(const QMimeData &)> m_fileDropHandler;
};

// Shows an action that has a key on one of the panel's buttons: the action as the title, the key
// before it in the tooltip ("Super+Return Save Phrase"). Four equal buttons share the panel's width,
// too little for a title that also names the key.
void showKeyedAction(QPushButton *button, const QString &action, const QString &key);

} // namespace gorvina
