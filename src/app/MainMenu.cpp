#include "MainMenu.h"

#include "Language.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The QPointer turns null if the bar is destroyed elsewhere, so readers get null and not a
// dangling pointer. The reference lets the installer replace the bar.
QPointer<QMenuBar> &mainMenuSlot()
{
    static QPointer<QMenuBar> menu;
    return menu;
}

enum class EditAction { None, Copy, Cut, Paste, SelectAll };

// Lower-casing makes "C" and "c" the same key; an empty or longer string matches nothing and gives
// None.
EditAction editActionFor(const QString &characters)
{
    const QString c = characters.toLower();
    if (c == u"c")
        return EditAction::Copy;
    if (c == u"x")
        return EditAction::Cut;
    if (c == u"v")
        return EditAction::Paste;
    if (c == u"a")
        return EditAction::SelectAll;
    return EditAction::None;
}

// QTextEdit and QPlainTextEdit share no editing base class, so each text view kind is served alike
// through a template.
template <typename View> bool performOnTextView(View *view, EditAction action)
{
    const bool editable = !view->isReadOnly();
    // False means the view refused and nothing was done: a read-only view turns down cut and paste
    // but still copies and selects. Copy reports true even with nothing selected.
    switch (action) {
    case EditAction::Copy:
        view->copy();
        return true;
    case EditAction::Cut:
        if (!editable)
            return false;
        view->cut();
        return true;
    case EditAction::Paste:
        if (!editable)
            return false;
        view->paste();
        return true;
    case EditAction::SelectAll:
        view->selectAll();
        return true;
    case EditAction::None:
        break;
    }
    return false;
}

bool performEditAction(QWidget *responder, EditAction action)
{
    if (auto *line = qobject_cast<QLineEdit *>(responder))
        return performOnTextView(line, action);
    if (auto *text = qobject_cast<QTextEdit *>(responder))
        return performOnTextView(text, action);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(responder))
        return performOnTextView(plain, action);
    return false;
}

// Climbs only while the parent is a scroll area. From a QPlainTextEdit's viewport it takes one
// step up and returns the edit; a button in a plain container stops after the first test and gives
// null, as does a null widget.
QWidget *textResponder(QWidget *widget)
{
    // A text view's viewport can hold focus in some paths; the view itself is the responder.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            return w;
        if (!qobject_cast<QAbstractScrollArea *>(w->parentWidget()))
            break;
    }
    return nullptr;
}

constexpr const char *kServedByTextViews = "_gorvina_text_view_item";

// Edit keys are served by GorvinaHandleEditingShortcut and the text views themselves; outside a text
// view (or refused there) they must reach the focused widget unchanged, so the Edit items never
// fire from the keyboard.
bool matchesKeyEquivalent(const QAction *action, const QKeyEvent &event)
{
    const QKeySequence pressed(event.keyCombination());
    // An action without the property yields an invalid QVariant, which reads as false, so only
    // marked items are left out. The comparison is exact: Ctrl+Shift+W does not match an item with
    // Ctrl+W.
    return action->isEnabled() && !action->property(kServedByTextViews).toBool() &&
           !action->shortcut().isEmpty() && action->shortcut() == pressed;
}

// The application-local key-down monitor: it lives as long as the process.
class KeyMonitor : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            gorvina::noteInputMethodEvent(receiver, *event);
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // Key events are delivered to the focus widget and then propagate to its parents; the
            // monitor acts once, at the window's focus widget.
            auto *widget = qobject_cast<QWidget *>(receiver);
            if (!widget || widget != QApplication::focusWidget())
                return false;
            const auto &key = static_cast<const QKeyEvent &>(*event);
            if (event->type() == QEvent::ShortcutOverride) {
                // Claim the key so no QShortcut steals it; the KeyPress that follows does the work.
                if (wouldHandle(key, widget))
                    event->accept();
                return false;
            }
            // Editing keys go first. True swallows the event, so the view does not run the same
            // copy or paste a second time through its own key handling.
            if (GorvinaHandleEditingShortcut(key))
                return true;
            return triggerKeyEquivalent(key);
        }
        default:
            return false;
        }
    }

private:
    // Repeats the tests of GorvinaHandleEditingShortcut without performing the edit, since the
    // override event only announces the key. A change to the modifier or composing rule there has
    // to be made here too.
    static bool wouldHandle(const QKeyEvent &event, QWidget *widget)
    {
        const KeyInput key = KeyInput::fromEvent(event, gorvina::isComposing(widget));
        return key.deviceIndependentFlags() == KeyInput::Command && !key.composing && textResponder(widget) &&
               editActionFor(key.charactersIgnoringModifiers) != EditAction::None;
    }

    static bool triggerKeyEquivalent(const QKeyEvent &event)
    {
        QMenuBar *menu = GorvinaMainMenu();
        // Auto-repeat is ignored so that holding Ctrl+W closes one window and not a row of them.
        if (!menu || event.isAutoRepeat())
            return false;
        for (QAction *top : menu->actions()) {
            if (!top->menu())
                continue;
            // Only the direct items of each top-level menu are searched; an item in a nested
            // submenu would not be found. The first match wins.
            for (QAction *item : top->menu()->actions()) {
                if (matchesKeyEquivalent(item, event)) {
                    item->trigger();
                    return true;
                }
            }
        }
        return false;
    }
};

QAction *addItem(QMenu *menu, const QString &title, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(title);
    action->setShortcut(shortcut);
    // The monitor serves the key equivalents; Qt's own shortcut map must not fire them a second time.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

void triggerEditAction(EditAction action)
{
    if (QWidget *responder = textResponder(QApplication::focusWidget()))
        performEditAction(responder, action);
}

} // namespace

QMenuBar *GorvinaMainMenu()
{
    return mainMenuSlot().data();
}

void GorvinaInstallMainMenu()
{
    static bool monitorInstalled = false;
    if (!monitorInstalled) {
        qApp->installEventFilter(new KeyMonitor(qApp));
        monitorInstalled = true;
    }

    auto *bar = new QMenuBar;
    QMenu *app = bar->addMenu(u"Gorvina"_s);
    QObject::connect(addItem(app, localized(u"Quit Gorvina"_s, u"退出 Gorvina"_s), QKeySequence(u"Ctrl+Q"_s)),
                     &QAction::triggered, qApp, &QCoreApplication::quit);

    QMenu *edit = bar->addMenu(localized(u"Edit"_s, u"编辑"_s));
    QAction *undo = addItem(edit, localized(u"Undo"_s, u"撤销"_s), QKeySequence(u"Ctrl+Z"_s));
    undo->setProperty(kServedByTextViews, true);
    QObject::connect(undo, &QAction::triggered, qApp, [] {
        QWidget *r = textResponder(QApplication::focusWidget());
        if (auto *line = qobject_cast<QLineEdit *>(r))
            line->undo();
        else if (auto *text = qobject_cast<QTextEdit *>(r))
            text->undo();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(r))
            plain->undo();
    });
    const std::pair<EditAction, std::pair<QString, QString>> editItems[] = {
        {EditAction::Cut, {localized(u"Cut"_s, u"剪切"_s), u"Ctrl+X"_s}},
        {EditAction::Copy, {localized(u"Copy"_s, u"复制"_s), u"Ctrl+C"_s}},
        {EditAction::Paste, {localized(u"Paste"_s, u"粘贴"_s), u"Ctrl+V"_s}},
        {EditAction::SelectAll, {localized(u"Select All"_s, u"全选"_s), u"Ctrl+A"_s}},
    };
    for (const auto &[action, texts] : editItems) {
        QAction *item = addItem(edit, texts.first, QKeySequence(texts.second));
        item->setProperty(kServedByTextViews, true);
        QObject::connect(item, &QAction::triggered, qApp, [action] { triggerEditAction(action); });
    }

    QMenu *window = bar->addMenu(localized(u"Window"_s, u"窗口"_s));
    QObject::connect(addItem(window, localized(u"Close"_s, u"关闭"_s), QKeySequence(u"Ctrl+W"_s)),
                     &QAction::triggered, qApp, [] {
                         if (QWidget *active = QApplication::activeWindow())
                             active->close();
                     });

    delete mainMenuSlot().data();
    mainMenuSlot() = bar;
}

bool GorvinaHandleEditingShortcut(const KeyInput &key, QWidget *firstResponder)
{
    // Equality, not a bit test: a further modifier flag beside Command leaves the key alone.
    if (key.deviceIndependentFlags() != KeyInput::Command)
        return false;
    QWidget *responder = textResponder(firstResponder);
    if (!responder || key.composing)
        return false;
    const EditAction action = editActionFor(key.charactersIgnoringModifiers);
    if (action == EditAction::None)
        return false;
    return performEditAction(responder, action);
}

bool GorvinaHandleEditingShortcut(const QKeyEvent &event)
{
    QWidget *focus = QApplication::focusWidget();
    return GorvinaHandleEditingShortcut(KeyInput::fromEvent(event, gorvina::isComposing(focus)), focus);
}

} // namespace gorvina
