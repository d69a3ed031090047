/*
 * Paints one row from its item in the model and the panel state given by the source. paint picks
 * one of four layouts: expanded image, any other expanded row, collapsed phrase or collapsed plain
 * row. The body text of an expanded row is left to the view placed at textPreviewFrame. A
 * thumbnail not yet in memory is requested while a symbol stands in for it, and its arrival
 * repaints the list. The margins used here have counterparts in ClipRowHeights and must change
 * together with them.
 */
#include "ClipCellDelegate.h"

#include "ClipListModel.h"
#include "ClipRowHeights.h"
#include "ClipboardStore.h"
#include "GVTheme.h"
#include "PanelFonts.h"
#include "RelativeTime.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The index takes 6 to 24 and the small icon 28 to 60, which leaves a gap of 8 before the text.
constexpr double kTextLeft = 68;

// Replaces each break by one space, so the length of the text and all positions in it stay the
// same.
QString singleLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

void drawLine(QPainter *p, const QString &text, const QFont &font, const QColor &color, const QRectF &frame,
              Qt::Alignment alignment, Qt::TextElideMode elide)
{
    p->setFont(font);
    p->setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(singleLine(text), elide, frame.width());
    p->drawText(frame, int(alignment) | Qt::TextSingleLine, shown);
}

// Wrapped text from the top of `frame`, as many whole lines as fit (at most `maxLines`); when text
// remains, the last line shown ends in an ellipsis.
void drawWrapped(QPainter *p, const QString &text, const QFont &font, const QColor &color,
                 const QRectF &frame, int maxLines)
{
    QString laidOut = text;
    // The pair has to go first, or "\r\n" would become two separators and show an empty line.
    laidOut.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    laidOut.replace(u'\r', QChar::LineSeparator);
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    bool truncated = false;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(frame.width());
        // Tested before the line is kept: with a frame 32 high and lines of 16, two lines fit and
        // a third one marks the text as truncated.
        if (y + line.height() > frame.height() || lines.size() == maxLines) {
            truncated = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        lines.append(line);
    }
    layout.endLayout();
    p->setPen(color);
    p->setFont(font);
    // When text is cut off, the last fitting line is held back to be drawn elided below. With
    // three fitting lines and more to come, two are drawn as laid out. If not even one line fits,
    // nothing is drawn.
    const qsizetype drawnWhole = truncated && !lines.isEmpty() ? lines.size() - 1 : lines.size();
    for (qsizetype i = 0; i < drawnWhole; ++i)
        lines[i].draw(p, frame.topLeft());
    if (drawnWhole < lines.size()) {
        const QTextLine &last = lines.last();
        const QRectF lineFrame(frame.left(), frame.top() + last.y(), frame.width(), last.height());
        // Takes all the remaining text rather than this line alone, so that the elision can see
        // what follows; breaks become spaces to keep it on one line.
        const QString rest = singleLine(laidOut.mid(last.textStart()));
        p->drawText(lineFrame, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    QFontMetricsF(font).elidedText(rest, Qt::ElideRight, frame.width()));
    }
}

// The largest rectangle with the image's proportions, centred in the frame: 200 by 100 in a frame
// of 32 by 32 becomes 32 by 16 with 8 free above and below. Small images are enlarged too. An
// empty size gives the frame itself.
QRectF aspectFit(const QSizeF &image, const QRectF &frame)
{
    if (image.isEmpty())
        return frame;
    const QSizeF fitted = image.scaled(frame.size(), Qt::KeepAspectRatio);
    return {frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

} // namespace

ClipCellDelegate::ClipCellDelegate(ClipCellSource &source, ClipListModel &model, ClipboardStore &store,
                                   QObject *parent)
    : QStyledItemDelegate(parent), m_source(source), m_model(model), m_store(store)
{
}

QString ClipCellDelegate::indexLabelText(int row)
{
    return row >= 0 && row <= 8 ? QString::number(row + 1) : u"·"_s;
}

QRectF ClipCellDelegate::cellRect(const QRect &rowRect)
{
    return QRectF(rowRect).adjusted(0, RowSpacing / 2, 0, -RowSpacing / 2);
}

namespace {

// Phrases show no time, so their text runs up to 12 from the right edge, while other rows leave 82
// for the time column. A cell 400 wide gives 320 or 250.
double contentWidth(const ClipItem &item, double cellWidth)
{
    return item.phraseName() ? std::max(cellWidth - 68 - 12, 40.0) : std::max(cellWidth - 68 - 82, 40.0);
}

// Includes a gap of 5 below the title, and is 0 for a phrase without a name, so callers can add it
// without checking.
double titleHeight(const ClipItem &item, double contentWidth)
{
    if (!item.phraseName() || item.phraseName()->isEmpty())
        return 0;
    return measureTextHeight(*item.phraseName(), ClipRowHeights::titleFont(), contentWidth,
                             std::numeric_limits<double>::infinity()) +
           5;
}

} // namespace

// Placed from the bottom up: a cell 100 high without a title gives a frame 84 high starting at 8.
// A title of 21 shrinks it to 63 and moves its top to 29, just below the title.
QRectF ClipCellDelegate::textPreviewFrame(const ClipItem &item, const QRectF &cell)
{
    const double cw = contentWidth(item, cell.width());
    const double h = std::max(cell.height() - 16 - titleHeight(item, cw), 20.0);
    return {cell.left() + kTextLeft, cell.top() + cell.height() - 8 - h, cw, h};
}

// The spacing added here is taken off again by cellRect: a height of 48 makes a row of 53 whose
// cell starts 2.5 down. The width is nominal, since the list stretches its rows to its own width.
QSize ClipCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {1, int(std::lround(m_source.rowHeight(index.row()) + RowSpacing))};
}

void ClipCellDelegate::paintIcon(QPainter *p, const QWidget *view, const ClipItem &item,
                                 const QRectF &frame) const
{
    if (item.kind() == ClipItem::Image && item.imageFile()) {
        const QImage thumbnail = m_store.thumbnailForItem(item);
        if (!thumbnail.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(frame, 6, 6);
            p->save();
            p->setClipPath(clip, Qt::IntersectClip);
            p->drawImage(aspectFit(thumbnail.deviceIndependentSize(), frame), thumbnail);
            p->restore();
            return;
        }
        const QString name = *item.imageFile();
        if (!m_requestedThumbnails.contains(name)) {
            // Painting happens often, and the set keeps a pending file from being requested each
            // time. The name goes in before the request, so a completion that ran at once would
            // still find it to remove.
            m_requestedThumbnails.insert(name);
            const auto *list = qobject_cast<const QAbstractItemView *>(view);
            // The completion may run after the list or the delegate is gone, so it holds guarded
            // pointers to both. The viewport is the widget to update because a scroll area draws
            // its contents there.
            QPointer<QWidget> viewport(list ? list->viewport() : nullptr);
            QPointer<ClipCellDelegate> self(const_cast<ClipCellDelegate *>(this));
            m_store.requestThumbnailForItem(item, [self, name, viewport](const QImage &image) {
                // A thumbnail that could not be made stays requested, so it is not asked for again.
                if (image.isNull() || !self)
                    return;
                // With the name gone, the thumbnail can be requested again should the store drop
                // it later.
                self->m_requestedThumbnails.remove(name);
                if (viewport)
                    viewport->update();
            });
        }
    }
    QPainterPath background;
    background.addRoundedRect(frame, 6, 6);
    p->fillPath(background, GVTheme::fieldColorForView(view));
    const int side = int(std::min(frame.width(), frame.height()));
    const QPixmap symbol = m_icons.symbol(item.kind(), GVTheme::secondaryLabel().resolved(view), side,
                                          p->device()->devicePixelRatioF());
    const QRectF target(frame.center().x() - side / 2.0, frame.center().y() - side / 2.0, side, side);
    // The source rectangle is in the pixmap's own pixels, so a symbol made for a dense screen
    // still fills the square target exactly.
    p->drawPixmap(target, symbol, QRectF(QPointF(0, 0), symbol.size()));
}

void ClipCellDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const ClipItem *item = m_model.itemAt(row);
    if (!item)
        return;
    const QWidget *view = option.widget;
    const GVAppearance appearance = GVEffectiveAppearance(view);
    const QColor label = GVTheme::label().resolved(appearance);
    const QColor secondary = GVTheme::secondaryLabel().resolved(appearance);
    const QRectF cell = cellRect(option.rect);
    const double W = cell.width();
    const double H = cell.height();

    const bool expanded = m_source.isSelectedRow(row);
    const bool phrase = item->phraseName().has_value();
    const bool imagePreview = expanded && item->kind() == ClipItem::Image;
    const bool shelf = m_source.showingShelf();

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on coordinates are relative to the cell, and the clip keeps oversized content from
    // spilling into neighbouring rows.
    p->translate(cell.topLeft());
    p->setClipRect(QRectF(0, 0, W, H));

    if (expanded) {
        QPainterPath background;
        background.addRoundedRect(QRectF(0, 0, W, H), 10, 10);
        p->fillPath(background, GVTheme::selectionColorForView(view));
    }

    const double cw = contentWidth(*item, W);
    const bool titleShown = phrase && !item->phraseName()->isEmpty();
    const double th = titleHeight(*item, cw);
    // Only a collapsed plain row centres its index and time over the full height; the other rows,
    // which can be tall, pin them near the top.
    const bool collapsedLine = !phrase && !expanded;
    const QColor indexColor = expanded ? GVTheme::selectionBorderForView(view) : secondary;
    const QRectF indexFrame = collapsedLine ? QRectF(6, 0, 18, H) : QRectF(6, 4, 18, 18);
    drawLine(p, indexLabelText(row), panelFont(11, QFont::DemiBold), indexColor, indexFrame,
             Qt::AlignHCenter | Qt::AlignVCenter, Qt::ElideNone);

    if (!shelf && !phrase) {
        // The column runs from W - 78 to W - 8. contentWidth ends the text at W - 82, so 4 stay
        // free between them.
        const QRectF timeFrame = collapsedLine ? QRectF(W - 78, 0, 70, H) : QRectF(W - 78, 6, 70, 16);
        drawLine(p, relativeTimeText(item->createdAt(), QDateTime::currentDateTimeUtc()), panelFont(11),
                 secondary, timeFrame, Qt::AlignRight | Qt::AlignVCenter, Qt::ElideRight);
    }
    // The height th was measured with the same text, font and width, so it, rather than the high
    // line limit, decides how much is shown.
    if (titleShown)
        drawWrapped(p, *item->phraseName(), ClipRowHeights::titleFont(), label, QRectF(kTextLeft, 8, cw, th),
                    1000);

    if (imagePreview) {
        drawLine(p, item->primaryText(), panelFont(13), label, QRectF(kTextLeft, 6, cw, 18),
                 Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
        // The name line ends at 24 and 8 stay free at the bottom: a row 220 high gives a picture
        // 184 high starting at 28. ClipRowHeights adds the same 36 to an image's height.
        const double h = std::max(H - 36, 32.0);
        paintIcon(p, view, *item, QRectF(kTextLeft, H - 8 - h, cw, h));
    } else if (expanded) {
        paintIcon(p, view, *item, QRectF(28, 8, 32, 32));
    } else if (phrase) {
        paintIcon(p, view, *item, QRectF(28, 8, 32, 32));
        // The body gets what is left after the title and 8 above and below. With th at 21 and a
        // body capped at 32, phraseHeight gives 73, which leaves 36 here.
        drawWrapped(p, item->displayPreview(), panelFont(13), label,
                    QRectF(kTextLeft, th + 8, cw, H - th - 16), 2);
    } else {
        paintIcon(p, view, *item, QRectF(28, (H - 32) / 2, 32, 32));
        const QString second = item->secondaryText();
        if (second.isEmpty()) {
            drawLine(p, item->primaryText(), panelFont(13), label, QRectF(kTextLeft, 0, cw, H),
                     Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
        } else {
            // The two lines meet at the middle of the cell, the first aligned to the bottom of the
            // upper half and the second to the top of the lower. The second is elided in the
            // middle, so both its start and its end stay readable.
            drawLine(p, item->primaryText(), panelFont(13), label, QRectF(kTextLeft, 1, cw, H / 2),
                     Qt::AlignLeft | Qt::AlignBottom, Qt::ElideRight);
            drawLine(p, second, panelFont(11), secondary, QRectF(kTextLeft, H / 2, cw, H / 2 - 4),
                     Qt::AlignLeft | Qt::AlignTop, Qt::ElideMiddle);
        }
    }
    p->restore();
}

// On the shelf the tooltip is the item's first path; on other rows one still open from before is
// hidden. Returning true tells the view that the event is dealt with.
bool ClipCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const ClipItem *item = m_model.itemAt(index.row());
    if (event->type() != QEvent::ToolTip || !item)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const bool hasPath = item->filePaths() && !item->filePaths()->isEmpty();
    if (m_source.showingShelf() && hasPath)
        QToolTip::showText(event->globalPos(), item->filePaths()->first(), view);
    else
        QToolTip::hideText();
    return true;
}

} // namespace gorvina
