#include "CaptureMarkRenderer.h"
#include "CaptureMarkText.h"
#include "CaptureTextEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

const QColor ink(20, 90, 200);

// The bounding box of the pixels drawn in the ink colour (or close to it).
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The ink has blue 200 and red 20 and passes; white fails on red. Antialiased edge
            // pixels count once they are a little over half ink, so faint fringes don't widen the
            // box. With no match the box stays invalid.
            if (qBlue(pixel) > 150 && qRed(pixel) < 120)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestCaptureTextEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textSitsWhereTheMarkIsDrawn();
    void fontFollowsTheSizeStep();
    void everyScriptIsDrawnInABoldFace_data();
    void everyScriptIsDrawnInABoldFace();
    void keys_data();
    void keys();
    void inputMethodComposesInPlace();
};

void TestCaptureTextEditor::textSitsWhereTheMarkIsDrawn()
{
    CaptureMark mark;
    mark.tool = CaptureTool::text;
    mark.color = ink;
    mark.width = 3;
    mark.text = u"Several words wrap inside the box"_s;
    mark.textWidth = 120;

    QWidget canvas;
    canvas.resize(200, 160);
    // The canvas has to be plain white, like the image the mark is drawn into, or the background
    // could differ between the two.
    canvas.setAutoFillBackground(true);
    QPalette colors = canvas.palette();
    colors.setColor(QPalette::Window, Qt::white);
    canvas.setPalette(colors);
    CaptureTextEditor editor(&canvas);
    editor.setSizeStep(mark.width);
    editor.setColor(ink);
    editor.setPlainText(mark.text);
    // The width equals the mark's text width so that both wrap at the same words, and the height
    // leaves room so that nothing scrolls.
    editor.setGeometry(20, 10, int(mark.textWidth), 150);
    mark.start = QPointF(20, 10);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // The caret sits on the editor's left edge, under its border, out of the compared area.
    editor.moveCursor(QTextCursor::Start);

    // Same lines and height as the laid-out mark.
    const QSizeF drawn = CaptureTextLayout(mark).size();
    QCOMPARE(std::ceil(editor.document()->size().height()), drawn.height());
    // Guards the test itself: if the text fitted on one line, equal wrapping would not be tested.
    QVERIFY(drawn.height() >= 2 * QFontMetricsF(editor.font()).lineSpacing());

    // Same pixels: the text the editor shows lies where the mark will be drawn.
    const QImage shown = canvas.grab().toImage();
    QImage rendered(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    CaptureMosaic mosaic(QImage(), QSizeF(canvas.size()));
    drawMarks(painter, {mark}, mosaic);
    painter.end();
    const QRect drawnInk = inkBox(rendered);
    // Two empty boxes would compare as equal, so the mark must really have left ink.
    QVERIFY(drawnInk.isValid());
    // The editor's accent border sits on its edge; compare inside it.
    const QRect inside = QRect(21, 11, int(mark.textWidth) - 2, 148);
    // Both crops are cut with the same rectangle in image pixels, so equal boxes mean equal
    // places. This relies on the grab having a device pixel ratio of 1.
    QCOMPARE(inkBox(shown.copy(inside)), inkBox(rendered.copy(inside)));
}

// Two steps are tried, 6 for 24 pixels and 2 for 16, the second on an editor already set up, so
// that its document's default font is seen to follow.
void TestCaptureTextEditor::fontFollowsTheSizeStep()
{
    CaptureTextEditor editor;
    editor.setSizeStep(6);
    QCOMPARE(editor.font().pixelSize(), 24);
    QCOMPARE(editor.font().weight(), QFont::DemiBold);
    // A document margin would push the text away from the editor's corner, and so from the place
    // where the mark is drawn.
    QCOMPARE(editor.document()->documentMargin(), 0.0);
    QVERIFY(!editor.acceptRichText());
    editor.setSizeStep(2);
    QCOMPARE(editor.document()->defaultFont().pixelSize(), 16);
}

void TestCaptureTextEditor::everyScriptIsDrawnInABoldFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << u"Bold"_s;
    QTest::newRow("chinese") << u"粗体的文字"_s;
    QTest::newRow("mixed") << u"Bold 粗体 text 文字"_s;
}

// The semibold text font falls back to another family for Chinese; that family's bold face must be
// the one drawn, or the Chinese looks thin beside the Latin letters.
void TestCaptureTextEditor::everyScriptIsDrawnInABoldFace()
{
    QFETCH(QString, text);
    // As the drawn mark lays it out, and as the editor shows it while it is typed.
    QTextDocument drawn;
    configureTextDocument(drawn, captureTextFont(3), captureTextBoxLimit);
    drawn.setPlainText(text);
    CaptureTextEditor editor;
    editor.resize(400, 100);
    editor.setPlainText(text);
    QList<QGlyphRun> runs;
    for (QTextDocument *document : {&drawn, editor.document()}) {
        document->documentLayout()->documentSize();
        const QTextLayout *layout = document->firstBlock().layout();
        for (int line = 0; line < layout->lineCount(); ++line)
            runs += layout->lineAt(line).glyphRuns();
    }
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun &run : runs) {
        // The weight class of the face actually used, as its file declares it (700 for bold).
        const QRawFont face = run.rawFont();
        const QByteArray os2 = face.fontTable("OS/2");
        QVERIFY(os2.size() > 6);
        const int weightClass = uchar(os2.at(4)) << 8 | uchar(os2.at(5));
        QVERIFY2(weightClass >= 600, qPrintable(face.familyName() + u" "_s + face.styleName()));
    }
}

// The finished column lists the values the signal is to carry: true for commit, false for cancel,
// and an empty list when the edit goes on.
void TestCaptureTextEditor::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<bool>>("finished");
    QTest::addColumn<QString>("text");

    QTest::newRow("ctrl return commits")
        << int(Qt::Key_Return) << int(Qt::ControlModifier) << QList<bool>{true} << u"ab"_s;
    QTest::newRow("ctrl keypad enter commits")
        << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier) << QList<bool>{true}
        << u"ab"_s;
    // Cancelling leaves the typed text in the editor; the false in the signal is what tells the
    // receiver.
    QTest::newRow("escape cancels") << int(Qt::Key_Escape) << 0 << QList<bool>{false} << u"ab"_s;
    QTest::newRow("return breaks the line") << int(Qt::Key_Return) << 0 << QList<bool>{} << u"ab\n"_s;
}

// Collects every emission rather than the last one, so a key that ended the edit twice would fail
// as well.
void TestCaptureTextEditor::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<bool>, finished);
    QFETCH(QString, text);

    CaptureTextEditor editor;
    QSignalSpy spy(&editor, &CaptureTextEditor::finished);
    QTest::keyClicks(&editor, u"ab"_s);
    QTest::keyClick(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QList<bool> results;
    for (const QList<QVariant> &call : spy)
        results.append(call.first().toBool());
    QCOMPARE(results, finished);
    QCOMPARE(editor.toPlainText(), text);
}

void TestCaptureTextEditor::inputMethodComposesInPlace()
{
    CaptureTextEditor editor;
    QSignalSpy spy(&editor, &CaptureTextEditor::finished);
    QTest::keyClicks(&editor, u"A"_s);

    // A composition is shown at the insertion point without being part of the text yet.
    QInputMethodEvent composing(u"zhong"_s, {});
    QApplication::sendEvent(&editor, &composing);
    QVERIFY(editor.isComposing());
    QCOMPARE(editor.toPlainText(), u"A"_s);
    QCOMPARE(editor.textCursor().block().layout()->preeditAreaText(), u"zhong"_s);
    // The composed text sits after the A, at position 1 in the block.
    QCOMPARE(editor.textCursor().block().layout()->preeditAreaPosition(), 1);

    // Escape while composing belongs to the input method, not to the edit.
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(spy.size(), 0);

    // An event with a commit string and no preedit text ends the composition and inserts the
    // string.
    QInputMethodEvent committed;
    committed.setCommitString(u"中"_s);
    QApplication::sendEvent(&editor, &committed);
    QVERIFY(!editor.isComposing());
    QCOMPARE(editor.toPlainText(), u"A中"_s);

    // Ending the edit mid-composition keeps what was shown.
    QInputMethodEvent pending(u"wen"_s, {});
    QApplication::sendEvent(&editor, &pending);
    // committedText() takes the pending composition into the text and ends it. That is why the
    // next Escape reaches the editor and emits finished, unlike the one above.
    QCOMPARE(editor.committedText(), u"A中wen"_s);
    QVERIFY(!editor.isComposing());
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(spy.size(), 1);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestCaptureTextEditor)
#include "tst_capturetexteditor.moc"
