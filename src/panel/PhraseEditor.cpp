/*
 * Builds the small form for writing a phrase and reads the result back from it. The constructor
 * fills both fields from the given item and remembers the content twice: as it was given, and as
 * the text view renders it. content() compares the current rendering with the remembered one to
 * decide which text to return. Save and Cancel only accept or reject the dialog; nothing is
 * validated or stored here, so whoever opened it reads title() and content() afterwards.
 */
#include "PhraseEditor.h"

#include "Language.h"
#include "PanelFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Counted in UTF-16 units, the unit of QString::size(), not in visible characters.
constexpr qsizetype kTitleUnits = 40;
constexpr int kAccessoryWidth = 360;

QString leadingCharacters(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    // A cut at `units` may fall inside a character. If an emoji takes units 39 and 40, position 40
    // is no boundary, so the cut moves on to 41 and the title keeps the whole emoji. The result
    // can thus be slightly longer than `units`, never shorter.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(units);
    if (!graphemes.isAtBoundary())
        graphemes.toNextBoundary();
    return text.left(graphemes.position());
}

} // namespace

QString PhraseEditor::initialTitle(const ClipItem &item)
{
    if (item.isPhrase())
        return *item.phraseName();
    return leadingCharacters(item.primaryText(), kTitleUnits);
}

PhraseEditor::PhraseEditor(const std::optional<ClipItem> &item, QWidget *panel)
    : QDialog(panel, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // A history text fills the fields too but counts as new, so only an existing phrase gets the
    // "Edit" heading.
    const bool editing = item && item->isPhrase();
    setObjectName(u"phraseEditor"_s);
    setWindowTitle(u"Gorvina"_s);
    setWindowModality(Qt::WindowModal);

    auto *message = new QLabel(editing ? localized(u"Edit Phrase"_s, u"编辑常用短语"_s)
                                       : localized(u"New Phrase"_s, u"新建常用短语"_s),
                               this);
    message->setObjectName(u"message"_s);
    message->setFont(panelFont(13, QFont::Bold));

    m_title = new QLineEdit(item ? initialTitle(*item) : QString(), this);
    m_title->setObjectName(u"phraseTitle"_s);
    m_title->setPlaceholderText(localized(u"Title (Optional)"_s, u"标题（选填）"_s));
    m_title->setAccessibleName(m_title->placeholderText());
    m_title->setFixedSize(kAccessoryWidth, 24);

    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(u"phraseContent"_s);
    // An item without text, like no item at all, starts with empty content.
    m_loadedText = item ? item->text().value_or(QString()) : QString();
    m_content->setPlainText(m_loadedText);
    // Must be read right after the text is set and before any editing: content() takes it as the
    // unedited state.
    m_loadedRendering = shownContent();
    m_content->setAccessibleName(localized(u"Phrase Content"_s, u"短语内容"_s));
    m_content->setFont(panelFont(13));
    m_content->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content->setFixedSize(kAccessoryWidth, 108);

    m_save = new QPushButton(localized(u"Save"_s, u"保存"_s), this);
    m_cancel = new QPushButton(localized(u"Cancel"_s, u"取消"_s), this);
    // No default button: Return in either field must never save.
    for (QPushButton *button : {m_save, m_cancel}) {
        // A push button inside a QDialog is auto-default unless told otherwise, so clearing the
        // default flag alone would not be enough.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(message);
    layout->addWidget(m_title);
    layout->addWidget(m_content);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_title->setFocus();
}

QString PhraseEditor::title() const
{
    return m_title->text();
}

QString PhraseEditor::content() const
{
    // Given "a\r\nb", the view renders "a\nb". While it still shows that, "a\r\nb" is returned;
    // after typing a "c" at the end, the result is "a\nbc". An edit that is undone by hand counts
    // as unedited again.
    const QString shown = shownContent();
    return shown == m_loadedRendering ? m_loadedText : shown;
}

QString PhraseEditor::shownContent() const
{
    // The plain-text export turns no-break spaces into spaces; a saved phrase keeps every character.
    QString text = m_content->document()->toRawText();
    // The raw text separates paragraphs with U+2029, which must become line feeds before the text
    // is compared or saved.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace gorvina
