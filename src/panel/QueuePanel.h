#pragma once

#include "ClipCellDelegate.h"
#include "ClipItem.h"
#include "ClipRowHeights.h"
#include "PanelListState.h"
#include "PanelRootView.h"
#include "StagedFiles.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMenu;
class QMimeData;
class QPropertyAnimation;

namespace gorvina {

class ClipboardStore;
class GVPanelStyle;
class GVPanelSurfaceView;
class ClipListModel;
class FullContentViewer;
class KeyablePanel;
class PassiveTextView;
class QueuePanelDelegate;
struct KeyInput;
struct PanelCommand;
struct PanelKeyContext;

// The floating clipboard panel: opens centred on the screen under the pointer, shows one of three
// sections (History, Phrases, File Shelf) as a searchable list and hands the chosen entry to its
// delegate. Made once by the application controller; lives as long as the application.
//
// The section, the search, the rows and the selection live in a PanelListState; the section
// control, the search field and the table show it. Keys become commands through the panel's key
// map. The item actions, the sheets and the File Shelf are defined in files of their own.
class QueuePanel : public QObject, public ClipCellSource
{
    Q_OBJECT
public:
    enum Section {
        History = int(PanelSection::History),
        Phrases = int(PanelSection::Phrases),
        FileShelf = int(PanelSection::FileShelf)
    };
    static constexpr qint64 NoRow = -1;

    // `style` must outlive the panel; none means the shared panel style.
    explicit QueuePanel(ClipboardStore &store, GVPanelStyle *style = nullptr, QObject *parent = nullptr);
    ~QueuePanel() override;

    void setDelegate(QueuePanelDelegate *delegate) { m_delegate = delegate; }
    QueuePanelDelegate *delegate() const { return m_delegate; }
    // Whether synthetic paste keystrokes work; decides the banner. The application passes its
    // permission check; the panel asks it at every show.
    void setPasteEventsTrusted(std::function<bool()> trusted) { m_pasteEventsTrusted = std::move(trusted); }
    // The refused-action sound; tests count it.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    // Whether the primary mouse button is down anywhere on the screen; tests stand in for it.
    void setPrimaryButtonHeld(std::function<bool()> held) { m_primaryButtonHeld = std::move(held); }

    void show();
    void hide();
    bool isVisible() const;
    void setShortcutTitle(const QString &title);
    void refreshShortcutTitle();
    void refreshBanner();
    // Applies the selected section's controls, clears the search and reloads. `byUser` is true
    // for a change the user made.
    void changeSection(bool byUser);
    void selectSection(int section);
    // Reloads the list from the section's items and the search; with `keep`, the selected entry
    // (or failing that its row index) stays selected.
    void reloadKeepingSelection(bool keep);
    // Places the panel on the screen under the pointer.
    void placeOnMouseScreen();

    int selectedSection() const;
    bool showingShelf() const override;
    QList<ClipItem> sectionItems() const;
    QList<ClipItem> filteredItems() const;
    const QList<ClipItem> &rows() const;
    const ClipItem *itemForRow(qint64 row) const;
    int selectedRow() const;
    QString expandedTextForItem(const ClipItem &item) const override;
    double rowHeight(int row) override;
    bool isSelectedRow(int row) const override;
    // Hands a key press to the panel; true when the panel used it.
    bool handleKey(const KeyInput &key);
    void moveSelection(int delta);

    // Item actions. Choosing hands the item to the delegate, which restores it and hides the panel.
    void pasteRow(qint64 row);
    void pasteItem(const ClipItem *item);
    void pasteSelection();
    void copySelection();
    void pastePlainSelection();
    // A file entry goes to the shelf, a text to the phrase editor.
    void saveSelection();
    // The double click, which pastes only on the shelf.
    void pasteClickedRow(int row);
    void closeShelf();
    // Pops the selected entry's action menu up under the Actions (shelf) or More button.
    void showActions();
    // A shelf entry leaves the shelf; anything else goes to the delegate to be deleted.
    void deleteItem(const ClipItem *item);
    // A new menu of the actions for `item`, owned by `parent`.
    QMenu *actionMenuForItem(const ClipItem &item, QWidget *parent);
    void popUpActionMenu(const ClipItem &item, const QPoint &globalPosition);
    // Pastes the item's text cleaned by `mode` as plain text; beeps when nothing is left.
    void cleanAndPaste(const ClipItem &item, int mode);
    void inspect(const ClipItem &item);

    // Phrases and the File Shelf.
    void newPhrase();
    void editPhrase(const std::optional<ClipItem> &item);
    void stageItem(const ClipItem &item);
    bool stagePaths(const QStringList &paths);
    bool acceptFileDrop(const QMimeData &data);
    const QList<ClipItem> &shelfItems() const { return m_shelf.items(); }
    // What dragging a row out carries: the shelf entry's file, while it exists; else nothing.
    QMimeData *pasteboardWriterForRow(int row) const;
    void draggingSessionEnded(Qt::DropAction action);
    // The phrase editor or its alert while one shows over the panel. Hiding the panel hides its
    // sheet too; showing the panel again brings the sheet back unchanged.
    QWidget *sheet() const;
    FullContentViewer *fullContentViewer() const { return m_viewer.get(); }

    KeyablePanel *window() const { return m_panel; }
    GVPanelSurfaceView *surface() const { return m_surface; }
    const PanelViews &views() const { return m_root->views(); }
    QPropertyAnimation *openingAnimation() const { return m_fade; }
    // The text of the expanded row, made the first time a text row expands.
    PassiveTextView *textPreview() const { return m_textPreview; }

    // Section texts, in the current language.
    static QString placeholderForSection(int section);
    static QString emptyTextForSection(int section);
    static QString footerHintForSection(int section);
    static QString noMatchText();

Q_SIGNALS:
    // A feature was used, by the names of the usage statistics ("file_shelf_added", ...).
    void featureUsed(const QString &feature);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    QList<ClipItem> itemsOfSection(PanelSection section) const;
    void itemsChanged();
    // The notice line follows the store's save problem.
    void showHistorySaveProblem();
    // Empties the search field and the search it shows.
    void clearSearch();
    // The views follow the list state.
    void showRows();
    void showSelection(int row);
    void showQuery(const QString &query);
    void tableSelectionChanged();
    PanelKeyContext keyContext() const;
    int rowsPerPage() const;
    void runCommand(const PanelCommand &command);
    void updateSelectedRows();
    void updateActionButtons();
    void placeTextPreview();
    void choose(const ClipItem *item, bool paste, bool plainText);
    void savePhrase(const std::optional<ClipItem> &item, const QString &title, const QString &text);
    void showSaveFailure(const QString &reason);
    void showSheet(QDialog *sheet);
    QWidget *actionMenuAnchor() const;
    void windowDidResignKey();
    void hideAfterLosingFocus();
    void openDeveloperTools();
    void openAccessibility();

    QueuePanelDelegate *m_delegate = nullptr;
    ClipboardStore &m_store;
    GVPanelStyle *m_style;
    KeyablePanel *m_panel = nullptr;
    GVPanelSurfaceView *m_surface = nullptr;
    PanelRootView *m_root = nullptr;
    ClipListModel *m_model = nullptr;
    ClipCellDelegate *m_cellDelegate = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    PassiveTextView *m_textPreview = nullptr;
    StagedFiles m_shelf;
    QPointer<QWidget> m_sheet;
    QPoint m_sheetOffset;
    std::unique_ptr<FullContentViewer> m_viewer;
    ClipRowHeights m_heights;
    PanelListState m_state{[this](PanelSection section) { return itemsOfSection(section); }};
    std::function<bool()> m_pasteEventsTrusted;
    std::function<void()> m_beep;
    std::function<bool()> m_primaryButtonHeld;
    bool m_waitedForButtonRelease = false;
    bool m_updatingSelection = false;
    qint64 m_lastSelectedRow = NoRow;
};

} // namespace gorvina
