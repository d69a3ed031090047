/*
 * Checks two decisions made from the positions of recognised text: whether a space belongs between
 * two neighbouring words, and how many leading spaces a line of code gets. The first runs once per
 * row of a data table; the second builds lines by hand and lets the code under test change them in
 * place. All input is literal text and pixel boxes, so no image is read and the tests share no
 * state.
 */
#include "OcrEngine.h"

#include <QtTest>

using namespace gorvina::ocr;

// Where the recogniser's words meet, a space is written or not. Gaps are in pixels of a 14 px line;
// the figures come from monospaced code and proportional interface text as Tesseract boxes them.
class OcrSpacingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spaceBetweenWords_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("gap");
        // Zero means that no typical gap is known for the line.
        QTest::addColumn<double>("typicalGap");
        QTest::addColumn<bool>("space");
        QTest::newRow("two words") << "total"
                                   << "items" << 11.0 << 11.0 << true;
        QTest::newRow("two words, narrow gap") << "of"
                                               << "you" << 4.0 << 6.0 << true;
        QTest::newRow("dot cut off in code") << "(path)"
                                             << ".read()" << 6.0 << 11.0 << false;
        // A negative gap means that the two boxes overlap.
        QTest::newRow("semicolon overlapping") << "`"
                                               << ";" << -4.0 << 11.0 << false;
        // The same 4 px counted as a space in "of you", where 6 is typical; here it is well under
        // the typical 11.
        QTest::newRow("word after a dot in code") << "json."
                                                  << "loads" << 4.0 << 11.0 << false;
        QTest::newRow("closing parenthesis") << "read()"
                                             << ")" << 6.0 << 14.0 << false;
        QTest::newRow("sentence after a dot") << "closing."
                                              << "Next" << 7.0 << 6.0 << true;
        QTest::newRow("number after a comma") << "2024,"
                                              << "09:41" << 7.0 << 6.0 << true;
        QTest::newRow("space in code before a brace") << "i)"
                                                      << "{" << 13.0 << 11.0 << true;
        // Same words and gap as "dot cut off in code", but without a typical gap to compare with
        // the space stays.
        QTest::newRow("too few words to tell") << "(path)"
                                               << ".read()" << 6.0 << 0.0 << true;
        QTest::newRow("two ideographs") << "保"
                                        << "存" << 9.0 << 0.0 << false;
        QTest::newRow("ideograph beside a word, apart") << "打开"
                                                        << "Settings" << 5.0 << 0.0 << true;
        QTest::newRow("ideograph beside a word, close") << "版本"
                                                        << "1.0" << 1.0 << 0.0 << false;
    }

    void spaceBetweenWords()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(double, gap);
        QFETCH(double, typicalGap);
        QFETCH(bool, space);
        QCOMPARE(needsSpaceBetween(before.toStdString(), after.toStdString(), gap, 14, typicalGap), space);
    }

    // A line at x 40 in a block whose left edge is 0: the monospaced one gets the spaces that fill the
    // distance, each over its cell; the proportional one stays as recognised.
    void indentationOfMonospacedLines()
    {
        // Each letter gets a box 6 px wide, so only the x positions tell the two lines apart.
        const auto word = [](const std::vector<std::pair<char, int>> &letters) {
            std::vector<OcrSymbol> symbols;
            for (const auto &[letter, x] : letters)
                symbols.push_back({std::string(1, letter), PixelBox{x, 0, 6, 14}});
            return symbols;
        };
        // The letters start exactly 10 px apart, which gives the cell width.
        OcrLine mono{{40, 0, 60, 14},
                     word({{'r', 41}, {'e', 51}, {'t', 61}, {'u', 71}, {'r', 81}, {'n', 91}})};
        indentMonospacedLine(mono, 0);
        std::string text;
        for (const OcrSymbol &symbol : mono.symbols)
            text += symbol.text;
        QCOMPARE(text, std::string("    return"));
        // Four cells of 10 px before the first letter at 41 start at 1; the right edge stays at 40
        // + 60 = 100, hence the width of 99.
        QCOMPARE(mono.box.x, 1);
        QCOMPARE(mono.box.width, 99);
        for (int i = 0; i < 4; ++i) {
            // The box is optional, and a failed check returns before the lines below dereference
            // it.
            QVERIFY(mono.symbols[size_t(i)].box);
            QCOMPARE(mono.symbols[size_t(i)].box->x, 1 + 10 * i);
            QCOMPARE(mono.symbols[size_t(i)].box->width, 10);
        }

        // The steps between these letters vary from 5 to 14 px, so no common cell width fits.
        OcrLine proportional{
            {40, 0, 60, 14},
            word({{'m', 41}, {'i', 55}, {'n', 60}, {'i', 70}, {'m', 75}, {'u', 89}, {'m', 99}})};
        // Copied first because the call modifies its argument.
        const OcrLine recognised = proportional;
        indentMonospacedLine(proportional, 0);
        QCOMPARE(proportional.symbols.size(), recognised.symbols.size());
        QCOMPARE(proportional.box.x, 40);
    }
};

QTEST_APPLESS_MAIN(OcrSpacingTest)
#include "tst_ocrspacing.moc"
