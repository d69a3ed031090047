/*
 * Runs needsSpaceBetween over pairs of neighbouring words and checks whether a space belongs
 * between them. The decision rests on the characters that meet, on the gap, and on the gap typical
 * of the surrounding text. No engine or image is needed, since the function takes plain strings
 * and numbers.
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
        QTest::addColumn<double>("typicalGap");
        QTest::addColumn<bool>("space");
        QTest::newRow("two words") << "total"
                                   << "items" << 11.0 << 11.0 << true;
        // A narrow gap alone does not join words: between letters, 4 against a typical 6 is still
        // a space.
        QTest::newRow("two words, narrow gap") << "of"
                                               << "you" << 4.0 << 6.0 << true;
        // The gap is about half the typical one and the second part starts with a dot, so the
        // pieces belong together.
        QTest::newRow("dot cut off in code") << "(path)"
                                             << ".read()" << 6.0 << 11.0 << false;
        // A negative gap means that the two boxes overlap.
        QTest::newRow("semicolon overlapping") << "`"
                                               << ";" << -4.0 << 11.0 << false;
        QTest::newRow("word after a dot in code") << "json."
                                                  << "loads" << 4.0 << 11.0 << false;
        QTest::newRow("closing parenthesis") << "read()"
                                             << ")" << 6.0 << 14.0 << false;
        QTest::newRow("sentence after a dot") << "closing."
                                              << "Next" << 7.0 << 6.0 << true;
        QTest::newRow("number after a comma") << "2024,"
                                              << "09:41" << 7.0 << 6.0 << true;
        // Punctuation does not rule out a space: 13 is wider than the typical 11.
        QTest::newRow("space in code before a brace") << "i)"
                                                      << "{" << 13.0 << 11.0 << true;
        // The same pair and gap as in the dot row above, but a typical gap of 0 means there is
        // nothing to compare with, and the space is kept.
        QTest::newRow("too few words to tell") << "(path)"
                                               << ".read()" << 6.0 << 0.0 << true;
        // Ideographs are written without spaces, so even a gap of 9 adds none. Beside a Latin word
        // or a number the gap decides: 5 gives a space, 1 does not.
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
        // The 14 is the line height, which gives the pixel gaps their scale.
        QCOMPARE(needsSpaceBetween(before.toStdString(), after.toStdString(), gap, 14, typicalGap), space);
    }
};

QTEST_APPLESS_MAIN(OcrSpacingTest)
#include "tst_ocrspacing.moc"
