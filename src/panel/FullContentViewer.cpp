/*
 * Shows a text in a top-level window of its own, with a text view that is rebuilt on each opening.
 * The constructor sets up just the window and an empty layout. `showText` then makes the view,
 * fills it, centres the window and activates it, so the view pointer is null until the first call.
 */
#include "FullContentViewer.h"

#include "GVTheme.h"
#include "Language.h"
#include "PanelFonts.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

FullContentViewer::FullContentViewer()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(u"fullContentViewer"_s);
    // Closing this window does not count as closing the application's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(localized(u"Gorvina · Full Content"_s, u"Gorvina · 完整内容"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(640, 480);
}

void FullContentViewer::showText(const QString &text, const QScreen *screen)
{
    // Deleting the old view also takes it out of the layout. On the first call the pointer is null
    // and `delete` does nothing.
    delete m_text;
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"fullContent"_s);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(panelFont(14));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->document()->setDocumentMargin(18);
    QPalette colors = m_text->palette();
    colors.setColor(QPalette::Base, GVTheme::surface().resolved(this));
    colors.setColor(QPalette::Text, GVTheme::label().resolved(this));
    m_text->setPalette(colors);
    m_text->setPlainText(text);
    layout()->addWidget(m_text);

    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Only the position is changed, so the window keeps its current size from one opening to
        // the next.
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}

} // namespace gorvina
