#pragma once

#include "GVAppearance.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace gorvina {

class GVPanelStyle;
class GVSurfaceView;

// Content whose colours are computed from the panel colour rather than resolved while painting.
class GVPanelColorUpdating
{
public:
    virtual ~GVPanelColorUpdating() = default;
    virtual void applyColors() = 0;
};

// Asks a view tree to repaint with current colours: each view repaints and, when it computes its
// colours, applies them again; depth first, in child order.
void RefreshPanelContent(QWidget *view);

// The background of a floating panel: the panel colour as a rounded tint, translucent by the
// style's transparency, with the desktop blurred behind it when the compositor can. It follows its
// style's announcements, the desktop's display options and appearance changes.
class GVPanelSurfaceView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double CornerRadius = 18;

    // `style` must outlive the view; none means the shared style.
    explicit GVPanelSurfaceView(GVPanelStyle *style = nullptr, QWidget *parent = nullptr);

    GVPanelStyle *style() const { return m_style; }
    GVSurfaceView *tintView() const { return m_tintView; }
    // Whether the desktop behind the panel is blurred (the blur is a property of the window).
    bool blurVisible() const { return m_blurVisible; }
    // The appearance forced on the content (Custom colours only), or none to follow the desktop.
    std::optional<GVAppearance> contentAppearance() const { return m_contentAppearance; }
    QSize maskSize() const { return m_maskSize; }
    QRegion blurRegion() const { return m_blurRegion; }

    void refreshStyle();

    // Relative luminance of an sRGB colour; below 0.179 light text reads better than dark.
    static double relativeLuminance(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyAppearance(QWidget *child) const;
    void applyWindowEffects();

    GVPanelStyle *m_style = nullptr;
    GVSurfaceView *m_tintView = nullptr;
    bool m_blurVisible = false;
    bool m_refreshQueued = false;
    std::optional<GVAppearance> m_contentAppearance;
    QSize m_maskSize;
    QRegion m_blurRegion;
};

} // namespace gorvina
