#include "AppController.h"
#include "AppPaths.h"
#include "FreedMemory.h"
#include "InfoDictionary.h"
#include "MainMenu.h"
#include "Platform.h"
#include "Preferences.h"
#include "TerminationSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    gorvina::shareOneHeapAcrossThreads();
    QApplication app(argc, argv);
    // The one preferences store, at the XDG location, in place before anything reads a preference.
    gorvina::Preferences::setShared(
        std::make_unique<gorvina::Preferences>(gorvina::AppPaths::preferencesFile()));
    // Once, before anything asks the desktop: the backend follows the display Qt connected to.
    gorvina::setPlatform(gorvina::createPlatform(QGuiApplication::platformName()));
    const gorvina::InfoDictionary &info = gorvina::InfoDictionary::compiled();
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
