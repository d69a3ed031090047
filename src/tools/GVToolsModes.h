#pragma once

#include <QHash>
#include <QPair>
#include <QString>

namespace gorvina {

enum class GVToolsMode : int {
    FormatJSON = 0,
    CompareJSON = 1,
    CompareText = 2,
};

inline constexpr int GVToolsModeCount = 3;
// Each side of the tools window processes at most this many UTF-16 code units.
inline constexpr qsizetype GVToolsInputLimit = 500'000;

// What a mode shows and how its panes behave. Texts are built in the current language.
struct GVToolsModeInfo
{
    QString segmentLabel;
    QString rightTitle;
    QString rightTitleToolTip;
    QString hint;
    bool rightFolds = false;
    bool rightEditable = false;
    bool jsonColors = false;
    bool showsCompact = false; // "Compact to One Line", "Collapse All", "Expand All"
    bool showsSwap = false;
    bool showsGuidesItem = false; // "Show Indent Guides"
    QString openedEvent;
    QString completedEvent;
    QString invalidEvent; // empty when the mode cannot fail
};

GVToolsModeInfo GVToolsModeInfoFor(GVToolsMode mode);
GVToolsMode GVToolsModeFromIndex(int index);
QString GVToolsLeftTitle();
QString GVToolsWindowTitle();

namespace GVToolsStatus {
QString idle();
QString waiting();
QString notProcessed();
QString tooLong();
QString processing();
QString formatted();
QString copied();
} // namespace GVToolsStatus

// The left and right texts last seen in each mode, so every mode keeps its own inputs.
class GVModeContents
{
public:
    void store(GVToolsMode mode, const QString &left, const QString &right);
    // Empty texts for a mode never stored.
    QPair<QString, QString> contents(GVToolsMode mode) const;

private:
    QHash<int, QPair<QString, QString>> m_contents;
};

} // namespace gorvina
