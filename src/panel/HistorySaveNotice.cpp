/*
 * Turns the reason for a failed save into a red, localized line and shows or hides itself by
 * whether that reason is empty.
 */
#include "HistorySaveNotice.h"

#include "Language.h"
#include "PanelFonts.h"

using namespace Qt::StringLiterals;

namespace gorvina {

HistorySaveNotice::HistorySaveNotice(QWidget *parent) : QLabel(parent)
{
    setObjectName(u"historySaveNotice"_s);
    setFont(panelFont(11));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A red that reads on the light and the dark panel alike.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xE5, 0x48, 0x4D));
    setPalette(colours);
    hide();
}

void HistorySaveNotice::showProblem(const QString &reason)
{
    setText(reason.isEmpty() ? QString() : textFor(reason));
    // Must follow setText(), whose result it copies: a line too long for the label stays readable,
    // and an empty reason clears the tooltip too.
    setToolTip(text());
    setVisible(!reason.isEmpty());
}

QString HistorySaveNotice::textFor(const QString &reason)
{
    return localized(u"History could not be saved: %1"_s, u"无法保存历史：%1"_s).arg(reason);
}

} // namespace gorvina
