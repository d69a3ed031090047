#pragma once

#include <QSize>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QWidget;

namespace gorvina {

class GVCodeTextView;
class GVToolsPanel;
class GVToolsSearchBar;

// The items of the More menu, in menu order. Compact, Numbers, Guides and Help are checkable.
struct GVToolsMoreMenu
{
    QMenu *menu = nullptr;
    QAction *compact = nullptr;
    QAction *numbers = nullptr;
    QAction *guides = nullptr;
    QAction *collapse = nullptr;
    QAction *expand = nullptr;
    QAction *swap = nullptr;
    QAction *clear = nullptr;
    QAction *help = nullptr;
};

// The widgets of the tools window, as built by GVBuildDeveloperToolsContent; the window owns them.
// The mode buttons carry their mode's index as their id in `modeGroup`.
struct GVDeveloperToolsContent
{
    QWidget *column = nullptr;
    QButtonGroup *modeGroup = nullptr;
    QToolButton *searchButton = nullptr;
    QToolButton *moreButton = nullptr;
    GVToolsMoreMenu more;
    QLabel *hint = nullptr;
    QSplitter *split = nullptr;
    GVCodeTextView *left = nullptr;
    GVCodeTextView *right = nullptr;
    QLabel *rightTitle = nullptr;
    QToolButton *copyButton = nullptr;
    QLabel *status = nullptr;
    GVToolsSearchBar *searchBar = nullptr;
};

// Fills `window` with the header, the hidden search bar, the hidden help text, the two panes and the
// status line, in the current language. Nothing is connected: what the widgets
// do is GVDeveloperTools's. The copy button's icon is left to it too, as it follows the appearance.
GVDeveloperToolsContent GVBuildDeveloperToolsContent(GVToolsPanel *window);

// Fixed header geometry, so the window looks the same in every font and tests can find controls.
inline constexpr int GVToolsHeaderHeight = 28;
inline constexpr int GVToolsNameWidth = 80;
inline constexpr int GVToolsSegmentWidth = 116;
inline constexpr QSize GVToolsCopyButtonSize{28, 24};
// Neither pane gets narrower, not even from a remembered divider position.
inline constexpr int GVToolsMinimumPaneWidth = 200;

} // namespace gorvina
