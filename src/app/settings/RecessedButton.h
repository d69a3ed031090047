#pragma once

#include <QPushButton>

namespace gorvina {

// A quiet push button whose bezel shows only while the pointer is over it, so a row of them reads
// as text until the user reaches for one.
class RecessedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit RecessedButton(const QString &title = QString(), QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace gorvina
