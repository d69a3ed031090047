#pragma once

#include "GVTextSearch.h"
#include "GVToolsJob.h"
#include "GVToolsModes.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>

#include <memory>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace gorvina {

class GVCodeTextView;
class GVToolsPanel;
class GVToolsProcessor;
class GVToolsSearchBar;

// The JSON and text tools window: three modes over two code panes, processed automatically a
// quarter second after the last edit on a serial worker, with a search over both panes. Created
// once and kept: closing the window keeps each mode's texts for the next opening.
class GVDeveloperTools : public QObject
{
    Q_OBJECT
public:
    static constexpr int ProcessingDelayMs = 250;
    static constexpr auto SplitPreferenceKey = "GorvinaDeveloperSplit";
    // Fixed header geometry, so the window looks the same in every font and tests can find controls.
    static constexpr int HeaderHeight = 28;
    static constexpr int NameWidth = 80;
    static constexpr int SegmentWidth = 116;
    static constexpr QSize CopyButtonSize{28, 24};

    enum class MoreItem { Compact, Numbers, Guides, Collapse, Expand, Swap, Clear, Help };

    explicit GVDeveloperTools(QObject *parent = nullptr);
    ~GVDeveloperTools() override;

    // Opens the window in a mode (0 Format JSON, 1 Compare JSON, 2 Compare Text) with the left
    // pane focused.
    void showMode(int mode);
    void showCurrentMode();
    // Closes the window and drops any run in progress; texts stay.
    void close();
    GVToolsPanel *window() const { return m_panel.get(); }
    // The pane a clipboard entry chosen now would be typed into: the focused left pane, or the
    // focused right pane while it is editable; none when the window is not active.
    GVCodeTextView *focusedInput() const;

    GVToolsMode mode() const;
    GVCodeTextView *left() const { return m_left; }
    GVCodeTextView *right() const { return m_right; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *rightTitle() const { return m_rightTitle; }
    QLabel *hintLabel() const { return m_hint; }
    QAction *moreItem(MoreItem item) const;
    QMenu *moreMenu() const { return m_moreMenu; }
    QToolButton *copyButton() const { return m_copyButton; }
    QSplitter *split() const { return m_split; }
    GVToolsSearchBar *searchBar() const { return m_searchBar; }
    const GVSearchMatches &searchMatches() const { return m_matches; }
    GVToolsProcessor *processor() const { return m_processor; }
    bool isProcessingScheduled() const { return m_timer.isActive(); }
    const QString &formattedOutput() const { return m_formattedOutput; }
    // Lets the user pick a mode as if a segment were clicked.
    QAbstractButton *modeButton(int mode) const;

    void changeMode(int mode, bool byUser);
    void scheduleProcessing();
    void invalidate();
    void process();
    void displayOptions();
    void collapse();
    void expand();
    void swap();
    void clear();
    void copyResult();
    void showMore();
    void toggleCompact();
    void toggleNumbers();
    void toggleGuides();
    void toggleHelp();

    void focusSearch();
    void closeSearch();
    void updateSearch();
    void jumpMatch(int step);
    void nextMatch();
    void previousMatch();

    // Applies the light or dark palette the window is shown in.
    void applyAppearance();

Q_SIGNALS:
    // A run's result reached the window (success or error).
    void resultShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildPane(const QString &title, GVCodeTextView *view, QLabel **titleLabel, bool withCopyButton);
    void buildMoreMenu(QToolButton *moreButton);
    QAction *addMoreItem(const QString &title, void (GVDeveloperTools::*action)());
    void paneEdited(GVCodeTextView *pane);
    void showResult(const GVToolsResult &result);
    void setStatus(const QString &text);
    void placeSearchBar();
    void placeDivider();
    void windowClosed();

    std::unique_ptr<GVToolsPanel> m_panel;
    GVToolsProcessor *m_processor = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    GVCodeTextView *m_left = nullptr;
    GVCodeTextView *m_right = nullptr;
    QLabel *m_rightTitle = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_column = nullptr;
    QSplitter *m_split = nullptr;
    QToolButton *m_copyButton = nullptr;
    QToolButton *m_moreButton = nullptr;
    QMenu *m_moreMenu = nullptr;
    QList<QAction *> m_moreItems;
    GVToolsSearchBar *m_searchBar = nullptr;
    GVSearchMatches m_matches;
    QPointer<GVCodeTextView> m_lastInput;
    QTimer m_timer;
    int m_previousMode = -1;
    GVModeContents m_modeContents;
    QString m_formattedOutput;
    bool m_dividerPlaced = false;
};

} // namespace gorvina
