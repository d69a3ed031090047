#pragma once

#include "CaptureMark.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QTextDocument>

class QPainter;

namespace gorvina {

// Layout boxes are this tall, and this wide when a text mark has no wrap width of its own.
inline constexpr qreal captureTextBoxLimit = 10000;

// The semibold system font of a text size step: 2, 3 and 6 give 16, 18 and 24 pixels.
QFont captureTextFont(qreal sizeStep);

struct CaptureTextAttributes
{
    QColor color;
    QFont font;
};

CaptureTextAttributes textAttributes(const CaptureMark &mark);

// The width a text mark wraps at: its own width when it has one, the box limit otherwise.
qreal textLayoutWidth(const CaptureMark &mark);

// Sets up a document the way text marks are laid out, so the in-place editor, the bounds and the
// drawing all break lines at the same places.
void configureTextDocument(QTextDocument &document, const QFont &font, qreal layoutWidth);

// One text mark laid out once, for measuring and drawing it in the same pass.
class CaptureTextLayout
{
public:
    explicit CaptureTextLayout(const CaptureMark &mark);

    // The laid-out text's extent within its box, rounded up to whole points.
    QSizeF size() const;
    void draw(QPainter &painter) const;

private:
    CaptureMark m_mark;
    QTextDocument m_document;
};

} // namespace gorvina
