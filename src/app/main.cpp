#include "AppController.h"
#include "AppPaths.h"
#include "ClipboardStore.h"
#include "CommandLine.h"
#include "CommandLineUsage.h"
#include "DisplayChoice.h"
#include "FreedMemory.h"
#include "InfoDictionary.h"
#include "MainMenu.h"
#include "Platform.h"
#include "Preferences.h"
#include "TerminalClient.h"
#include "TerminalCommand.h"
#include "TerminationSignals.h"
#include "ToolAction.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    gorvina::shareOneHeapAcrossThreads();
    using Outcome = gorvina::CommandLine::Outcome;
    const gorvina::InfoDictionary &info = gorvina::InfoDictionary::compiled();
    const QStringList arguments = argumentsOf(argc, argv);
    // A terminal command talks to the running copy or reads the history files: no display, no
    // application object, so a script's call costs little more than the exchange.
    if (gorvina::TerminalCommand::isNamedBy(arguments.mid(1)))
        return gorvina::TerminalClient(
                   gorvina::ClipboardStore::supportDirectoryIn(
                       gorvina::AppPaths::applicationSupportDirectory()),
                   info.effectiveIdentifier() + u".show."_s,
                   [] {
                       const gorvina::Preferences settings(gorvina::AppPaths::preferencesFile());
                       return !settings.boolValue(QString::fromLatin1(
                           gorvina::Tools[static_cast<size_t>(gorvina::ScreenshotTool)].disabledKey));
                   })
            .run(arguments.mid(1));
    // --help and --version need no display, so they are answered before Qt opens one.
    const gorvina::CommandLine asGiven = gorvina::CommandLine::parse(arguments);
    if (asGiven.outcome == Outcome::ShowUsage || asGiven.outcome == Outcome::ShowVersion)
        return gorvina::answerOnTerminal(asGiven, info);
    gorvina::DisplayChoice display(argc, argv);
    QApplication app(display.argc(), display.argv());
    // Qt has taken its own options out now: whatever is left and not ours is refused.
    const gorvina::CommandLine commandLine = gorvina::CommandLine::parse(QCoreApplication::arguments());
    if (commandLine.outcome == Outcome::Refuse)
        return gorvina::answerOnTerminal(commandLine, info);
    // The one preferences store, at the XDG location, in place before anything reads a preference.
    gorvina::Preferences::setShared(
        std::make_unique<gorvina::Preferences>(gorvina::AppPaths::preferencesFile()));
    // Once, before anything asks the desktop: the backend follows the display Qt connected to.
    gorvina::setPlatform(gorvina::createPlatform(QGuiApplication::platformName()));
    QApplication::setApplicationName(info.name);
    QApplication::setApplicationVersion(info.shortVersion);
    QApplication::setDesktopFileName(info.effectiveIdentifier());
    // An accessory program: closing its last window never ends it; only Quit does.
    QApplication::setQuitOnLastWindowClosed(false);
    gorvina::GorvinaInstallMainMenu();

    gorvina::TerminationSignals termination;
    QObject::connect(&termination, &gorvina::TerminationSignals::terminationRequested, &app,
                     &QCoreApplication::quit);

    gorvina::AppController controller;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     &gorvina::AppController::applicationWillTerminate);
    if (!controller.applicationDidFinishLaunching(QCoreApplication::arguments()))
        return controller.launchExitCode();
    return QApplication::exec();
}
