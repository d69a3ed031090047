/*
 * Builds the widget tree of the settings window and hands back its controls, without connecting
 * signals or loading stored values. buildSettingsContent() nests a root view, a card and a stack
 * inside the window, then passes the stack through four functions that append their rows from top
 * to bottom. They share one SettingsControls, each filling in the fields for the widgets it
 * creates. settingsWindowHeight() measures the finished card, so it comes after the build.
 */
#include "SettingsContent.h"

#include "ColorWell.h"
#include "GVPanelStyle.h"
#include "GVTheme.h"
#include "Language.h"
#include "RecessedButton.h"
#include "SettingsRootView.h"
#include "SettingsStack.h"
#include "ToneLabel.h"
#include "ToolAction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr int kStandardFontSize = 13;
constexpr int kSectionSpacing = 24;

// Sizes are in points and so is the layout, so fonts are sized in pixels.
QFont systemFont(int points, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

// Button titles read "&" as the mark of a keyboard mnemonic; these titles mean the character.
QString plainTitle(QString title)
{
    // "JSON & Text" becomes "JSON && Text", which a button draws with a single ampersand; left
    // alone, the character would vanish into a mnemonic. Tooltips and accessible names take the
    // text undoubled.
    return title.replace(u'&', u"&&"_s);
}

// The combo box is returned without a parent; the row it is placed in has to give it one.
QComboBox *borderlessPopUp(const QStringList &titles)
{
    auto *popUp = new QComboBox;
    popUp->setFrame(false);
    popUp->addItems(titles);
    return popUp;
}

// The texts of one tool's row. The action number ties its checkbox to its shortcut button.
struct ToolTexts
{
    int action;
    QString name;
    QString shortcutLabel;
};

// The list's order is the order of the rows. It is built on each call, so the language is looked
// up then and not during static initialisation.
QList<ToolTexts> toolTexts()
{
    return {
        {gorvina::ClipboardTool, localized(u"Clipboard"_s, u"剪贴板"_s),
         localized(u"Open Clipboard"_s, u"打开剪贴板"_s)},
        {gorvina::ScreenshotTool, localized(u"Capture Screenshot"_s, u"框选截图"_s),
         localized(u"Capture Screenshot"_s, u"框选截图"_s)},
        {gorvina::DeveloperTools, localized(u"JSON & Text"_s, u"JSON 与文本"_s),
         localized(u"JSON & Text Panel"_s, u"JSON 与文本面板"_s)},
    };
}

void addAppearanceRows(SettingsStack &stack, SettingsControls &c)
{
    // The position carries the meaning: index 0 is System, 1 Light, 2 Dark. Reordering the titles
    // changes what a selected index stands for.
    c.themePicker = borderlessPopUp({localized(u"System"_s, u"跟随系统"_s), localized(u"Light"_s, u"浅色"_s),
                                     localized(u"Dark"_s, u"深色"_s)});
    stack.addRowWithTitle(localized(u"Appearance"_s, u"外观"_s), c.themePicker);

    QStringList palettes;
    // Both ends are included, so the palette values must be contiguous with Custom as the last. An
    // item's index is its palette value minus SystemDefault.
    for (qint64 palette = GVPanelStyle::SystemDefault; palette <= GVPanelStyle::Custom; ++palette)
        palettes << GVPanelStyle::paletteName(palette);
    c.palettePicker = borderlessPopUp(palettes);
    c.palettePicker->setAccessibleName(localized(u"Panel Color Scheme"_s, u"面板配色"_s));
    c.palettePicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    c.colorWell = new ColorWell;
    c.colorWell->setFixedSize(40, 24);
    c.colorWell->setToolTip(localized(u"Customize the panel color for the current light or dark mode"_s,
                                      u"自定义当前浅色或深色模式的面板颜色"_s));
    c.colorWell->setAccessibleName(localized(u"Custom Panel Color"_s, u"自定义面板颜色"_s));
    // The titled row is given one widget, so the picker and the well share a holder. Its zero
    // margins keep them aligned with the other rows, and the picker's stretch of 1 gives it the
    // width the well leaves over.
    auto *colors = new QWidget;
    auto *colorsLayout = new QHBoxLayout(colors);
    colorsLayout->setContentsMargins(0, 0, 0, 0);
    colorsLayout->setSpacing(SettingsStack::RowSpacing);
    colorsLayout->addWidget(c.palettePicker, 1);
    colorsLayout->addWidget(c.colorWell);
    stack.addRowWithTitle(localized(u"Panel Color"_s, u"面板颜色"_s), colors);

    c.transparencySlider = new QSlider(Qt::Horizontal);
    c.transparencySlider->setRange(0, int(GVPanelStyle::MaximumTransparency));
    // With tracking on, the slider reports values during a drag and not just on release, which a
    // live preview depends on.
    c.transparencySlider->setTracking(true);
    c.transparencySlider->setAccessibleName(localized(u"Panel Transparency"_s, u"面板透明度"_s));
    c.transparencySlider->setToolTip(
        localized(u"0% is opaque. Only the background changes; text stays clear."_s,
                  u"0% 为不透明；只调整背景，文字保持清晰"_s));
    // Matches the slider's initial value of 0; nothing here links the two, so whoever moves the
    // slider updates the label too.
    c.transparencyLabel = new QLabel(u"0%"_s);
    c.transparencyLabel->setFont(systemFont(12));
    c.transparencyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the slider's length steady as the number gains digits, for example from
    // 5% to 10%.
    c.transparencyLabel->setFixedWidth(40);
    auto *transparency = new QWidget;
    auto *transparencyLayout = new QHBoxLayout(transparency);
    transparencyLayout->setContentsMargins(0, 0, 0, 0);
    transparencyLayout->setSpacing(SettingsStack::RowSpacing);
    transparencyLayout->addWidget(c.transparencySlider, 1);
    transparencyLayout->addWidget(c.transparencyLabel);
    stack.addRowWithTitle(localized(u"Panel Transparency"_s, u"面板透明度"_s), transparency);

    QHBoxLayout *blurRow = stack.addRow();
    c.blurToggle = new QCheckBox(localized(u"Blur Background"_s, u"背景模糊"_s));
    c.blurToggle->setToolTip(
        localized(u"Blur content behind the panel. Respects Reduce Transparency in system settings."_s,
                  u"透明背景下柔化后面的内容；遵循系统的减少透明度设置"_s));
    c.resetButton = new RecessedButton(localized(u"Reset Panel Appearance"_s, u"恢复面板默认外观"_s));
    blurRow->addWidget(c.blurToggle);
    blurRow->addStretch(1);
    blurRow->addWidget(c.resetButton);

    auto *note = new ToneLabel(localized(u"Saved immediately. Customize light and dark colors separately."_s,
                                         u"实时生效并保存，浅色与深色可分别设置自定义颜色。"_s));
    note->setFont(systemFont(11));
    note->setWordWrap(true);
    stack.addFullWidthView(note);
    // Applies to the view added last, here the note, so it must stay after that call.
    stack.setCustomSpacingAfterLastView(kSectionSpacing);
}

void addToolRows(SettingsStack &stack, SettingsControls &c)
{
    auto *heading = new QLabel(localized(u"Tools"_s, u"工具"_s));
    heading->setFont(systemFont(kStandardFontSize, QFont::Bold));
    stack.addView(heading);

    for (const ToolTexts &tool : toolTexts()) {
        QHBoxLayout *row = stack.addRow();
        auto *toggle = new QCheckBox(plainTitle(tool.name));
        // Lets one handler serve all the toggles by reading which tool the sender stands for. The
        // same number finds the shortcut button below, whereas toolButtons follows row order.
        toggle->setProperty("tag", tool.action);
        c.toolButtons.append(toggle);
        auto *shortcut = new RecessedButton;
        shortcut->setFixedWidth(ShortcutButtonWidth);
        shortcut->setToolTip(tool.shortcutLabel);
        shortcut->setAccessibleName(tool.shortcutLabel + localized(u" Shortcut"_s, u"快捷键"_s));
        c.shortcutButtons[tool.action] = shortcut;
        row->addWidget(toggle);
        row->addStretch(1);
        row->addWidget(shortcut);
    }
    c.shortcutHelpLabel = new ToneLabel;
    c.shortcutHelpLabel->setWordWrap(true);
    c.shortcutHelpLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An explicit hide outlasts the showing of the window, so the label stays out of sight until
    // something shows it.
    c.shortcutHelpLabel->hide();
    stack.addFullWidthView(c.shortcutHelpLabel);

    QHBoxLayout *limitRow = stack.addRow();
    const QString limitTitle = localized(u"Clipboard History Limit"_s, u"剪贴板保存条数"_s);
    // Starting text that agrees with the default named below. The field has no validator, so it
    // takes any text, not just numbers in range.
    c.historyLimitField = new QLineEdit(u"50"_s);
    c.historyLimitField->setFixedWidth(HistoryLimitFieldWidth);
    c.historyLimitField->setAccessibleName(limitTitle);
    c.applyButton = new QPushButton(localized(u"Apply"_s, u"应用"_s));
    // In a dialog, Enter would press an auto-default button; with this off, typing in the field
    // and pressing Enter does not trigger Apply that way.
    c.applyButton->setAutoDefault(false);
    limitRow->addWidget(new QLabel(limitTitle));
    limitRow->addWidget(c.historyLimitField);
    limitRow->addWidget(c.applyButton);
    limitRow->addStretch(1);

    stack.addView(new QLabel(localized(u"Default: 50 (1–10,000). Lower limits keep only recent items."_s,
                                       u"默认 50 条；调小后仅保留最新记录（1–10000 条）"_s)));

    c.statusLabel = new ToneLabel;
    // Must precede the minimum height below, since fontMetrics() measures the font in force at
    // that moment.
    c.statusLabel->setFont(systemFont(12));
    c.statusLabel->setWordWrap(true);
    // Keeps one line of room while empty, so a message does not move the rows below it.
    c.statusLabel->setMinimumHeight(c.statusLabel->fontMetrics().height());
    stack.addFullWidthView(c.statusLabel);
    stack.setCustomSpacingAfterLastView(kSectionSpacing);
}

void addPreferenceRows(SettingsStack &stack, SettingsControls &c, bool usageStatistics)
{
    QList<QString> titles{localized(u"Launch at Login"_s, u"登录时启动"_s)};
    // The optional entry comes last, so leaving it out does not shift the tag of the other: login
    // is 0 either way, statistics 1 when present.
    if (usageStatistics)
        titles << localized(u"Send Usage Statistics and Crash Diagnostics"_s, u"发送使用统计与崩溃诊断"_s);
    // The tag equals the toggle's index in preferenceButtons. Titles go in without plainTitle()
    // because none contains an ampersand; one that did would need it.
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto *toggle = new QCheckBox(titles[tag]);
        toggle->setProperty("tag", tag);
        c.preferenceButtons.append(toggle);
        stack.addView(toggle);
    }
}

// What this desktop does not allow, so that a missing paste or an unseen copy is not taken for a fault.
void addDesktopRows(SettingsStack &stack, SettingsControls &c, const QStringList &limitations)
{
    if (limitations.isEmpty())
        return;
    // Called before the heading is added, so the gap falls below the last preference toggle. With
    // no limitations the early return leaves neither gap nor heading.
    stack.setCustomSpacingAfterLastView(kSectionSpacing);
    auto *heading = new QLabel(localized(u"This Desktop"_s, u"当前桌面"_s));
    heading->setFont(systemFont(kStandardFontSize, QFont::Bold));
    stack.addView(heading);
    for (const QString &line : limitations) {
        auto *note = new ToneLabel(line);
        note->setFont(systemFont(12));
        note->setWordWrap(true);
        stack.addFullWidthView(note);
        c.desktopNotes.append(note);
    }
}

} // namespace

// Call it once per window: a widget that already has a layout refuses a second one. The widgets
// end up owned by the window's tree, so the returned controls are usable no longer than the window
// lives.
SettingsControls buildSettingsContent(QWidget *window, bool usageStatistics,
                                      const QStringList &desktopLimitations)
{
    SettingsControls c;
    // Children without a font of their own inherit this one; labels given a font explicitly keep
    // theirs.
    window->setFont(systemFont(kStandardFontSize));

    c.root = new SettingsRootView(window);
    c.root->setFillColor(GVTheme::canvas());
    c.root->setStrokeColor(std::nullopt);
    c.root->setRadius(0);
    auto *windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(c.root);

    c.card = new GVSurfaceView(c.root);
    auto *rootLayout = new QVBoxLayout(c.root);
    // No bottom margin: the stretch below the card fills that space, and settingsWindowHeight()
    // counts an inset for it. The stretch also keeps a taller window from pulling the card higher
    // than its content.
    rootLayout->setContentsMargins(SettingsCardInset, SettingsCardInset, SettingsCardInset, 0);
    rootLayout->addWidget(c.card);
    rootLayout->addStretch(1);

    c.stack = new SettingsStack(c.card);
    auto *cardLayout = new QVBoxLayout(c.card);
    cardLayout->setContentsMargins(SettingsStackInset, SettingsStackInset, SettingsStackInset,
                                   SettingsStackInset);
    cardLayout->addWidget(c.stack);

    addAppearanceRows(*c.stack, c);
    addToolRows(*c.stack, c);
    addPreferenceRows(*c.stack, c, usageStatistics);
    addDesktopRows(*c.stack, c, desktopLimitations);
    return c;
}

int settingsWindowHeight(const SettingsControls &controls)
{
    // Wrapped labels grow taller as the card narrows, so the height is asked for at the width the
    // card really gets. With a window 600 wide and an inset of 20, that would be 560.
    const int cardWidth = SettingsWindowWidth - 2 * SettingsCardInset;
    // heightForWidth() returns -1 when the layout has no such dependence, hence the fall back to
    // the size hint.
    const int cardHeight = controls.card->hasHeightForWidth() ? controls.card->heightForWidth(cardWidth)
                                                              : controls.card->sizeHint().height();
    return cardHeight + 2 * SettingsCardInset;
}

} // namespace gorvina
