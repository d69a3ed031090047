#pragma once

#include <QWidget>

namespace gorvina {

// The settings window itself: titled and closable, neither resizable nor minimisable. Closing
// only hides it, because the controller keeps it for the life of the application.
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget *parent = nullptr);

Q_SIGNALS:
    // The window stopped being the active (key) window.
    void didResignKey();
    // The user closed the window; it is about to be hidden.
    void willClose();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

} // namespace gorvina
