/*
 * Checks the texts a ClipItem derives for display (title, secondary line, preview), its query
 * matching and its copy behaviour, plus the free functions PreviewPrefix and NonEmptyLines. Small
 * builders make items of one kind, and the data tables pair each item with expected strings that
 * the matching test slot compares. Expected strings are written for an English default locale,
 * which is process-wide state, so it is set once at the start and put back after every test.
 * Limits are counted in UTF-16 units, and the expected lengths are built to land exactly on, just
 * under or just over them.
 */
#include "ClipItem.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

// Lets table columns hold whole ClipItem values, since addColumn and QFETCH pass data through Qt's
// meta-type system. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(ClipItem)

namespace {

// The notice is added after the cut text and does not count towards the 1024 limit: 1025
// characters give 1024 characters plus this string.
const QString TextNotice =
    u"\n\n… Preview truncated. Right-click to view all. Copy and paste retain the full text."_s;
const QString FilesNotice =
    u"\n\n… Preview truncated. Right-click to view all. Copy and paste retain all files."_s;

// Taking an optional lets a row tell "no text at all" (std::nullopt) from "text that is empty";
// both are expected to read as Blank Text.
ClipItem textItem(const std::optional<QString> &text)
{
    ClipItem item;
    item.setKind(ClipItem::Text);
    item.setText(text);
    return item;
}

// A phrase is a Text item with a name on top. An empty name is allowed, and the title then falls
// back to the first non-empty line of the text.
ClipItem phrase(const QString &name, const QString &text)
{
    ClipItem item = textItem(text);
    item.setPhraseName(name);
    return item;
}

// The image file name is a fixed placeholder, because the expected titles depend only on the two
// pixel sizes.
ClipItem imageItem(qint64 width, qint64 height)
{
    ClipItem item;
    item.setKind(ClipItem::Image);
    item.setImageFile(u"11111111-1111-1111-1111-111111111111.png"_s);
    item.setPixelWidth(width);
    item.setPixelHeight(height);
    return item;
}

ClipItem filesItem(const QStringList &paths)
{
    ClipItem item;
    item.setKind(ClipItem::Files);
    item.setFilePaths(paths);
    return item;
}

QString repeated(QChar c, qsizetype count)
{
    return QString(count, c);
}

} // namespace

class ClipItemTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Titles and notices follow the default QLocale, so without this the English expectations
    // would depend on the machine's language.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs even when a comparison fails and leaves the test early, so a test that switches to
    // Chinese cannot spoil the ones after it.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void previewPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QString>("expected");
        // QString comparison treats null and empty as equal, so this row and the zero limit row do
        // not pin down which of the two is returned.
        QTest::newRow("no text") << QString() << qsizetype(5) << QString();
        QTest::newRow("shorter than limit") << u"abc"_s << qsizetype(5) << u"abc"_s;
        QTest::newRow("exactly the limit") << u"abcde"_s << qsizetype(5) << u"abcde"_s;
        QTest::newRow("cut") << u"abcdef"_s << qsizetype(5) << u"abcde"_s;
        QTest::newRow("zero limit") << u"abc"_s << qsizetype(0) << QString();
        // The emoji takes two UTF-16 units, at indexes 2 and 3. A limit of 3 would keep only its
        // first half, so the cut moves back to 2; a limit of 4 keeps it whole.
        QTest::newRow("inside a surrogate pair") << u"ab😀c"_s << qsizetype(3) << u"ab"_s;
        QTest::newRow("after a surrogate pair") << u"ab😀c"_s << qsizetype(4) << u"ab😀"_s;
        // The e and its two marks form one visible character at indexes 2 to 4. Limits 3 and 4
        // both fall inside it, so the whole group is dropped and "ab" remains.
        QTest::newRow("combining mark at the limit") << u"abe\u0301\u0302x"_s << qsizetype(3) << u"ab"_s;
        QTest::newRow("second combining mark at the limit")
            << u"abe\u0301\u0302x"_s << qsizetype(4) << u"ab"_s;
        // A limit of 3 falls between two complete surrogate pairs, yet both together draw one
        // flag. Checking for split surrogates alone would wrongly keep half a flag here.
        QTest::newRow("flag pair") << u"a🇨🇳b"_s << qsizetype(3) << u"a"_s;
    }

    void previewPrefix()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, limit);
        QFETCH(QString, expected);
        QCOMPARE(PreviewPrefix(text, limit), expected);
    }

    void nonEmptyLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("LF") << u"a\nb"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("CR") << u"a\rb"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("CR LF") << u"a\r\nb"_s << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("blank lines between") << u"a\r\n\r\n\n\rb\n"_s << QStringList{u"a"_s, u"b"_s};
        // Trimming covers Unicode white space as well, here U+3000 and the no-break space, while
        // the space inside "a b" stays.
        QTest::newRow("spaces, tabs and ideographic space trimmed")
            << u" \ta b\t \n\u3000c\u00A0"_s << QStringList{u"a b"_s, u"c"_s};
        // Only CR and LF end a line. U+2028 and the vertical tab count as white space but stay in
        // place in the middle of a line.
        QTest::newRow("other breaks are not line ends") << u"a\u2028b\vc"_s << QStringList{u"a\u2028b\vc"_s};
        QTest::newRow("white space only") << u"  \n\t\n"_s << QStringList();
    }

    void nonEmptyLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(NonEmptyLines(text), expected);
    }

    void derivedTexts_data()
    {
        QTest::addColumn<ClipItem>("item");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("preview");

        const QString full = repeated(u'a', 1024);
        QTest::newRow("1024 characters: no notice") << textItem(full) << full << QString() << full;
        QTest::newRow("1025 characters: notice after 1024")
            << textItem(full + u'b') << full << QString() << full + TextNotice;
        // 1023 letters plus e and its accent make 1025 units. Cutting at 1024 would strip the
        // accent, so the preview falls back to 1023 letters before the notice.
        const QString composed = repeated(u'a', 1023) + u"e\u0301"_s;
        QTest::newRow("composed sequence across 1024")
            << textItem(composed) << repeated(u'a', 1023) << QString() << repeated(u'a', 1023) + TextNotice;
        QTest::newRow("surrogate pair across 1024")
            << textItem(repeated(u'a', 1023) + u"😀"_s) << repeated(u'a', 1023) << QString()
            << repeated(u'a', 1023) + TextNotice;
        // Titles are taken from the shortened preview, not the full text: the first 1024
        // characters are all spaces, so "late" is never seen and the white space title is used.
        QTest::newRow("lines after 1024 are not shown")
            << textItem(repeated(u' ', 1024) + u"\nlate"_s) << u"Text (leading whitespace)"_s << QString()
            << repeated(u' ', 1024) + TextNotice;
        QTest::newRow("white space only")
            << textItem(u"  \n\t\n"_s) << u"Text (leading whitespace)"_s << QString() << u"  \n\t\n"_s;
        QTest::newRow("empty text") << textItem(QString()) << u"Blank Text"_s << QString() << u"Blank Text"_s;
        QTest::newRow("no text") << textItem(std::nullopt) << u"Blank Text"_s << QString() << u"Blank Text"_s;
        QTest::newRow("CR LF, CR LF between lines")
            << textItem(u"a\r\n\r\nb"_s) << u"a"_s << u"b"_s << u"a\r\n\r\nb"_s;
        QTest::newRow("later lines joined by spaces") << textItem(u"  one \rtwo\nthree\r\n"_s) << u"one"_s
                                                      << u"two three"_s << u"  one \rtwo\nthree\r\n"_s;
        QTest::newRow("phrase without title")
            << phrase(QString(), u"\n first\nsecond"_s) << u"first"_s << u"second"_s << u"\n first\nsecond"_s;
        // The name replaces "hello" as the title, but the secondary text still starts at the
        // second line, so the first line shows up only in the preview.
        QTest::newRow("phrase with title")
            << phrase(u"Greeting"_s, u"hello\nthere"_s) << u"Greeting"_s << u"there"_s << u"hello\nthere"_s;
        // One missing dimension is enough to leave the size out, even though the height is set.
        QTest::newRow("image without size") << imageItem(0, 1080) << u"Image"_s << QString() << u"Image"_s;
        QTest::newRow("image with size")
            << imageItem(1920, 1080) << u"Image  1920×1080"_s << QString() << u"Image  1920×1080"_s;
        QTest::newRow("three files") << filesItem({u"/a/x.txt"_s, u"/a/y.txt"_s, u"/b/z.txt"_s})
                                     << u"3 file(s)"_s << u"x.txt、y.txt、z.txt"_s
                                     << u"/a/x.txt\n/a/y.txt\n/b/z.txt"_s;
        // A single path shows its name and parent folder, whereas several paths show a count and
        // the joined names.
        QTest::newRow("one file") << filesItem({u"/a/b/report.pdf"_s}) << u"report.pdf"_s << u"/a/b"_s
                                  << u"/a/b/report.pdf"_s;
        // The trailing slash is ignored when finding the name and the parent, but the preview
        // keeps the path as given.
        QTest::newRow("one folder with trailing slash")
            << filesItem({u"/a/b/"_s}) << u"b"_s << u"/a"_s << u"/a/b/"_s;
        QTest::newRow("one file at the root") << filesItem({u"/x"_s}) << u"x"_s << u"/"_s << u"/x"_s;
        QTest::newRow("empty file list") << filesItem({}) << u"0 file(s)"_s << QString() << QString();

        const QString name200 = repeated(u'n', 200);
        QStringList manyFiles;
        for (int i = 0; i < 8; ++i)
            manyFiles.append(u"/d/"_s + name200);
        // Five names of 200 with four separators come to 1004, still within 1023, so a sixth is
        // added. That makes 1205, and the last two names are left out.
        QStringList shownNames(6, name200);
        QTest::newRow("file names stop once past 1023 characters")
            << filesItem(manyFiles) << u"8 file(s)"_s << shownNames.join(u'、')
            << PreviewPrefix(manyFiles.join(u'\n'), 1024) + FilesNotice;
        // The 256 cut applies to each name in a list of several. The preview keeps the full path,
        // as the total is well below 1024.
        const QString longName = repeated(u'L', 300);
        QTest::newRow("file names cut at 256")
            << filesItem({u"/d/"_s + longName, u"/d/b"_s}) << u"2 file(s)"_s << repeated(u'L', 256) + u"、b"_s
            << u"/d/"_s + longName + u"\n/d/b"_s;

        // The slash plus 1023 letters is exactly 1024, so nothing is cut and no notice appears. As
        // a single file, its name is not held to 256 either.
        const QString path1024 = u"/"_s + repeated(u'p', 1023);
        QTest::newRow("last path fills 1024 exactly")
            << filesItem({path1024}) << repeated(u'p', 1023) << u"/"_s << path1024;
        // The first path uses up the limit, so neither the line break nor "/q" fits. The notice is
        // due because a path is left out, though no path is cut.
        QTest::newRow("path filling 1024 with more to follow")
            << filesItem({path1024, u"/q"_s}) << u"2 file(s)"_s << repeated(u'p', 256) + u"、q"_s
            << path1024 + FilesNotice;
        QTest::newRow("one path longer than 1024")
            << filesItem({path1024 + u'p'}) << repeated(u'p', 1024) << u"/"_s << path1024 + FilesNotice;
        // The first path takes 600, the line break 1 and the second slash 1, which leaves 422 of
        // the 1024 for the second path's letters.
        QTest::newRow("two paths past 1024")
            << filesItem({u"/"_s + repeated(u'p', 599), u"/"_s + repeated(u'q', 599)}) << u"2 file(s)"_s
            << repeated(u'p', 256) + u'、' + repeated(u'q', 256)
            << u"/"_s + repeated(u'p', 599) + u"\n/"_s + repeated(u'q', 422) + FilesNotice;

        // A kind with no title rules gives three empty strings, and the text that was set must not
        // leak into any of them.
        ClipItem unknown;
        unknown.setKind(7);
        unknown.setText(u"hidden"_s);
        QTest::newRow("unknown kind") << unknown << QString() << QString() << QString();
    }

    void derivedTexts()
    {
        QFETCH(ClipItem, item);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, preview);
        QCOMPARE(item.primaryText(), primary);
        QCOMPARE(item.secondaryText(), secondary);
        QCOMPARE(item.displayPreview(), preview);
        // Asked again, the cached answers agree.
        QCOMPARE(item.secondaryText(), secondary);
        QCOMPARE(item.displayPreview(), preview);
    }

    void chineseTexts()
    {
        // The Taiwan locale still expects the same simplified wording, so the language decides the
        // text and not the territory.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::Taiwan));
        QCOMPARE(imageItem(1920, 1080).primaryText(), u"图片  1920×1080"_s);
        QCOMPARE(imageItem(0, 0).primaryText(), u"图片"_s);
        QCOMPARE(filesItem({u"/a"_s, u"/b"_s}).primaryText(), u"2 个文件"_s);
        QCOMPARE(textItem(u" "_s).primaryText(), u"文本（开头为空白）"_s);
        QCOMPARE(textItem(QString()).displayPreview(), u"空白文本"_s);
        QCOMPARE(textItem(repeated(u'a', 1025)).displayPreview(),
                 repeated(u'a', 1024) + u"\n\n… 预览已折叠，可右键查看全文；复制和粘贴保留全文。"_s);
        // Only the ending is compared, since this checks the file wording of the notice; where the
        // cut falls is covered by the English rows.
        QVERIFY(filesItem({u"/"_s + repeated(u'p', 1100)})
                    .displayPreview()
                    .endsWith(u"\n\n… 预览已折叠，可右键查看全文；复制和粘贴保留全部文件。"_s));
    }

    void textPreviewLinesAreCachedEvenWhenEmpty()
    {
        const ClipItem blank = textItem(u" \n "_s);
        // An unset optional means "not computed yet", and an empty list means "computed, no
        // lines". Keeping them apart avoids splitting blank text again on each call. The item is
        // const, so reading fills the cache.
        QVERIFY(!blank.previewLines());
        QCOMPARE(blank.textPreviewLines(), QStringList());
        QVERIFY(blank.previewLines().has_value());
    }

    // Cached texts keep the language of their first computation; the title is never cached.
    void cachesKeepTheirFirstLanguage()
    {
        const ClipItem image = imageItem(2, 3);
        // The second path is long enough to force a notice, the only part of a file preview that
        // depends on language.
        const ClipItem files = filesItem({u"/a"_s, u"/"_s + repeated(u'b', 1100)});
        QCOMPARE(image.displayPreview(), u"Image  2×3"_s);
        QVERIFY(files.displayPreview().endsWith(FilesNotice));
        // The switch must come after the previews were read, so that they are already cached in
        // English. Afterwards the previews stay English while primaryText turns Chinese.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(image.displayPreview(), u"Image  2×3"_s);
        QCOMPARE(image.primaryText(), u"图片  2×3"_s);
        QVERIFY(files.displayPreview().endsWith(FilesNotice));
        QCOMPARE(files.primaryText(), u"2 个文件"_s);
    }

    void settingTextOrPathsRefreshesDerivedTexts()
    {
        ClipItem item = textItem(u"old\nline"_s);
        // These first reads fill the caches. Without them the checks after setText would pass even
        // if the setter kept stale values.
        QCOMPARE(item.secondaryText(), u"line"_s);
        QCOMPARE(item.displayPreview(), u"old\nline"_s);
        item.setText(u"new\nsecond\nthird"_s);
        QCOMPARE(item.textPreviewLines(), (QStringList{u"new"_s, u"second"_s, u"third"_s}));
        QCOMPARE(item.secondaryText(), u"second third"_s);
        QCOMPARE(item.displayPreview(), u"new\nsecond\nthird"_s);

        ClipItem files = filesItem({u"/a/x"_s});
        QCOMPARE(files.secondaryText(), u"/a"_s);
        QCOMPARE(files.displayPreview(), u"/a/x"_s);
        // Going from one path to two also changes the form of the secondary text, from a parent
        // folder to joined names.
        files.setFilePaths(QStringList{u"/b/y"_s, u"/b/z"_s});
        QCOMPARE(files.secondaryText(), u"y、z"_s);
        QCOMPARE(files.displayPreview(), u"/b/y\n/b/z"_s);
    }

    void matchesQuery_data()
    {
        QTest::addColumn<ClipItem>("item");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        const ClipItem files = filesItem({u"/docs/quarterly-report.pdf"_s, u"/docs/notes.txt"_s});
        QTest::newRow("path matches whatever the case") << files << u"REPORT"_s << true;
        // The query matches the generated title "2 file(s)", which occurs in neither path. Such
        // rows therefore rely on the English locale.
        QTest::newRow("title of a file list") << files << u"2 FILE"_s << true;
        QTest::newRow("nothing matches") << files << u"invoice"_s << false;
        // An empty query matches nothing, unlike a plain substring search, where an empty string
        // is found in any text.
        QTest::newRow("empty query") << textItem(u"anything"_s) << QString() << false;
        // The word starts at index 2000, far past the 1024 preview limit, so the search has to
        // read the full text.
        QTest::newRow("text beyond the preview")
            << textItem(repeated(u'x', 2000) + u"Needle"_s) << u"nEEDLE"_s << true;
        QTest::newRow("query is not trimmed") << textItem(u"ab"_s) << u" ab"_s << false;
        QTest::newRow("phrase title") << phrase(u"Greeting"_s, u"hello"_s) << u"greet"_s << true;
        QTest::newRow("image title") << imageItem(10, 20) << u"10×20"_s << true;
        QTest::newRow("blank text title") << textItem(QString()) << u"blank"_s << true;
    }

    void matchesQuery()
    {
        QFETCH(ClipItem, item);
        QFETCH(QString, query);
        QFETCH(bool, matches);
        QCOMPARE(item.matchesQuery(query), matches);
    }

    void copiesAreTheSameRecordUntilChanged()
    {
        const ClipItem original = phrase(u"t"_s, u"x"_s);
        ClipItem copy = original;
        QVERIFY(copy.isSameRecord(original));
        // Two items built from equal values are still different records; the test is about shared
        // identity, not equal content.
        QVERIFY(!phrase(u"t"_s, u"x"_s).isSameRecord(original));
        QVERIFY(!copy.displayPreview().isEmpty());
        QVERIFY2(copy.isSameRecord(original), "reading a derived text is not a change");
        // Changing any copy must separate it from its source, and even a field with no effect on
        // the derived texts does so.
        copy.setCreatedAt(QDateTime::currentDateTimeUtc());
        QVERIFY(!copy.isSameRecord(original));
        QCOMPARE(original.text(), std::optional<QString>(u"x"_s));
    }
};

// Runs the tests with a core application, without a GUI. The moc include must follow the class,
// because Q_OBJECT is used in this source file and the generated code needs the full definition.
QTEST_GUILESS_MAIN(ClipItemTest)
#include "tst_clipitem.moc"
