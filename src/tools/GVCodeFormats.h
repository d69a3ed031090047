#pragma once

#include "GVJSONSyntax.h"
#include "GVLinePieces.h"
#include "GVTextSearch.h"

#include <QColor>
#include <QList>

#include <optional>

class QTextDocument;

namespace gorvina {

// Colours the code view's text through each block's layout formats, which are drawing state only:
// they never enter the document, its undo history or its change signals. A block's layout is
// rebuilt only when what it should show differs from what it shows.
class GVCodeFormats
{
public:
    struct Colors
    {
        QColor key, string, value, mark, underline;
        bool operator==(const Colors &) const = default;
    };

    // Whole-text inputs in offsets of the text shown, each sorted and free of overlaps; `pieces`
    // says where the document's blocks start in that text.
    struct Inputs
    {
        const GVPieceMap *pieces = nullptr;
        const QList<GVSyntaxSpan> *syntax = nullptr;
        const QList<GVTextRange> *marks = nullptr;
        std::optional<qsizetype> underline;
    };

    explicit GVCodeFormats(QTextDocument *document) : m_document(document) {}

    void setColors(const Colors &colors);
    // Brings every block up to date; `touchedFrom`..`touchedTo` (document positions) were edited and
    // are always rebuilt, since editing a block resets its layout.
    void apply(const Inputs &inputs, qsizetype touchedFrom = -1, qsizetype touchedTo = -1);
    // True while formats are being set, so the view can tell these notifications from edits.
    bool isApplying() const { return m_applying; }

private:
    QTextDocument *m_document;
    Colors m_colors;
    bool m_colorsChanged = true;
    bool m_applying = false;
};

} // namespace gorvina
