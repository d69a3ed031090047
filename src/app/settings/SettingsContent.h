#pragma once

#include <QList>
#include <QStringList>

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace gorvina {

class ColorWell;
class RecessedButton;
class SettingsRootView;
class SettingsStack;
class ToneLabel;

class GVSurfaceView;

// The controls of the settings window, as built by buildSettingsContent. Tool and preference
// checkboxes carry their tool action or preference index in the "tag" property.
struct SettingsControls
{
    SettingsRootView *root = nullptr;
    gorvina::GVSurfaceView *card = nullptr;
    SettingsStack *stack = nullptr;
    QComboBox *themePicker = nullptr;
    QComboBox *palettePicker = nullptr;
    ColorWell *colorWell = nullptr;
    QSlider *transparencySlider = nullptr;
    QLabel *transparencyLabel = nullptr;
    QCheckBox *blurToggle = nullptr;
    RecessedButton *resetButton = nullptr;
    std::map<int, RecessedButton *> shortcutButtons;
    // How to bind the shortcuts in the desktop's own settings, shown where no program may register them.
    ToneLabel *shortcutHelpLabel = nullptr;
    QList<QCheckBox *> toolButtons;
    QList<QCheckBox *> preferenceButtons;
    QLineEdit *historyLimitField = nullptr;
    QPushButton *applyButton = nullptr;
    ToneLabel *statusLabel = nullptr;
    // One line per thing this desktop does not allow; none where it allows everything.
    QList<ToneLabel *> desktopNotes;
};

// Fills `window` with the settings content: the root view, the card and every row in order, in
// the current language. The usage statistics switch is there only with `usageStatistics`; a section
// on this desktop ends the card when `desktopLimitations` names something it does not allow.
SettingsControls buildSettingsContent(QWidget *window, bool usageStatistics,
                                      const QStringList &desktopLimitations = {});

// Room the card needs at the window's fixed width, the window's content height follows from it.
int settingsWindowHeight(const SettingsControls &controls);

inline constexpr int SettingsWindowWidth = 560;
inline constexpr int SettingsCardInset = 20;
inline constexpr int SettingsStackInset = 18;
inline constexpr int ShortcutButtonWidth = 154;
inline constexpr int HistoryLimitFieldWidth = 90;

} // namespace gorvina
