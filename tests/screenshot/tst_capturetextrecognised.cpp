/*
 * Draws lines of text into images, runs them through TextRecognizer with its helper program, and
 * checks that the resulting character boxes match where the glyphs were drawn. The drawing step
 * notes the centre of each character, and recognition returns boxes in the same image pixels, so
 * the two can be compared directly. The centres then serve as pointer positions for finding
 * characters and for selecting text.
 */
#include "CaptureText.h"
#include "TextRecognizer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// One line of text drawn at a known place, with the horizontal centre of each of its characters.
struct RenderedLine
{
    QImage image;
    QStringList characters;
    // Runs parallel to characters: one index names the same character in both lists.
    QList<qreal> centres;
    qreal middle = 0;
};

RenderedLine renderLine(const QString &text, const QStringList &families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(20);
    const QFontMetricsF metrics(font);
    const qreal margin = 30;
    RenderedLine line;
    line.image = QImage(int(std::ceil(metrics.horizontalAdvance(text) + 2 * margin)),
                        int(std::ceil(metrics.height() + 2 * margin)), QImage::Format_RGB32);
    line.image.fill(Qt::white);
    QPainter painter(&line.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    // drawText places the baseline, so the ascent is added to put the top of the line at the
    // margin. The middle below is measured from that same top.
    painter.drawText(QPointF(margin, margin + metrics.ascent()), text);
    line.middle = margin + metrics.height() / 2;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next <= start)
            continue;
        // Both edges come from the width of the whole text before them, so kerning and shaping
        // count as they do in the drawn line. Summed widths of single characters could drift from
        // it.
        const qreal left = metrics.horizontalAdvance(text.left(start));
        const qreal right = metrics.horizontalAdvance(text.left(next));
        line.characters << text.mid(start, next - start);
        line.centres << margin + (left + right) / 2;
        start = next;
    }
    return line;
}

CaptureTextLines recognise(const QImage &image)
{
    TextRecognizer::Options options;
    options.helperPath = QString::fromUtf8(GORVINA_OCR_HELPER);
    options.languages = u"chi_sim+eng"_s;
    TextRecognizer recognizer(options);
    // The spy must exist before recognize is called, or an early signal could be missed.
    QSignalSpy spy(&recognizer, &TextRecognizer::finished);
    const quint64 id = recognizer.recognize(image);
    // Recorded signals are looked through first; when they run out, wait blocks for up to 60
    // seconds for another. Results with a different id are passed over, and a timeout leads to the
    // empty list, which fails the caller's line count.
    for (int i = 0; i < spy.size() || spy.wait(60000); ++i) {
        if (spy.at(i).at(0).value<quint64>() == id)
            return captureTextLines(spy.at(i).at(1).value<TextRecognition>().observations,
                                    QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    return {};
}

QString describe(const CaptureTextLine &line)
{
    QStringList parts;
    for (qsizetype i = 0; i < line.characters.size(); ++i)
        parts << u"'%1' %2–%3"_s.arg(line.characters[i]).arg(line.boxes[i].left()).arg(line.boxes[i].right());
    return parts.join(u", "_s);
}

} // namespace

// Recognised lines of Chinese and mixed text against where their characters were drawn: the character
// under the pointer, a selection dragged between two characters, and the highlight of every character.
class TestCaptureTextRecognised : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void charactersSitUnderTheirGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("families");
        const QStringList cjk{u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s};
        QTest::newRow("Chinese with full-width punctuation") << u"好的，我们去公园散步吧。"_s << cjk;
        QTest::newRow("Chinese and English words") << u"打开 Settings 设置页面"_s << cjk;
        QTest::newRow("Chinese with a comma inside") << u"如果不保存，您的更改将会丢失。"_s << cjk;
        QTest::newRow("Chinese alone") << u"显示隐藏的文件和文件夹"_s << cjk;
    }
    void charactersSitUnderTheirGlyphs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, families);
        const RenderedLine rendered = renderLine(text, families);
        const CaptureTextLines lines = recognise(rendered.image);
        QCOMPARE(lines.size(), 1);
        const CaptureTextLine &line = lines.first();
        // The text must match exactly, because the loop below uses one index for the drawn
        // characters and the recognised ones.
        QCOMPARE(line.text(), text);
        for (qsizetype i = 0; i < rendered.characters.size(); ++i) {
            const QPointF centre(rendered.centres[i], rendered.middle);
            const std::optional<CaptureTextPosition> position = captureTextPosition(lines, centre, true);
            QVERIFY(position);
            QVERIFY2(position->character == i,
                     qPrintable(u"'%1' at %2 finds '%3'; boxes: %4"_s.arg(rendered.characters[i])
                                    .arg(centre.x())
                                    .arg(line.characters.value(position->character))
                                    .arg(describe(line))));
            // A space has no glyph to sit under, so only its position is checked, not its box.
            if (rendered.characters[i] != u" "_s)
                QVERIFY2(line.boxes[i].left() <= centre.x() && centre.x() <= line.boxes[i].right(),
                         qPrintable(describe(line)));
        }
        // A drag from the second character to the last but one copies exactly those.
        const qsizetype n = rendered.characters.size();
        // For the 12 characters of the first row, the anchor is index 1 and the end index 10, and
        // mid(1, 10) gives the ten characters between the outer two. The end is looked up without
        // requiring a hit, as the nearest character is enough for a drag.
        const auto anchor = captureTextPosition(lines, QPointF(rendered.centres[1], rendered.middle), true);
        const auto end = captureTextPosition(lines, QPointF(rendered.centres[n - 2], rendered.middle), false);
        QVERIFY(anchor && end);
        QCOMPARE(selectedText(lines, *anchor, *end), rendered.characters.mid(1, n - 2).join(QString()));
        // The highlight boxes follow one another without covering a glyph twice.
        for (qsizetype i = 1; i < line.boxes.size(); ++i)
            QVERIFY2(line.boxes[i - 1].right() <= line.boxes[i].left() + 0.5, qPrintable(describe(line)));
    }
};

} // namespace gorvina

// Fonts and text drawing need a GUI application object, so the guiless main would not do here.
QTEST_MAIN(gorvina::TestCaptureTextRecognised)
#include "tst_capturetextrecognised.moc"
