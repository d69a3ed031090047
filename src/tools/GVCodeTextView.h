#pragma once

#include "GVCodeFormats.h"
#include "GVFoldModel.h"
#include "GVJSONSyntax.h"
#include "GVLinePieces.h"
#include "GVTextSearch.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextBlock>

#include <optional>

namespace gorvina {

class GVCodeGutter;

// The editor of both tools panes: a gutter with line numbers and fold arrows, JSON colours, indent
// guides, folding of bracketed blocks and full-width line highlights. Folding works on a display
// copy: `sourceText` and copying everything always give the unfolded text.
class GVCodeTextView : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The gutter's width and fold zone up to four-digit line numbers; longer numbers widen both.
    static constexpr int GutterWidth = 44;
    static constexpr int FoldZoneStart = 28;
    // Qt wraps a line at word boundaries in time that grows with the square of its length (a 2 MiB
    // line takes minutes), so a text holding a line longer than this wraps anywhere instead, which
    // is linear and, unlike one endless line, lets every paint draw only the visual lines in sight.
    static constexpr qsizetype LongLineLimit = 10'000;

    explicit GVCodeTextView(QWidget *parent = nullptr);
    ~GVCodeTextView() override;

    bool showsLineNumbers() const { return m_showsLineNumbers; }
    void setShowsLineNumbers(bool shows);
    bool showsGuides() const { return m_showsGuides; }
    void setShowsGuides(bool shows);
    bool jsonSyntax() const { return m_jsonSyntax; }
    void setJsonSyntax(bool on);
    bool foldingEnabled() const { return m_foldingEnabled; }
    // Reloads the unfolded text, so every block opens again.
    void setFoldingEnabled(bool enabled);

    // The only way text is loaded: resets folds, highlights, marks and the undo history.
    void setContent(const QString &text);
    // The unfolded text when folding, otherwise what is shown.
    QString sourceText() const;
    // What the document holds, with line feeds between blocks and every character kept as typed.
    QString displayedText() const;

    void refreshLines();
    void refreshSyntax();
    void toggleFoldAtLine(qsizetype sourceLine);
    void expandAll();
    void collapseAll();

    // Highlights display lines across the full width, wrapped continuation lines included.
    void highlightLines(const QList<qsizetype> &displayLines, const QColor &color);
    // The red underline under one character, or none.
    void setUnderline(std::optional<qsizetype> offset);
    std::optional<qsizetype> underline() const { return m_underline; }
    // Search marks in displayed-text offsets, sorted.
    void setMarks(const QList<GVTextRange> &marks);
    const QList<GVTextRange> &marks() const { return m_marks; }

    // Where an offset in the displayed text lies in the document, which holds a long line in pieces.
    int documentPosition(qsizetype textOffset) const { return int(m_pieces.documentPosition(textOffset)); }

    // The rectangle of a display line's first visual line, in viewport coordinates.
    QRectF rectForLine(qsizetype displayLine) const;

    const QList<qsizetype> &lineOffsets() const { return m_lineOffsets; }
    const QList<qsizetype> &sourceLineNumbers() const { return m_sourceLineNumbers; }
    const GVFoldRanges &foldRanges() const { return m_foldRanges; }
    const QSet<qsizetype> &collapsedLines() const { return m_collapsedLines; }
    const QSet<qsizetype> &changedLines() const { return m_changedLines; }
    QColor changeColor() const { return m_changeColor; }
    bool isComposing() const;

    int gutterWidth() const { return GutterWidth + m_gutterGrowth; }
    // Paints the gutter for the part of it given (called by the gutter widget).
    void paintGutter(QPaintEvent *event);
    void gutterClicked(const QPoint &position);

Q_SIGNALS:
    // The user changed the text (typing, pasting, undo); loading with `setContent` does not count.
    void edited();
    // A block was folded or opened by its arrow; what is shown, and every offset in it, changed.
    void foldToggled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void documentChanged(int position, int removed, int added);
    void renderFolds();
    void loadDisplay(const QString &displayed);
    void applyFormats(qsizetype touchedFrom = -1, qsizetype touchedTo = -1);
    void updateColors();
    void fitWrapping(bool hasLongLine);
    void keepLongLinesShaped(QTextBlock from, const QTextBlock &to);
    void numberLines(qsizetype count);
    void fitGutter();
    void markPieces(const QList<int> &continuations);
    bool piecesMayFollowWidth() const;
    void fitPiecesToWidth(qsizetype top);
    qsizetype columnsPerRow(QStringView sample) const;
    QRectF firstLineRect(const QTextBlock &block) const;

    GVCodeGutter *m_gutter = nullptr;
    int m_gutterGrowth = 0;
    GVCodeFormats m_formats;
    bool m_showsLineNumbers = true;
    bool m_showsGuides = false;
    bool m_jsonSyntax = false;
    bool m_foldingEnabled = false;
    bool m_loading = false;
    std::optional<QString> m_fullContent;
    QList<qsizetype> m_lineOffsets{0};
    QList<qsizetype> m_sourceLineNumbers{1};
    GVFoldRanges m_foldRanges;
    QSet<qsizetype> m_collapsedLines;
    QSet<qsizetype> m_changedLines;
    QColor m_changeColor;
    QList<GVSyntaxSpan> m_syntax;
    QList<GVTextRange> m_marks;
    std::optional<qsizetype> m_underline;
    // Whether the document may hold pieces, so edits read where they are; the map is empty otherwise.
    bool m_holdsPieces = false;
    // The characters of one visual line the pieces were cut for, 0 when unknown.
    qsizetype m_pieceColumns = 0;
    GVPieceMap m_pieces;
};

} // namespace gorvina
