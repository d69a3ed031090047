// The sheets over the panel: the phrase editor and the alert when a phrase cannot be saved.
#include "QueuePanel.h"

#include "ClipboardStore.h"
#include "KeyablePanel.h"
#include "Language.h"
#include "PhraseEditor.h"
#include "PhraseSaveFailure.h"

#include <QMessageBox>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace gorvina {

QWidget *QueuePanel::sheet() const
{
    return m_sheet && m_sheet->isVisible() ? m_sheet.data() : nullptr;
}

void QueuePanel::showSheet(QDialog *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        // The panel had given the focus to its sheet; take it back.
        if (m_panel->isVisible())
            m_panel->activateWindow();
    });
    sheet->open();
}

void QueuePanel::newPhrase()
{
    editPhrase(std::nullopt);
}

void QueuePanel::editPhrase(const std::optional<ClipItem> &item)
{
    if (sheet())
        return;
    auto *editor = new PhraseEditor(item, m_panel);
    connect(editor, &QDialog::accepted, this,
            [this, editor, item] { savePhrase(item, editor->title(), editor->content()); });
    showSheet(editor);
}

void QueuePanel::savePhrase(const std::optional<ClipItem> &item, const QString &title, const QString &text)
{
    const bool editing = item && item->isPhrase();
    const ClipboardStore::PhraseSaveResult result =
        m_store.savePhrase(editing ? item : std::nullopt, title, text);
    if (!result) {
        // After the editor has gone, so the alert becomes the sheet.
        QTimer::singleShot(0, this,
                           [this, reason = phraseSaveFailureText(result)] { showSaveFailure(reason); });
        return;
    }
    Q_EMIT featureUsed(editing ? u"phrase_edited"_s : u"phrase_created"_s);
    selectSection(Phrases);
    clearSearch();
    changeSection(false);
}

void QueuePanel::showSaveFailure(const QString &reason)
{
    if (sheet())
        return;
    auto *alert =
        new QMessageBox(QMessageBox::Warning, u"Gorvina"_s,
                        localized(u"Unable to Save Phrase"_s, u"无法保存短语"_s), QMessageBox::Ok, m_panel);
    alert->setObjectName(u"phraseSaveFailure"_s);
    alert->setInformativeText(reason);
    alert->setWindowModality(Qt::WindowModal);
    showSheet(alert);
}

} // namespace gorvina
