#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace gorvina {

// The clipboard panel's window: frameless, above other windows, on every workspace, and able to
// take the keyboard focus (X11 cannot type into a window without focusing it).
class KeyablePanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize InitialSize{500, 520};

    explicit KeyablePanel(QWidget *parent = nullptr);

    // Shows the window on top and asks for the focus.
    void orderFrontAndMakeKey();

Q_SIGNALS:
    // The window lost the keyboard focus.
    void didResignKey();

protected:
    void changeEvent(QEvent *event) override;

private:
    void insistOnFocus();

    QElapsedTimer m_shown;
    QPointer<QWidget> m_activeBeforeShow;
    int m_focusRequestsLeft = 0;
};

} // namespace gorvina
