#pragma once

#include "GVSurfaceView.h"

class QLabel;
class QPushButton;

namespace gorvina {

// The notice shown while automatic pasting is not possible: what is missing, what still works, and a
// button to the longer explanation.
class AccessibilityBanner : public GVSurfaceView
{
    Q_OBJECT
public:
    explicit AccessibilityBanner(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }

Q_SIGNALS:
    void openSettingsRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label;
    QPushButton *m_button;
};

} // namespace gorvina
