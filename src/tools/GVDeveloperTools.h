#pragma once

#include "GVDeveloperToolsContent.h"
#include "GVTextSearch.h"
#include "GVToolsJob.h"
#include "GVToolsModes.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace gorvina {

class GVCodeTextView;
class GVToolsPanel;
class GVToolsProcessor;

// The JSON and text tools window: three modes over two code panes, processed automatically a
// quarter second after the last edit on a serial worker, with a search over both panes. Created
// once and kept: closing the window keeps each mode's texts for the next opening.
class GVDeveloperTools : public QObject
{
    Q_OBJECT
public:
    static constexpr int ProcessingDelayMs = 250;
    static constexpr auto SplitPreferenceKey = "GorvinaDeveloperSplit";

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

    // The window's widgets, for tests that drive it the way a user does.
    const GVDeveloperToolsContent &content() const { return m_content; }
    GVToolsProcessor *processor() const { return m_processor; }
    bool isProcessingScheduled() const { return m_timer.isActive(); }
    const QString &formattedOutput() const { return m_formattedOutput; }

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
    // Finds the query again in what both panes show, without opening folded blocks.
    void findMatches();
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
    void connectContent();
    GVToolsMode mode() const;
    void paneEdited(GVCodeTextView *pane);
    void showResult(const GVToolsResult &result);
    void setStatus(const QString &text);
    void placeDivider();
    void windowClosed();

    std::unique_ptr<GVToolsPanel> m_panel;
    GVToolsProcessor *m_processor = nullptr;
    GVDeveloperToolsContent m_content;
    GVSearchMatches m_matches;
    QPointer<GVCodeTextView> m_lastInput;
    QTimer m_timer;
    int m_previousMode = -1;
    GVModeContents m_modeContents;
    QString m_formattedOutput;
    bool m_dividerPlaced = false;
};

} // namespace gorvina
