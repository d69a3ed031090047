/*
 * Checks PropertyList from three sides: the exact bytes it writes, the values that survive writing
 * and reading back, and the input it has to refuse. A refusal shows as an empty byte array from
 * write(), an invalid QVariant from read() or false from writeFile(), and the tests that pass an
 * error string expect it to be filled. Slots ending in _data supply the rows that the slot of the
 * same name fetches with QFETCH. The tests share only sampleTree(), so they can run alone or in
 * any order.
 */
#include "PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// A list holding one record and one string, used wherever a test needs a realistic tree. It has no
// real number and no byte array; tests that need those add them. QVariantMap iterates in key
// order, so the order of the inserts does not affect the expected output.
QVariant sampleTree()
{
    QVariantMap record;
    record.insert(u"text"_s, u"quote \" and <tag> & more"_s);
    record.insert(u"count"_s, qlonglong(42));
    record.insert(u"negative"_s, qlonglong(-7));
    record.insert(u"flag"_s, true);
    record.insert(u"off"_s, false);
    // A null QString is written as an empty string element. The round trip still holds, because Qt
    // compares null and empty strings as equal.
    record.insert(u"empty"_s, QString());
    record.insert(u"none"_s, QVariantList());
    record.insert(u"nothing"_s, QVariantMap());
    // Whole seconds in UTC, matching the written form 2024-05-01T08:30:00Z, which shows neither a
    // fraction nor another offset.
    record.insert(u"when"_s, QDateTime(QDate(2024, 5, 1), QTime(8, 30), QTimeZone::utc()));
    record.insert(u"paths"_s, QVariantList{u"/a/x.txt"_s, u"中文 ✓"_s});
    return QVariantList{record, u"second"_s};
}

} // namespace

class PropertyListTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The exact bytes of the standard writers: declaration, document type, tabs, sorted keys, only
    // <, > and & escaped, empty containers as empty elements.
    void writesTheStandardForm()
    {
        // The root value is not indented under plist, so the number of tabs equals the number of
        // containers around a value: the record has one, its keys two and the strings inside paths
        // three.
        const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                    "<plist version=\"1.0\">\n"
                                    "<array>\n"
                                    "\t<dict>\n"
                                    "\t\t<key>count</key>\n"
                                    "\t\t<integer>42</integer>\n"
                                    "\t\t<key>empty</key>\n"
                                    "\t\t<string></string>\n"
                                    "\t\t<key>flag</key>\n"
                                    "\t\t<true/>\n"
                                    "\t\t<key>negative</key>\n"
                                    "\t\t<integer>-7</integer>\n"
                                    "\t\t<key>none</key>\n"
                                    "\t\t<array/>\n"
                                    "\t\t<key>nothing</key>\n"
                                    "\t\t<dict/>\n"
                                    "\t\t<key>off</key>\n"
                                    "\t\t<false/>\n"
                                    "\t\t<key>paths</key>\n"
                                    "\t\t<array>\n"
                                    "\t\t\t<string>/a/x.txt</string>\n"
                                    "\t\t\t<string>中文 ✓</string>\n"
                                    "\t\t</array>\n"
                                    "\t\t<key>text</key>\n"
                                    "\t\t<string>quote \" and &lt;tag&gt; &amp; more</string>\n"
                                    "\t\t<key>when</key>\n"
                                    "\t\t<date>2024-05-01T08:30:00Z</date>\n"
                                    "\t</dict>\n"
                                    "\t<string>second</string>\n"
                                    "</array>\n"
                                    "</plist>\n";
        QString error;
        QCOMPARE(PropertyList::write(sampleTree(), &error), expected);
        QVERIFY(error.isEmpty());
    }

    // Base64 lines are 76 characters and indented like the element, but never by more than 8 tabs.
    void writesDataInIndentedLines()
    {
        // Sixty bytes divide evenly by three and encode to 80 Base64 characters without padding,
        // which makes one full line of 76 and a rest of 4.
        QVariant nested = QByteArray(60, 'x');
        // Nine lists put the data element at nine tabs, one past the limit, so the tags and the
        // Base64 lines get different indentation.
        for (int i = 0; i < 9; ++i)
            nested = QVariantList{nested};
        const QByteArray out = PropertyList::write(nested);
        const QByteArray base64 = QByteArray(60, 'x').toBase64();
        const QByteArray tabs9(9, '\t');
        const QByteArray tabs8(8, '\t');
        const QByteArray expected = tabs9 + "<data>\n" + tabs8 + base64.left(76) + "\n" + tabs8 +
                                    base64.mid(76) + "\n" + tabs9 + "</data>\n";
        // Only the data element is compared; the nine array tags around it are left to the round
        // trip below.
        QVERIFY2(out.contains(expected), out.constData());
        QCOMPARE(PropertyList::read(out), nested);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QVariant>("tree");
        QTest::newRow("sample") << sampleTree();
        // An XML parser turns a raw CR LF or a lone CR into LF. This row passes only if the writer
        // puts carriage returns in a form that escapes this, such as a character reference.
        QTest::newRow("line breaks survive") << QVariant(u"a\r\nb\rc\n\td"_s);
        QTest::newRow("surrogate pair") << QVariant(u"😀 emoji"_s);
        // Characters at the edges of what XML 1.0 allows, among them C1 controls, Unicode line
        // separators, the noncharacter U+FDD0 and the last code point. U+FFFE is missing because
        // XML excludes it.
        QTest::newRow("every character XML carries")
            << QVariant(u"\u007F\u0080\u0085\u009F\u00A0\u2028\u2029\uFDD0\uFFFD\U0001F600\U0010FFFF"_s);
        // The last value, 18446744073709551615, does not fit in a qlonglong, so the reader needs
        // the unsigned range too. One more is refused in refusesBadInput.
        QTest::newRow("integer extremes") << QVariant(QVariantList{std::numeric_limits<qlonglong>::min(),
                                                                   std::numeric_limits<qlonglong>::max(),
                                                                   std::numeric_limits<qulonglong>::max()});
        // 0.1 comes back equal only if enough digits are written, and the infinities have no
        // digits at all. NaN cannot be a row here, since it never equals itself;
        // readsOtherWritersForms() checks it with isnan.
        QTest::newRow("reals") << QVariant(QVariantList{0.1, -2.5e-300, 1e20, 3.0,
                                                        std::numeric_limits<double>::infinity(),
                                                        -std::numeric_limits<double>::infinity()});
        // The lengths cover the Base64 cases: nothing, two padding characters, one padding
        // character, 57 bytes filling exactly one line of 76, 58 bytes spilling onto a second
        // line, and many lines.
        QTest::newRow("data of every length")
            << QVariant(QVariantList{QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray(57, '\xff'),
                                     QByteArray(58, '\x01'), QByteArray(1000, '\x80')});
        // Exactly MaximumDepth lists around a string must pass; refusesBadInput opens one more.
        // The lambda is called on the spot and returns a QVariant, the type of the column.
        QTest::newRow("deep but allowed") << [] {
            QVariant v = u"leaf"_s;
            for (int i = 0; i < PropertyList::MaximumDepth; ++i)
                v = QVariantList{v};
            return v;
        }();
    }

    void roundTrips()
    {
        QFETCH(QVariant, tree);
        QString error;
        const QByteArray xml = PropertyList::write(tree, &error);
        // write() reports failure by returning nothing, so the error text is printed here instead
        // of a confusing read failure later.
        QVERIFY2(!xml.isEmpty(), qPrintable(error));
        const QVariant back = PropertyList::read(xml, &error);
        QVERIFY2(back.isValid(), qPrintable(error));
        QCOMPARE(back, tree);
    }

    void readsOtherWritersForms()
    {
        // Forms our own writer does not produce in these tests: no encoding or document type,
        // hexadecimal with blanks around it (0x1F is 31), a plus sign, CDATA, character references
        // and Base64 broken in the middle. The two Base64 pieces must join to abcdef.
        const QByteArray xml = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>hex</key><integer> 0x1F </integer>"
                               "<key>plus</key><integer>+5</integer>"
                               "<key>cdata</key><string><![CDATA[a<b]]></string>"
                               "<key>entity</key><string>&#x4E2D;&quot;&apos;</string>"
                               "<key>data</key><data>\n\t\tYWJj\n\t\tZGVm\n</data>"
                               "<key>nan</key><real>nan</real>"
                               "</dict></plist>";
        QString error;
        const QVariantMap map = PropertyList::read(xml, &error).toMap();
        // Checked before the values, because toMap() on an invalid QVariant gives an empty map and
        // each comparison would then fail without saying why.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(map.value(u"hex"_s), QVariant(qlonglong(31)));
        QCOMPARE(map.value(u"plus"_s), QVariant(qlonglong(5)));
        QCOMPARE(map.value(u"cdata"_s), QVariant(u"a<b"_s));
        QCOMPARE(map.value(u"entity"_s), QVariant(u"中\"'"_s));
        QCOMPARE(map.value(u"data"_s), QVariant(QByteArray("abcdef")));
        QVERIFY(std::isnan(map.value(u"nan"_s).toDouble()));
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Every row built on this opening is sound up to the defect it names, so the refusal comes
        // from the content and not from the declaration.
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not XML") << QByteArray("{\"json\": true}");
        QTest::newRow("no plist element") << QByteArray("<array/>");
        QTest::newRow("empty plist") << head + "</plist>";
        QTest::newRow("two roots") << head + "<true/><false/></plist>";
        QTest::newRow("truncated") << head + "<array><string>a</string>";
        QTest::newRow("unknown element") << head + "<set/></plist>";
        QTest::newRow("text in array") << head + "<array>loose</array></plist>";
        QTest::newRow("value without key") << head + "<dict><string>a</string></dict></plist>";
        QTest::newRow("key without value") << head + "<dict><key>a</key></dict></plist>";
        QTest::newRow("element in string") << head + "<string>a<b/></string></plist>";
        QTest::newRow("bad integer") << head + "<integer>12a</integer></plist>";
        // This is 2 to the power of 64, one above the largest unsigned value that round trips. The
        // next row is one below the smallest signed value.
        QTest::newRow("integer too large") << head + "<integer>18446744073709551616</integer></plist>";
        QTest::newRow("integer too small") << head + "<integer>-9223372036854775809</integer></plist>";
        QTest::newRow("double sign") << head + "<integer>--1</integer></plist>";
        QTest::newRow("bad real") << head + "<real>1.5x</real></plist>";
        QTest::newRow("bad Base64") << head + "<data>@@@@</data></plist>";
        // The shape is right but February has no 30th day, so matching the pattern is not enough.
        QTest::newRow("bad date") << head + "<date>2024-02-30T00:00:00Z</date></plist>";
        QTest::newRow("content in true") << head + "<true>yes</true></plist>";
        // The blank after the escape is needed: b is a hexadecimal digit, and without the blank
        // C++ would read it as part of the escape.
        QTest::newRow("raw control character") << head + "<string>a\x1b b</string></plist>";
        // The writer writes UTF-8 only; UTF-7 decodes "+2D0-" to a lone surrogate it could not write.
        const QByteArray body = "<plist version=\"1.0\"><string>a+2D0-b</string></plist>";
        QTest::newRow("UTF-7") << "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + body;
        // The body is plain ASCII and would decode to the same characters in Latin-1, so the
        // declared encoding alone has to cause the refusal.
        QTest::newRow("Latin-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body;
        // A little-endian byte order mark; the loop then widens each ASCII character to two bytes
        // by adding a zero byte.
        QByteArray utf16("\xff\xfe");
        for (char c : QByteArray(QByteArray("<?xml version=\"1.0\"?>") + body))
            utf16.append(c).append('\0');
        QTest::newRow("UTF-16") << utf16;
        // In UTF-8 the byte E9 starts a sequence of three, but a < follows it, so the text cannot
        // be decoded.
        QTest::newRow("not UTF-8") << head + "<string>caf\xe9</string></plist>";
        QByteArray deep = head;
        // The <= makes this MaximumDepth + 1 arrays.
        for (int i = 0; i <= PropertyList::MaximumDepth; ++i)
            deep += "<array>";
        QTest::newRow("too deep") << deep;
    }

    void refusesBadInput()
    {
        QFETCH(QByteArray, xml);
        QString error;
        QVERIFY(!PropertyList::read(xml, &error).isValid());
        QVERIFY(!error.isEmpty());
    }

    // Every truncation and many single-byte changes of a valid file: an answer, never a crash.
    void survivesDamagedInput()
    {
        // The byte array and the real are added so that damage also hits the element kinds
        // sampleTree() lacks.
        const QByteArray valid = PropertyList::write(QVariantList{sampleTree(), QByteArray(40, 'd'), 1.5});
        // Both outcomes are allowed, since cutting only the final newline still leaves a complete
        // document. What must hold is that a refusal brings an error, and the string is new in
        // each pass so an old message cannot satisfy the check.
        for (qsizetype length = 0; length < valid.size(); ++length) {
            QString error;
            if (!PropertyList::read(valid.left(length), &error).isValid())
                QVERIFY(!error.isEmpty());
        }
        for (qsizetype at = 0; at < valid.size(); ++at) {
            // A < breaks the markup, a zero byte is illegal in XML, and an x inside text often
            // leaves a valid file with another value.
            for (char replacement : {'<', '\0', 'x'}) {
                QByteArray damaged = valid;
                damaged[at] = replacement;
                QString error;
                if (!PropertyList::read(damaged, &error).isValid())
                    QVERIFY(!error.isEmpty());
            }
        }
    }

    void refusesValuesWithoutForm_data()
    {
        QTest::addColumn<QVariant>("tree");
        QTest::newRow("control character") << QVariant(QVariantList{u"a\u001Bb"_s});
        QTest::newRow("lone surrogate") << QVariant(QString(QChar(0xD800)));
        // Keys need the same character check as values.
        QTest::newRow("control character in key") << QVariant(QVariantMap{{u"\u0001"_s, 1}});
        QTest::newRow("point") << QVariant(QVariantList{QPoint(1, 2)});
        QTest::newRow("invalid") << QVariant();
    }

    void namesTheFirstCharacterXmlCannotCarry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("character");
        // The expected 0 is not compared in this row. In the next row 0 is a real answer, which is
        // why the function returns an optional and not a plain code.
        QTest::newRow("none") << u"tab\tline\ncr\r\u0085\U0010FFFF"_s << 0u;
        QTest::newRow("null") << QString(QChar(0)) << 0u;
        // The form feed is reported although the vertical tab has the lower code: first means
        // first in the text.
        QTest::newRow("form feed first") << u"a\fb\vc"_s << 0x0Cu;
        QTest::newRow("escape") << u"\u001B"_s << 0x1Bu;
        QTest::newRow("U+FFFE") << u"\uFFFE"_s << 0xFFFEu;
        // D83D followed by DE00 would be a valid pair. Reversed, the low surrogate already stands
        // alone, so it is the one reported.
        QTest::newRow("reversed pair") << QString(QChar(0xDE00)) + QChar(0xD83D) << 0xDE00u;
        QTest::newRow("high surrogate at the end") << u"a"_s + QChar(0xD83D) << 0xD83Du;
    }

    void namesTheFirstCharacterXmlCannotCarry()
    {
        QFETCH(QString, text);
        QFETCH(uint, character);
        const auto found = PropertyList::firstUnsupportedCharacter(text);
        // Comparing with a QByteArray compares the characters of the tag; two plain C strings
        // would compare addresses.
        const bool none = QTest::currentDataTag() == QByteArrayLiteral("none");
        QCOMPARE(found.has_value(), !none);
        if (!none)
            QCOMPARE(uint(*found), character);
    }

    void refusesValuesWithoutForm()
    {
        QFETCH(QVariant, tree);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"x.plist"_s);
        QString error;
        QVERIFY(PropertyList::write(tree, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!PropertyList::writeFile(path, tree));
        // A refused value must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
    }

    void writeFileReplacesOrFailsCleanly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"list.plist"_s);
        QVERIFY(PropertyList::writeFile(path, QVariantList{1}));
        QVERIFY(PropertyList::writeFile(path, sampleTree()));
        QCOMPARE(PropertyList::readFile(path), sampleTree());
        // After a first write and a replacement the folder lists only the target, with no
        // temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"list.plist"_s});

        QString error;
        // writeFile() does not create the missing parent folder; it fails and says so.
        QVERIFY(!PropertyList::writeFile(dir.filePath(u"missing/list.plist"_s), sampleTree(), &error));
        QVERIFY(!error.isEmpty());
        // Emptied so that the last check proves readFile() set the error, not the write before it.
        error.clear();
        QVERIFY(!PropertyList::readFile(dir.filePath(u"none.plist"_s), &error).isValid());
        QVERIFY(!error.isEmpty());
    }

    // Python's plistlib is an independent standard reader and writer: it reads our file, and its own
    // output for the same tree is byte for byte ours.
    void agreesWithPythonPlistlib()
    {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ours.plist"_s);
        QVERIFY(PropertyList::writeFile(path, sampleTree()));
        QProcess process;
        // The asserts check what Python understood, and dumps() sorts keys by default, which
        // allows a byte comparison. The output goes through the binary buffer so that no text
        // encoding touches it.
        process.start(python, {u"-c"_s,
                               u"import plistlib, sys\n"
                               "with open(sys.argv[1], 'rb') as f: tree = plistlib.load(f)\n"
                               "assert tree[0]['text'] == 'quote \" and <tag> & more', tree\n"
                               "assert tree[0]['paths'][1] == '\u4e2d\u6587 \u2713'\n"
                               "assert tree[0]['when'].isoformat() == '2024-05-01T08:30:00'\n"
                               "sys.stdout.buffer.write(plistlib.dumps(tree))\n"_s,
                               path});
        QVERIFY(process.waitForFinished(30000));
        // A failed assert makes Python exit with a nonzero code, and its traceback becomes the
        // failure message.
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QFile ours(path);
        QVERIFY(ours.open(QIODevice::ReadOnly));
        QCOMPARE(process.readAllStandardOutput(), ours.readAll());
    }
};

// PropertyList needs no GUI here, so the test runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(PropertyListTest)
#include "tst_propertylist.moc"
