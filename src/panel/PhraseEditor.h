#pragma once

#include "ClipItem.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gorvina {

// The sheet in which a phrase is written or edited: an optional title and the content. Return in
// the content types a line break and never saves; only the Save button does.
class PhraseEditor : public QDialog
{
    Q_OBJECT
public:
    // `item`: the phrase to edit, a history text to save as a phrase, or none for a new phrase.
    PhraseEditor(const std::optional<ClipItem> &item, QWidget *panel);

    QString title() const;
    // The text to save: the given text unchanged, line ends included, unless the user edited it.
    QString content() const;
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *contentView() const { return m_content; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The title a phrase starts with: its own name, else the start of the entry's primary text
    // (40 UTF-16 units, widened so no composed character is split).
    static QString initialTitle(const ClipItem &item);

private:
    QString shownContent() const;

    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_content = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    // The editor shows every line end as a line break; an unedited text goes back as it came.
    QString m_loadedText;
    QString m_loadedRendering;
};

} // namespace gorvina
