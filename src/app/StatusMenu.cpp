/*
 * Builds the tray menu once, in the constructor, and from then on changes only the visibility and
 * text of its items. A chosen item leaves as a signal of this class, except for the two served
 * here. The status item announces that the menu is about to open, and that is passed on as
 * `aboutToOpen`, the moment for the owner to call `refresh` with the current state. The icon is
 * rebuilt whenever the desktop appearance changes.
 */
#include "StatusMenu.h"

#include "GVAppearance.h"
#include "Language.h"
#include "StatusIconLook.h"
#include "StatusItem.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

#include <tuple>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

QString openClipboardTitle()
{
    return localized(u"Open Clipboard"_s, u"打开剪贴板"_s);
}

QString captureScreenshotTitle()
{
    return localized(u"Capture Screenshot"_s, u"框选截图"_s);
}

// An item's title with its hot key, once one is registered.
QString withShortcut(const QString &title, const QString &shortcut)
{
    // Both placeholders are filled in one call, so a percent sign inside the title is not taken
    // for a placeholder.
    return shortcut.isEmpty() ? title : u"%1  %2"_s.arg(title, shortcut);
}

} // namespace

StatusMenu::StatusMenu(const InfoDictionary &info, QObject *parent)
    : QObject(parent), m_identifier(info.effectiveIdentifier()), m_about(info),
      m_menu(std::make_unique<QMenu>())
{
    // `chosen` may be a signal, a lambda or a static function. Tag 0 means no tag, and such an
    // item keeps no data.
    const auto add = [this](const QString &title, int tag, auto chosen) {
        QAction *action = m_menu->addAction(title);
        if (tag)
            action->setData(tag);
        connect(action, &QAction::triggered, this, chosen);
        return action;
    };
    m_openClipboard = add(openClipboardTitle(), TagOpenClipboard, &StatusMenu::openClipboardChosen);
    m_captureScreenshot =
        add(captureScreenshotTitle(), TagCaptureScreenshot, &StatusMenu::captureScreenshotChosen);
    m_menu->addSeparator();
    // The mode is the tag's distance from `TagFormatJSON`, so the three tags must stay
    // consecutive: `TagCompareText` gives 102 - 100 = 2.
    for (const auto &[tag, english, chinese] :
         {std::tuple{TagFormatJSON, u"Format JSON…"_s, u"JSON 格式化…"_s},
          {TagCompareJSON, u"Compare JSON…"_s, u"JSON 对比…"_s},
          {TagCompareText, u"Compare Text…"_s, u"文本对比…"_s}})
        m_developerTools << add(localized(english, chinese), tag,
                                [this, mode = tag - TagFormatJSON] { Q_EMIT developerToolChosen(mode); });
    m_menu->addSeparator();
    add(localized(u"Settings"_s, u"设置"_s), 0, &StatusMenu::settingsChosen);
    m_update =
        add(localized(u"Update Available"_s, u"更新版本"_s), TagUpdateAvailable, &StatusMenu::updateChosen);
    m_update->setVisible(false);
    add(localized(u"About Gorvina"_s, u"关于 Gorvina"_s), 0, [this] { m_about.show(); });
    m_accessibility = add(localized(u"Allow Accessibility…"_s, u"授权辅助功能…"_s), TagAccessibility,
                          &StatusMenu::accessibilityChosen);
    m_accessibility->setVisible(false);
    m_menu->addSeparator();
    add(localized(u"Quit"_s, u"退出"_s), 0, &QCoreApplication::quit);

    m_statusItem = new StatusItem(this);
    connect(m_statusItem, &StatusItem::menuAboutToShow, this, &StatusMenu::aboutToOpen);
    const QString tagline =
        localized(u"Clipboard history, JSON tools and screenshots"_s, u"剪贴板历史、JSON 工具与截图"_s);
    m_statusItem->install(icon(), u"Gorvina · "_s + tagline, m_menu.get());
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::desktopAppearanceChanged, this,
            &StatusMenu::refreshIcon, Qt::UniqueConnection);
}

// Defined here because the header only forward-declares QMenu, and the unique_ptr needs the
// complete type to delete it.
StatusMenu::~StatusMenu() = default;

void StatusMenu::refresh(const StatusMenuState &state)
{
    m_openClipboard->setVisible(state.clipboardEnabled);
    // The text is built anew from the bare title, so a shortcut that is gone leaves no trace and
    // repeated calls do not append it twice.
    m_openClipboard->setText(withShortcut(openClipboardTitle(), state.clipboardShortcut));
    m_captureScreenshot->setVisible(state.screenshotEnabled);
    m_captureScreenshot->setText(withShortcut(captureScreenshotTitle(), state.screenshotShortcut));
    for (QAction *tool : m_developerTools)
        tool->setVisible(state.developerToolsEnabled);
    setUpdateAvailable(state.updateAvailable);
    m_accessibility->setVisible(!state.pasteEventsTrusted);
}

void StatusMenu::setUpdateAvailable(bool available)
{
    m_update->setVisible(available);
}

QIcon StatusMenu::icon() const
{
    // Installed, the same artwork is the icon theme's symbolic icon; only its shape is used.
    const QIcon artwork =
        QIcon::fromTheme(m_identifier + u"-symbolic"_s, QIcon(u":/icons/StatusIconTemplate.svg"_s));
    // The bundled SVG is the fallback for a theme without the symbolic icon. The variant is read
    // on each call, which is why `refreshIcon` only has to ask again.
    return tintedStatusIcon(artwork, statusIconVariantFor(GVDesktopAppearance()));
}

void StatusMenu::refreshIcon()
{
    m_statusItem->setIcon(icon());
}

} // namespace gorvina
