// Renders the JSON and text tools window offscreen, in light and dark, for the README:
//   QT_QPA_PLATFORM=offscreen tools-screenshots <output folder>
// One picture shows a formatted result with folded blocks and a search, the other a text comparison.
#include "GVAppearance.h"
#include "GVCodeTextView.h"
#include "GVControlStyle.h"
#include "GVDeveloperTools.h"
#include "GVSearchField.h"
#include "GVToolsPanel.h"
#include "GVToolsSearchBar.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

// One unbroken line, so the picture shows what formatting adds. The nested objects give the result
// several blocks to fold, and "Gorvina" occurs once, as the value of "name".
const QString kJSON =
    uR"({"name":"Gorvina","version":"1.0.0","features":["clipboard history","JSON tools","screenshots"],)"
    uR"("window":{"width":1120,"height":760,"resizable":true},"shortcuts":{"clipboard":"Ctrl+Alt+C",)"
    uR"("screenshot":"Super+Ctrl+A","tools":"Super+Ctrl+J"},"limits":{"history":200,"input":500000},"beta":false,"notes":null})"_s;

// Against kRightText this yields each kind of difference: the test suite line is reworded, the
// mirror line exists only here and the signing line only on the right.
const QString kLeftText =
    u"Release checklist\n- update the changelog\n- run the test suite\n- build the packages\n"
    u"- tag the release\n- upload to the mirror\n- announce on the forum\n"_s;
const QString kRightText =
    u"Release checklist\n- update the changelog\n- run the full test suite\n- build the packages\n"
    u"- sign the packages\n- tag the release\n- announce on the forum\n"_s;

void waitForResult(GVDeveloperTools &tools)
{
    // The spy is attached after process() has been called, so this relies on the result arriving
    // through the event loop that wait() runs, for at most 10 seconds.
    QSignalSpy shown(&tools, &GVDeveloperTools::resultShown);
    shown.wait(10000);
}

void render(GVDeveloperTools &tools, const QString &output, const QString &suffix)
{
    tools.showMode(0);
    tools.content().left->setContent(kJSON);
    tools.process();
    waitForResult(tools);
    tools.focusSearch();
    tools.content().searchBar->field()->setText(u"Gorvina"_s);
    tools.updateSearch();
    // The keys are the lines that open a foldable block. Indexing at(1) needs at least two of
    // them, which the objects nested in kJSON provide.
    const QList<qsizetype> blocks = tools.content().right->foldRanges().keys();
    tools.content().right->toggleFoldAtLine(blocks.at(1));
    tools.content().right->toggleFoldAtLine(blocks.last());
    tools.nextMatch();
    tools.window()->grab().save(output + u"/tools-format-"_s + suffix + u".png"_s);
    tools.closeSearch();

    tools.showMode(2);
    // Both panes are inputs in this mode, whereas in mode 0 the right one receives the result.
    tools.content().left->setContent(kLeftText);
    tools.content().right->setContent(kRightText);
    tools.process();
    waitForResult(tools);
    tools.window()->grab().save(output + u"/tools-compare-"_s + suffix + u".png"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    GVInstallControlStyle();
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QLocale::setDefault(QLocale(u"en_US"_s));
    // Declared before the tools window, so it is destroyed after it.
    TemporaryHome home(TemporaryHome::SharedPreferences);

    GVDeveloperTools tools;
    GVSetApplicationAppearance(GVAppearance::Light);
    tools.applyAppearance();
    render(tools, output, u"light"_s);
    // The same window is drawn a second time, so it has to take on the new appearance before
    // render() grabs it.
    GVSetApplicationAppearance(GVAppearance::Dark);
    tools.applyAppearance();
    render(tools, output, u"dark"_s);
    return 0;
}
