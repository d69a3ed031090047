// Renders the settings window offscreen, in light and dark, for the README:
//   QT_QPA_PLATFORM=offscreen settings-screenshots <output folder>
#include "ApplicationTheme.h"
#include "GVAccessibilityDisplay.h"
#include "GVPanelStyle.h"
#include "SettingsPanel.h"
#include "ShortcutTitle.h"
#include "TemporaryHome.h"
#include "ToolAction.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// A plausible state: every tool on with its default shortcut, a longer history, statistics on.
class SampleSettings : public SettingsPanelDelegate
{
public:
    // The sample ignores each setter, so the window shows the same state in both pictures.
    bool toolIsEnabledForAction(int) const override { return true; }
    void setToolEnabled(bool, int) override {}
    QString shortcutTitleForAction(int action) const override
    {
        // The action is used directly as an index into Tools, without a range check, so it has to
        // be a valid row number.
        const ToolRow &tool = Tools[size_t(action)];
        return shortcutTitle(tool.defaultCode, tool.defaultModifiers);
    }
    bool shortcutIsUnavailableForAction(int) const override { return false; }
    void clearShortcutForAction(int) override {}
    bool recordShortcutForAction(int, std::uint32_t, std::uint32_t) override { return false; }
    bool shortcutKeyIsAvailable(std::uint32_t) const override { return true; }
    // Only preference number 1 reads as switched on; all others read as off.
    bool isPreferenceEnabled(int preference) const override { return preference == 1; }
    void togglePreference(int) override {}
    qint64 clipboardHistoryLimit() const override { return 200; }
    void setClipboardHistoryLimit(qint64) override {}
    void settingsPanelDidClose(SettingsPanel &) override {}
};

// Draws the panel in one theme and writes the picture to the path. The same panel is passed in for
// both themes, so the second call restyles a window that is already open.
void render(SettingsPanel &settings, qint64 theme, const QString &path)
{
    // The theme is stored first because the next call applies the saved one.
    storeAppearanceTheme(theme);
    applySavedApplicationTheme();
    settings.show();
    // One round of the event loop handles the pending show, layout and style events before the
    // window is grabbed.
    QCoreApplication::processEvents();
    settings.window()->grab().toImage().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Without an argument the pictures go to the current folder.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QLocale::setDefault(QLocale(u"en_US"_s));
    TemporaryHome home(TemporaryHome::SharedPreferences);
    // The shared display and style settings are made before the panel is built, so it is created
    // with them in place.
    GVAccessibilityDisplay::shared().setReduceTransparency(true);
    GVPanelStyle::sharedStyle().setPalette(GVPanelStyle::MistBlue);
    GVPanelStyle::sharedStyle().setTransparency(15);

    InfoDictionary info;
    info.analyticsAppKey = u"sample"_s;
    // Declared before the panel, so the delegate is destroyed after it.
    SampleSettings sample;
    SettingsPanel settings(nullptr, info);
    settings.setDelegate(&sample);
    render(settings, ThemeLight, output + u"/settings-light.png"_s);
    render(settings, ThemeDark, output + u"/settings-dark.png"_s);
    return 0;
}
