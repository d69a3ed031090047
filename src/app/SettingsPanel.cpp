/*
 * Moves values both ways between the settings controls and their owners: user actions go out to
 * the delegate, the panel style or the stored theme, and the refresh methods read the current
 * values back. Shortcut recording is a small state machine held in m_recordingAction, where 0
 * means idle. recordClicked starts it, the key monitor feeds handleRecordingKey, and
 * endRecordingWithError returns it to idle. A hot key that is already registered arrives through
 * handleRegisteredShortcut instead. The delegate may be null, so calls through it are guarded and
 * the controls then show empty, unchecked or default values.
 */
#include "SettingsPanel.h"

#include "ActivationPolicy.h"
#include "ApplicationTheme.h"
#include "ClipboardLimits.h"
#include "DesktopReport.h"
#include "GVPanelStyle.h"
#include "KeyInput.h"
#include "Language.h"
#include "Platform.h"
#include "SystemBeep.h"
#include "WindowPlacementService.h"
#include "settings/ColorWell.h"
#include "settings/RecessedButton.h"
#include "settings/RecordingKeyMonitor.h"
#include "settings/SettingsRootView.h"
#include "settings/SettingsWindow.h"
#include "settings/ToneLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QString inUseMessage()
{
    return localized(u"This shortcut is already in use."_s, u"这个快捷键已被占用。"_s);
}

QString unusableKeyMessage()
{
    return localized(u"This key cannot be used in a shortcut."_s, u"这个按键不能用于快捷键。"_s);
}

bool isDeleteKey(std::uint16_t keyCode)
{
    // The key marked Delete on a PC keyboard deletes forward; it clears as the Backspace key does.
    return keyCode == VirtualKey::Delete || keyCode == VirtualKey::ForwardDelete;
}

} // namespace

SettingsPanel::SettingsPanel(GVPanelStyle *panelStyle, const InfoDictionary &info, QObject *parent)
    : QObject(parent), m_panelStyle(panelStyle ? panelStyle : &GVPanelStyle::sharedStyle()),
      m_beep(&systemBeep)
{
    m_window = new SettingsWindow;
    m_window->setWindowTitle(localized(u"Gorvina Settings"_s, u"Gorvina 设置"_s));
    connect(m_window, &SettingsWindow::didResignKey, this, &SettingsPanel::windowDidResignKey);
    connect(m_window, &SettingsWindow::willClose, this, &SettingsPanel::windowWillClose);

    m_controls = buildSettingsContent(m_window, usageStatisticsConfigured(info),
                                      DesktopReport::limitations(platform().abilities()));
    // Polishing applies the widget style first, so the fixed height is worked out from controls
    // that already have their final fonts and metrics.
    m_window->ensurePolished();
    m_window->setFixedSize(SettingsWindowWidth, settingsWindowHeight(m_controls));
    connectControls();

    connect(m_panelStyle, &GVPanelStyle::panelStyleDidChange, this, &SettingsPanel::refreshPanelStyle);
    refreshPanelStyle();

    // The monitor gets a predicate instead of being switched on and off, so changing
    // m_recordingAction is all it takes to start or stop recording.
    m_keyMonitor = new RecordingKeyMonitor(
        m_window, [this] { return m_recordingAction != 0; },
        [this](const KeyInput &key) { handleRecordingKey(key); }, this);
}

SettingsPanel::~SettingsPanel()
{
    // The monitor was built with a pointer to the window, so it goes first, while the window still
    // exists. The window was created without a parent, so it has to be deleted by hand.
    delete m_keyMonitor;
    delete m_window;
}

bool SettingsPanel::usageStatisticsConfigured(const InfoDictionary &info)
{
    // The second pair counts only when complete: with analyticsAppKey empty and rumAppId set but
    // rumConfigAddress empty, the result is false.
    return !info.analyticsAppKey.isEmpty() || (!info.rumAppId.isEmpty() && !info.rumConfigAddress.isEmpty());
}

QWidget *SettingsPanel::window() const
{
    return m_window;
}

void SettingsPanel::connectControls()
{
    // QComboBox::activated and QCheckBox::clicked fire for user actions only, not when a refresh
    // sets the control. QSlider::valueChanged fires for both, so code that moves the slider must
    // block its signals.
    const SettingsControls &c = m_controls;
    c.root->appearanceChanged = [this] { refreshPanelStyle(); };
    connect(c.themePicker, &QComboBox::activated, this, &SettingsPanel::changeTheme);
    connect(c.palettePicker, &QComboBox::activated, this, &SettingsPanel::changePanelPalette);
    connect(c.colorWell, &ColorWell::colorChosen, this, &SettingsPanel::changePanelColor);
    connect(c.transparencySlider, &QSlider::valueChanged, this, &SettingsPanel::changePanelTransparency);
    connect(c.blurToggle, &QCheckBox::clicked, this, &SettingsPanel::changePanelBlur);
    connect(c.resetButton, &QPushButton::clicked, this, &SettingsPanel::resetPanelStyle);
    for (QCheckBox *toggle : c.toolButtons) {
        // The tag is read once, here; changing the property later would not change the action this
        // switch reports.
        const int action = toggle->property("tag").toInt();
        connect(toggle, &QCheckBox::clicked, this, [this, action](bool on) { toolClicked(action, on); });
    }
    // A structured binding cannot be captured by plain name before C++20, hence the copy made in
    // the capture list.
    for (const auto &[action, button] : c.shortcutButtons)
        connect(button, &QPushButton::clicked, this, [this, action = action] { recordClicked(action); });
    connect(c.historyLimitField, &QLineEdit::returnPressed, this, &SettingsPanel::changeHistoryLimit);
    connect(c.applyButton, &QPushButton::clicked, this, &SettingsPanel::changeHistoryLimit);
    for (QCheckBox *toggle : c.preferenceButtons) {
        const int preference = toggle->property("tag").toInt();
        connect(toggle, &QCheckBox::clicked, this, [this, preference] { preferenceClicked(preference); });
    }
}

void SettingsPanel::show()
{
    // Everything is read again on each opening, because the values may have changed while the
    // window was hidden. A recording left over from earlier is dropped as well.
    refreshPanelStyle();
    endRecordingWithError();
    refreshPreferences();
    refreshTools();
    {
        const QSignalBlocker blocker(m_controls.themePicker);
        m_controls.themePicker->setCurrentIndex(int(storedAppearanceTheme()));
    }
    setApplicationActivationPolicy(ActivationPolicy::Regular);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt returns null when the pointer lies on no screen. Without a primary screen either,
    // the window keeps its position.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Aligns the two centres. On an available area of 1920 by 1040 at the origin the centre is
    // (959, 519); a 600 by 400 window has its own at (299, 199), so it moves to (660, 320).
    if (screen)
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // A shown window is not handed the focus again there: mapped anew, it takes it.
    if (platform().windowPlacement().focusNeedsNewMapping() && m_window->isVisible() &&
        !m_window->isActiveWindow())
        m_window->hide();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsPanel::refreshPanelStyle()
{
    const SettingsControls &c = m_controls;
    // Without the slider's blocker, setValue would call changePanelTransparency and write the
    // rounded value back: a stored 33.4 would become 33 merely by being displayed.
    const QSignalBlocker paletteBlocker(c.palettePicker);
    const QSignalBlocker sliderBlocker(c.transparencySlider);
    const QSignalBlocker blurBlocker(c.blurToggle);
    c.palettePicker->setCurrentIndex(int(m_panelStyle->palette()));
    // The colour depends on the window's effective appearance, so this must run again whenever the
    // appearance or theme changes. changePanelColor stores under that same appearance.
    c.colorWell->setColor(m_panelStyle->colorForAppearance(GVEffectiveAppearance(m_window)));
    const double transparency = m_panelStyle->transparency();
    c.transparencySlider->setValue(qRound(transparency));
    c.transparencyLabel->setText(QString::asprintf("%.0f%%", transparency));
    c.blurToggle->setChecked(m_panelStyle->blur());
    // Blur shows only through a translucent panel.
    c.blurToggle->setEnabled(transparency > 0);
}

void SettingsPanel::refreshTools()
{
    showHistoryLimit();
    for (QCheckBox *toggle : m_controls.toolButtons) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_delegate && m_delegate->toolIsEnabledForAction(toggle->property("tag").toInt()));
    }
    refreshShortcuts();
}

void SettingsPanel::refreshShortcuts()
{
    for (const auto &[action, button] : m_controls.shortcutButtons) {
        QString title = m_delegate ? m_delegate->shortcutTitleForAction(action) : QString();
        // Recording takes precedence over the unavailable mark, so the button being recorded shows
        // only the prompt.
        if (action == m_recordingAction)
            title = localized(u"Press Shortcut"_s, u"请按下快捷键"_s);
        else if (m_delegate && m_delegate->shortcutIsUnavailableForAction(action))
            title += localized(u" (Unavailable)"_s, u"（不可用）"_s);
        button->setText(title);
    }
    const QString help = m_delegate ? m_delegate->shortcutBindingHelp() : QString();
    m_controls.shortcutHelpLabel->setText(help);
    m_controls.shortcutHelpLabel->setVisible(!help.isEmpty());
}

void SettingsPanel::refreshPreferences()
{
    for (QCheckBox *toggle : m_controls.preferenceButtons) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_delegate && m_delegate->isPreferenceEnabled(toggle->property("tag").toInt()));
    }
}

void SettingsPanel::showHistoryLimit()
{
    // A limit of 0 stands for "not set" and is shown as the default. The number is formatted with
    // the user's locale, perhaps with group separators, and changeHistoryLimit parses it with the
    // same locale.
    const qint64 limit = m_delegate ? m_delegate->clipboardHistoryLimit() : 0;
    m_controls.historyLimitField->setText(
        QLocale().toString(limit == 0 ? ClipboardLimits::DefaultHistoryLimit : limit));
}

void SettingsPanel::setStatus(const QString &text, bool error)
{
    m_controls.statusLabel->setTone(error ? ToneLabel::Tone::Error : ToneLabel::Tone::Secondary);
    m_controls.statusLabel->setText(text);
}

// A registered combination can arrive as a hot key instead of a key press in the window, so
// recording has to be settled here too. Pressing the shortcut the action already has ends
// recording without an error; one belonging to another action is reported as in use. When idle or
// when the window is inactive, the press is left to its tool.
bool SettingsPanel::handleRegisteredShortcut(int action)
{
    if (m_recordingAction == 0 || !m_window->isActiveWindow())
        return false;
    endRecordingWithError(action == m_recordingAction ? QString() : inUseMessage());
    return true;
}

void SettingsPanel::endRecordingWithError(const QString &message)
{
    // Must be reset before refreshShortcuts, which reads it to choose the titles; otherwise the
    // button would keep its prompt.
    m_recordingAction = 0;
    refreshShortcuts();
    setStatus(message.isEmpty()
                  ? localized(u"Click a button to change its shortcut."_s, u"点击按钮修改快捷键。"_s)
                  : message,
              !message.isEmpty());
}

void SettingsPanel::handleRecordingKey(const KeyInput &key)
{
    if (m_recordingAction == 0)
        return;
    const std::uint32_t flags = key.deviceIndependentFlags();
    // Tested before the modifiers, so Escape cancels even with Ctrl or Super held and can never be
    // recorded.
    if (key.keyCode == VirtualKey::Escape) {
        endRecordingWithError();
        return;
    }
    // Clears only when pressed alone. Ctrl+Backspace goes on to be recorded like another
    // combination, while Shift+Backspace gets the hint at the end.
    if (isDeleteKey(key.keyCode) && flags == 0) {
        if (m_delegate)
            m_delegate->clearShortcutForAction(int(m_recordingAction));
        endRecordingWithError();
        return;
    }
    if (flags & (KeyInput::Control | KeyInput::Command)) {
        const std::uint32_t code = key.shortcutKeyCode();
        // The delegate is asked only about real key codes; NoShortcutKey is refused before it gets
        // there.
        const bool usable = code != ShortcutKeyCode::NoShortcutKey &&
                            (!m_delegate || m_delegate->shortcutKeyIsAvailable(code));
        if (!usable) {
            endRecordingWithError(unusableKeyMessage());
            return;
        }
        // Recorded before recording ends, because endRecordingWithError refreshes the titles and
        // would otherwise show the old combination.
        const bool recorded =
            m_delegate && m_delegate->recordShortcutForAction(int(m_recordingAction), code, flags);
        endRecordingWithError(recorded ? QString() : inUseMessage());
        return;
    }
    // Recording stays active here, so the user can simply press another combination.
    m_controls.statusLabel->setText(
        localized(u"Include Super or Ctrl in the shortcut."_s, u"需要包含 Super 或 Ctrl。"_s));
}

void SettingsPanel::changeTheme()
{
    // The picker's index is stored as the theme value, and show() casts the stored theme back to
    // an index, so the order of the items must match the theme's numbering. Storing comes first
    // because the next call applies the saved theme.
    storeAppearanceTheme(m_controls.themePicker->currentIndex());
    applySavedApplicationTheme();
    refreshPanelStyle();
}

void SettingsPanel::changePanelPalette()
{
    m_panelStyle->setPalette(m_controls.palettePicker->currentIndex());
}

void SettingsPanel::changePanelColor()
{
    m_panelStyle->setCustomColor(m_controls.colorWell->color(), GVEffectiveAppearance(m_window));
}

void SettingsPanel::changePanelTransparency()
{
    m_panelStyle->setTransparency(m_controls.transparencySlider->value());
}

void SettingsPanel::changePanelBlur()
{
    m_panelStyle->setBlur(m_controls.blurToggle->isChecked());
}

void SettingsPanel::resetPanelStyle()
{
    m_panelStyle->reset();
}

void SettingsPanel::toolClicked(int action, bool enabled)
{
    // A recording in progress is abandoned before the tool's state changes.
    endRecordingWithError();
    if (m_delegate)
        m_delegate->setToolEnabled(enabled, action);
}

void SettingsPanel::recordClicked(int action)
{
    // The action must not be 0, which means idle. Clicking a second button while recording moves
    // the recording there, and the refresh below gives the first button its title back.
    m_recordingAction = action;
    setStatus(localized(u"Include Super or Ctrl. Esc to cancel, Backspace or Delete to clear."_s,
                        u"按含 Super 或 Ctrl 的组合键，Esc 取消，Backspace 或 Delete 清除。"_s),
              false);
    refreshShortcuts();
}

void SettingsPanel::changeHistoryLimit()
{
    // Ends editing, as leaving the field would.
    m_controls.historyLimitField->clearFocus();
    // Text that does not parse, including an empty field, leaves ok false and is refused like a
    // number outside the limits.
    bool ok = false;
    const qint64 limit = QLocale().toLongLong(m_controls.historyLimitField->text().trimmed(), &ok);
    if (ok && limit >= ClipboardLimits::MinimumHistoryLimit &&
        limit <= ClipboardLimits::MaximumHistoryLimit) {
        if (m_delegate)
            m_delegate->setClipboardHistoryLimit(limit);
    } else if (m_beep) {
        // Reached only when m_beep holds a function; calling an empty std::function would throw.
        m_beep();
    }
    // Runs after success and refusal alike, so the field returns to the limit in force and
    // rejected text does not linger.
    showHistoryLimit();
}

void SettingsPanel::preferenceClicked(int preference)
{
    if (m_delegate)
        m_delegate->togglePreference(preference);
    // The click has already flipped the box; reading the delegate again puts it back if the
    // preference did not change.
    refreshPreferences();
}

void SettingsPanel::windowDidResignKey()
{
    // The test keeps an earlier error message on display: ending unconditionally would replace it
    // with the default hint each time the window lost focus.
    if (m_recordingAction != 0)
        endRecordingWithError();
}

void SettingsPanel::windowWillClose()
{
    if (m_delegate)
        m_delegate->settingsPanelDidClose(*this);
}

} // namespace gorvina
