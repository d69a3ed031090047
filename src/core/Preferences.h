#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

namespace gorvina {

// The per-user preferences store: one INI file with every key at the top level and a table of
// registered defaults that answer for keys the user never set (they are never written).
class Preferences : public QObject
{
    Q_OBJECT
public:
    // Opens the INI file at `filePath` with the application's registered defaults. The file is
    // kept 0600 and never written through a link; an empty path keeps the settings until quit.
    explicit Preferences(const QString &filePath, QObject *parent = nullptr);
    ~Preferences() override;

    // The process-wide store. Where its file lives is the platform's knowledge, not this class's:
    // the program installs the store at its start, tests install their own.
    static Preferences &shared();
    // Installs the process-wide store (the program: the XDG location; tests: a temporary file).
    static void setShared(std::unique_ptr<Preferences> preferences);

    QString filePath() const;

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    bool boolValue(const QString &key) const;
    qint64 integerValue(const QString &key) const;
    double doubleValue(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void registerDefault(const QString &key, const QVariant &value);
    // Writes pending changes now; QSettings otherwise writes lazily.
    void sync();

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    mutable QSettings m_settings;
    QVariantMap m_defaults;
};

namespace PreferenceKey {
inline constexpr auto ClipboardDisabled = "VozaVidudDisabled";
inline constexpr auto ScreenshotDisabled = "ScreenshotDisabled";
inline constexpr auto DeveloperToolsDisabled = "DeveloperToolsDisabled";
inline constexpr auto AnalyticsDisabled = "AnalyticsDisabled";
inline constexpr auto ClipboardHotKeyCode = "VozaVidudHotKeyCode";
inline constexpr auto ClipboardHotKeyModifiers = "VozaVidudHotKeyModifiers";
inline constexpr auto ScreenshotHotKeyCode = "ScreenshotHotKeyCode";
inline constexpr auto ScreenshotHotKeyModifiers = "ScreenshotHotKeyModifiers";
inline constexpr auto DeveloperToolsHotKeyCode = "DeveloperToolsHotKeyCode";
inline constexpr auto DeveloperToolsHotKeyModifiers = "DeveloperToolsHotKeyModifiers";
inline constexpr auto ShortcutMigrated = "ClipboardShortcutDefaultV2";
inline constexpr auto HistoryLimit = "ClipboardHistoryLimit";
inline constexpr auto AppearanceTheme = "AppearanceTheme";
inline constexpr auto PanelPalette = "PanelPalette";
inline constexpr auto PanelTransparency = "PanelTransparency";
inline constexpr auto PanelBackgroundBlur = "PanelBackgroundBlur";
inline constexpr auto PanelCustomColorLight = "PanelCustomColorLight";
inline constexpr auto PanelCustomColorDark = "PanelCustomColorDark";
} // namespace PreferenceKey

} // namespace gorvina
