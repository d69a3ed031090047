#pragma once

#include "ClipCellDelegate.h"
#include "ClipItem.h"
#include "ClipRowHeights.h"
#include "PanelRootView.h"

#include <QObject>
#include <QPointer>

#include <functional>

class GVPanelStyle;
class GVPanelSurfaceView;
class QPropertyAnimation;

namespace gorvina {

class ClipboardStore;
class ClipListModel;
class KeyablePanel;
class PassiveTextView;
class QueuePanelDelegate;
struct KeyInput;

// The floating clipboard panel: opens centred on the screen under the pointer, shows one of three
// sections (History, Phrases, File Shelf) as a searchable list and hands the chosen entry to its
// delegate. Made once by the application controller; lives as long as the application.
class QueuePanel : public QObject, public ClipCellSource
{
    Q_OBJECT
public:
    enum Section { History = 0, Phrases = 1, FileShelf = 2 };
    static constexpr qint64 NoRow = -1;

    // `style` must outlive the panel; none means the shared panel style.
    explicit QueuePanel(ClipboardStore &store, GVPanelStyle *style = nullptr, QObject *parent = nullptr);
    ~QueuePanel() override;

    void setDelegate(QueuePanelDelegate *delegate) { m_delegate = delegate; }
    QueuePanelDelegate *delegate() const { return m_delegate; }
    // Whether synthetic paste keystrokes work; decides the banner. The application passes its
    // permission check; the panel asks it at every show.
    void setPasteEventsTrusted(std::function<bool()> trusted) { m_pasteEventsTrusted = std::move(trusted); }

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
    void itemsChanged();
    void updateSelectedRows();
    void updateActionButtons();
    void placeTextPreview();
    void moveSelection(int delta);
    void choose(const ClipItem *item, bool paste, bool plainText);
    void windowDidResignKey();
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
    QList<ClipItem> m_shelfItems;
    ClipRowHeights m_heights;
    std::function<bool()> m_pasteEventsTrusted;
    bool m_updatingSelection = false;
    qint64 m_lastSelectedRow = NoRow;
};

} // namespace gorvina
