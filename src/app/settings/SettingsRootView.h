#pragma once

#include "GVSurfaceView.h"

#include <functional>
#include <optional>

namespace gorvina {

// The settings window's background: a surface that reports every change of its effective
// appearance, so controls whose colours are computed (the colour well) can follow.
class SettingsRootView : public gorvina::GVSurfaceView
{
    Q_OBJECT
public:
    explicit SettingsRootView(QWidget *parent = nullptr);

    // Called after the view has asked to repaint with the new appearance.
    std::function<void()> appearanceChanged;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void checkAppearance();

    std::optional<gorvina::GVAppearance> m_lastAppearance;
};

} // namespace gorvina
