#pragma once

#include <QWidget>

#include <functional>

namespace gorvina {

// The tools window itself: Ctrl+F runs `findAction` and Escape `escapeAction` anywhere in it, except
// while an input method is composing (the input method keeps those keys).
class GVToolsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GVToolsPanel(QWidget *parent = nullptr);

    std::function<void()> findAction;
    std::function<void()> escapeAction;

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace gorvina
