#pragma once

#include <QLabel>

namespace gorvina {

// The panel's line while the history cannot be saved, so a copy that is not kept does not go
// unnoticed: "History could not be saved: <reason>", in the user's language. Hidden otherwise.
class HistorySaveNotice : public QLabel
{
    Q_OBJECT
public:
    explicit HistorySaveNotice(QWidget *parent = nullptr);

    // Shows the line for `reason`; an empty reason hides it.
    void showProblem(const QString &reason);
    static QString textFor(const QString &reason);
};

} // namespace gorvina
