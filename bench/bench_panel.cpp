// The clipboard panel with a 10,000-entry history: from show() to the list's first paint, and one
// keystroke in the search field to the repaint of the filtered list. Goal: both under 50 ms. The
// selection moving one row down (which re-measures the rows and lays the list out again), the
// action menu (Alt+Return) and the phrase editor (Super+Return) to their first paint are reported
// beside them.
// Each figure is measured on a fresh show (the list is rebuilt at every show) and reported as the
// median and the worst of the runs; the first, cold show is reported on its own. It runs on a real
// X server with a window manager (scripts/with-xserver gorvina-bench-panel), where showing maps the
// window and the first paint follows the server's expose; Qt's offscreen platform hands focus back
// too late between runs for the repeated shows.
#include "ClickTableView.h"
#include "ClipboardStore.h"
#include "GVAccessibilityDisplay.h"
#include "GVSearchField.h"
#include "KeyablePanel.h"
#include "PhraseEditor.h"
#include "Preferences.h"
#include "QueuePanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

constexpr int kItems = 10000;
constexpr int kRuns = 25;

QList<ClipItem> makeHistory()
{
    QList<ClipItem> items;
    items.reserve(kItems);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < kItems; ++i) {
        const qint64 kind = i % 50 == 7 ? ClipItem::Files : ClipItem::Text;
        QString text = u"Entry %1: the quick brown fox jumps over the lazy dog"_s.arg(i);
        if (i % 10 == 3)
            text += u"\nsecond line\n"_s.repeated(40);
        ClipItem item = ClipboardStore::makeItemOfKind(kind, HashString(text));
        if (kind == ClipItem::Files)
            item.setFilePaths(QStringList{u"/home/user/Documents/report-%1.pdf"_s.arg(i)});
        else
            item.setText(text);
        item.setCreatedAt(now.addSecs(-i * 97));
        items.append(item);
    }
    return items;
}

// Counts paints of a widget (or, application-wide, of every widget of one class), so a
// measurement ends when it has been drawn.
class PaintWatcher : public QObject
{
public:
    PaintWatcher() = default;
    explicit PaintWatcher(const char *className) : m_className(className) {}
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && (!m_className || watched->inherits(m_className)))
            ++paints;
        return false;
    }

private:
    const char *m_className = nullptr;
};

double waitForPaint(PaintWatcher &watcher, int before, const QElapsedTimer &timer)
{
    while (watcher.paints == before) {
        if (timer.elapsed() > 5000) {
            std::printf("no paint within 5 s\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The paint event is handed to the list after the filter saw it.
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *name, QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-40s median %7.2f ms   worst %7.2f ms   (%lld runs)\n", name, samples[samples.size() / 2],
                samples.last(), static_cast<long long>(samples.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    Preferences::setShared(std::make_unique<Preferences>(home.filePath(u"p.conf"_s)));
    Preferences::shared().setValue(QString::fromLatin1(PreferenceKey::HistoryLimit), kItems);
    GVAccessibilityDisplay::shared().setReduceMotion(true);

    ClipboardStore store(home.filePath(u"DidoZidad"_s));
    store.load();
    store.persistItems(makeHistory());
    std::printf("history entries: %lld\n", static_cast<long long>(store.items().size()));

    QueuePanel panel(store);
    panel.setPasteEventsTrusted([] { return true; });
    PaintWatcher watcher;
    panel.views().table->viewport()->installEventFilter(&watcher);
    PaintWatcher menuWatcher("QMenu");
    PaintWatcher editorWatcher("gorvina::PhraseEditor");
    application.installEventFilter(&menuWatcher);
    application.installEventFilter(&editorWatcher);

    QList<double> shows;
    QList<double> keystrokes;
    QList<double> arrows;
    QList<double> menus;
    QList<double> editors;
    double coldShow = 0;
    for (int run = 0; run <= kRuns; ++run) {
        QElapsedTimer timer;
        int before = watcher.paints;
        timer.start();
        panel.show();
        const double shown = waitForPaint(watcher, before, timer);
        if (run == 0)
            coldShow = shown;
        else
            shows.append(shown);

        before = watcher.paints;
        timer.restart();
        QTest::keyClick(panel.views().searchField, Qt::Key_D);
        keystrokes.append(waitForPaint(watcher, before, timer));
        if (panel.rows().isEmpty())
            std::printf("unexpected: nothing matched\n");

        // Keys reach the panel's key handling only while it is the active window.
        if (!QTest::qWaitForWindowActive(panel.window())) {
            std::printf("the panel did not become the active window\n");
            return 1;
        }
        before = watcher.paints;
        timer.restart();
        QTest::keyClick(panel.views().searchField, Qt::Key_Down);
        arrows.append(waitForPaint(watcher, before, timer));

        before = menuWatcher.paints;
        timer.restart();
        QTest::keyClick(panel.views().searchField, Qt::Key_Return, Qt::AltModifier);
        menus.append(waitForPaint(menuWatcher, before, timer));
        QApplication::activePopupWidget()->close();

        before = editorWatcher.paints;
        timer.restart();
        QTest::keyClick(panel.views().searchField, Qt::Key_Return, Qt::MetaModifier);
        editors.append(waitForPaint(editorWatcher, before, timer));
        if (auto *editor = qobject_cast<PhraseEditor *>(panel.sheet()))
            editor->reject();
        panel.hide();
        // The next show starts once the window system has taken the focus away, as it has long
        // done by the time a user opens the panel again; a late loss of focus would hide it.
        QElapsedTimer settle;
        settle.start();
        while (QGuiApplication::focusWindow() == panel.window()->windowHandle() && settle.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::printf("%-40s %7.2f ms\n", "first show to first paint (cold)", coldShow);
    report("show to first paint", shows);
    report("keystroke \"d\" to repaint", keystrokes);
    report("arrow down to repaint", arrows);
    report("action menu to first paint", menus);
    report("phrase editor to first paint", editors);
    return 0;
}
