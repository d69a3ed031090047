/*
 * Starts the built command-line tool once per table row and compares what it writes and returns
 * with the row's expectations. The fixture files are written once into a temporary directory, then
 * a data function builds the rows, whose arguments point into that directory, and one test body
 * runs them all. A row carries arguments, bytes for standard input, a locale, the exit status, the
 * full standard output and the beginning of standard error. Across the rows, status 0 means
 * success or identical inputs, 1 means differences were found and 2 means the input or the
 * arguments were refused.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// More output than the tool's 64 KiB write buffer holds, with lines of several lengths.
QString longText()
{
    QStringList lines;
    // The prefix cycles through zero to six three-byte characters, so i = 13 gives six of them
    // followed by "13". Characters therefore fall at shifting byte offsets, and one cut or lost at
    // a buffer boundary would show up in the comparison.
    for (int i = 0; i < 20000; ++i)
        lines.append(QString(i % 7, u'\u4e2d') + QString::number(i));
    // At 100000 bytes this one line is longer than the whole 64 KiB buffer.
    lines.append(QString(100000, u'x'));
    return lines.join(u'\n');
}

} // namespace

// Runs the real gorvina-tool binary: arguments, files, standard streams, locale and exit status.
class TestGorvinaTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once before the tests, and run_data
    // fills the table from which run is called row by row.
    void initTestCase();
    void run_data();
    void run();

private:
    // Builds the name without looking for the file, so it also serves for none.json, which must
    // not exist.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes);

    // Removes the directory and the fixtures in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

// The file is flushed and closed when QFile goes out of scope, so the tool finds it complete. A
// failed QVERIFY leaves this function but not its caller; it still marks the running test as
// failed.
void TestGorvinaTool::write(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestGorvinaTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The keys are deliberately out of alphabetical order, since the formatting row expects "a"
    // before "b".
    write(u"a.json"_s, "{\"b\":1,\"a\":[1,2]}");
    write(u"b.json"_s, "{\"a\":[1],\"b\":1}");
    // Ends after three characters, which is why the rows using this text expect the error at
    // column 4.
    write(u"bad.json"_s, "[1,");
    write(u"left.txt"_s, "x\ny\nz");
    write(u"right.txt"_s, "x\nY\nz");
    // A lone 0xE9 at the end starts a UTF-8 sequence that never continues, so the bytes are not
    // valid UTF-8.
    write(u"latin1.txt"_s, "caf\xe9");
    write(u"long.txt"_s, longText().toUtf8());
    write(u"3mib.json"_s, QByteArray(3 * 1024 * 1024, ' '));
}

void TestGorvinaTool::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    // An empty value here demands that standard error be empty; run() checks that separately.
    QTest::addColumn<QString>("error"); // the start of standard error

    const QString en = u"C"_s;
    const QString zh = u"zh_CN.UTF-8"_s;
    // The expected output stays empty because run() checks the help text only by its first word.
    QTest::newRow("help") << QStringList{u"--help"_s} << QByteArray() << en << 0 << QString() << QString();
    QTest::newRow("format a file") << QStringList{u"format"_s, path(u"a.json"_s)} << QByteArray() << en << 0
                                   << u"{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : 1\n}\n"_s << QString();
    // Besides sorting the keys, this pins the escaping: "/" comes out as "\/", while the Chinese
    // character stays as it is.
    QTest::newRow("format standard input compactly")
        << QStringList{u"format"_s, u"--compact"_s} << QByteArray("{\"z\":\"/\",\"y\":\"\xe4\xb8\xad\"}")
        << en << 0 << u"{\"y\":\"\u4e2d\",\"z\":\"\\/\"}\n"_s << QString();
    QTest::newRow("format invalid JSON")
        << QStringList{u"format"_s, path(u"bad.json"_s)} << QByteArray() << en << 2 << QString()
        << u"Invalid JSON at line 1, column 4: Incomplete input: expected a JSON value\n"_s;
    QTest::newRow("format invalid JSON, Chinese")
        << QStringList{u"format"_s, u"-"_s} << QByteArray("[1,") << zh << 2 << QString()
        << u"JSON 格式异常：第 1 行，第 4 列：内容不完整，需要 JSON 值\n"_s;
    // Element 1 of "a" exists only on the left, so it is reported under its path /a/1 with U+2212,
    // not an ASCII hyphen.
    QTest::newRow("compare-json with differences")
        << QStringList{u"compare-json"_s, path(u"a.json"_s), path(u"b.json"_s)} << QByteArray() << en << 1
        << u"\u2212 /a/1 = 2\n"_s << QString();
    // Neither the order of the keys nor 2.0 in place of 2 counts as a difference.
    QTest::newRow("compare-json identical")
        << QStringList{u"compare-json"_s, path(u"a.json"_s), u"-"_s} << QByteArray("{\"a\":[1,2.0],\"b\":1}")
        << en << 0 << QString() << QString();
    QTest::newRow("compare-json with a broken side")
        << QStringList{u"compare-json"_s, path(u"a.json"_s), path(u"bad.json"_s)} << QByteArray() << en << 2
        << QString() << u"Right: Invalid JSON at line 1"_s;
    QTest::newRow("compare-text, every line")
        << QStringList{u"compare-text"_s, u"--all"_s, path(u"left.txt"_s), path(u"right.txt"_s)}
        << QByteArray() << en << 1
        << u"  x\n\u2212 y\n+ Y\n  z\nCompared: 1 removed / changed lines on the left, 1 added / changed on the right.\n"_s
        << QString();
    QTest::newRow("compare-text identical, every line, Chinese")
        << QStringList{u"compare-text"_s, path(u"left.txt"_s), path(u"left.txt"_s), u"--all"_s}
        << QByteArray() << zh << 0 << u"  x\n  y\n  z\n两侧内容相同。\n"_s << QString();
    // Repeats the two-space mark of unchanged lines after every line feed; the first line gets its
    // own in front.
    QTest::newRow("compare-text, every line, output larger than the write buffer")
        << QStringList{u"compare-text"_s, u"--all"_s, path(u"long.txt"_s), path(u"long.txt"_s)}
        << QByteArray() << en << 0
        << u"  "_s + longText().replace(u'\n', u"\n  "_s) + u"\nBoth sides are identical.\n"_s << QString();
    const QString unifiedHeader =
        u"--- "_s + path(u"left.txt"_s) + u"\n+++ "_s + path(u"right.txt"_s) + u'\n';
    QTest::newRow("compare-text as a unified diff")
        << QStringList{u"compare-text"_s, path(u"left.txt"_s), path(u"right.txt"_s)} << QByteArray() << en
        << 1 << unifiedHeader + u"@@ -1,3 +1,3 @@\n x\n-y\n+Y\n z\n\\ No newline at end of file\n"_s
        << QString();
    QTest::newRow("compare-text without context")
        << QStringList{u"compare-text"_s, u"--context=0"_s, path(u"left.txt"_s), path(u"right.txt"_s)}
        << QByteArray() << en << 1 << unifiedHeader + u"@@ -2 +2 @@\n-y\n+Y\n"_s << QString();
    QTest::newRow("compare-text identical as a unified diff")
        << QStringList{u"compare-text"_s, path(u"left.txt"_s), u"-"_s} << QByteArray("x\ny\nz") << en << 0
        << QString() << QString();
    QTest::newRow("compare-text, a line feed added at the end")
        << QStringList{u"compare-text"_s, u"--context"_s, u"1"_s, path(u"left.txt"_s), u"-"_s}
        << QByteArray("x\ny\nz\n") << en << 1
        << u"--- "_s + path(u"left.txt"_s) +
               u"\n+++ -\n@@ -2,2 +2,2 @@\n y\n-z\n\\ No newline at end of file\n+z\n"_s
        << QString();
    // The "-1" must be taken as the value of --context, not as an option of its own.
    QTest::newRow("context not a count")
        << QStringList{u"compare-text"_s, u"--context"_s, u"-1"_s, path(u"left.txt"_s), path(u"right.txt"_s)}
        << QByteArray() << en << 2 << QString() << u"--context needs a number, not \"-1\"."_s;
    QTest::newRow("clean into one line") << QStringList{u"clean"_s, u"--mode"_s, u"2"_s}
                                         << QByteArray(" a\n\tb ") << en << 0 << u"a b\n"_s << QString();
    QTest::newRow("clean a file, mode given with =")
        << QStringList{u"clean"_s, u"--mode=1"_s, path(u"left.txt"_s)} << QByteArray() << en << 0
        << u"x\ny\nz\n"_s << QString();
    QTest::newRow("missing file") << QStringList{u"format"_s, path(u"none.json"_s)} << QByteArray() << en << 2
                                  << QString() << u"File not found: "_s;
    QTest::newRow("not UTF-8") << QStringList{u"clean"_s, u"--mode"_s, u"0"_s, path(u"latin1.txt"_s)}
                               << QByteArray() << en << 2 << QString()
                               << path(u"latin1.txt"_s) + u" is not valid UTF-8";
    QTest::newRow("not UTF-8, Chinese") << QStringList{u"format"_s} << QByteArray("\"\xff\"") << zh << 2
                                        << QString() << u"标准输入 不是有效的 UTF-8 文本。"_s;
    QTest::newRow("directory") << QStringList{u"format"_s, m_dir.path()} << QByteArray() << en << 2
                               << QString() << u"Cannot read "_s;
    // Inputs larger than a command reads are refused after reading at most one byte past the bound,
    // from files, devices without an end and standard input alike.
    const QString jsonTooLarge = u"JSON input must not exceed 2 MiB.\n"_s;
    QTest::newRow("format a file over 2 MiB") << QStringList{u"format"_s, path(u"3mib.json"_s)}
                                              << QByteArray() << en << 2 << QString() << jsonTooLarge;
    QTest::newRow("format a device without an end")
        << QStringList{u"format"_s, u"/dev/zero"_s} << QByteArray() << en << 2 << QString() << jsonTooLarge;
    // 2097153 bytes, the smallest input past the bound.
    QTest::newRow("format standard input over 2 MiB")
        << QStringList{u"format"_s} << QByteArray(2 * 1024 * 1024 + 1, ' ') << en << 2 << QString()
        << jsonTooLarge;
    QTest::newRow("compare-json of a device without an end")
        << QStringList{u"compare-json"_s, path(u"a.json"_s), u"/dev/zero"_s} << QByteArray() << en << 2
        << QString() << u"Right: JSON input must not exceed 2 MiB.\n"_s;
    QTest::newRow("clean a device without an end")
        << QStringList{u"clean"_s, u"--mode"_s, u"0"_s, u"/dev/zero"_s} << QByteArray() << en << 2
        << QString() << u"/dev/zero is larger than 64 MiB, the most gorvina-tool reads of one input.\n"_s;
    QTest::newRow("compare-text of a device without an end, Chinese")
        << QStringList{u"compare-text"_s, u"/dev/zero"_s, path(u"left.txt"_s)} << QByteArray() << zh << 2
        << QString() << u"/dev/zero 超过 64 MiB，gorvina-tool 每个输入最多读取这么多。\n"_s;
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << QByteArray() << en << 2 << QString()
                                     << u"Unknown command \"frobnicate\"."_s;
    QTest::newRow("mode not a number") << QStringList{u"clean"_s, u"--mode"_s, u"two"_s} << QByteArray() << en
                                       << 2 << QString() << u"--mode needs a number"_s;
    QTest::newRow("one side missing") << QStringList{u"compare-text"_s, path(u"left.txt"_s)} << QByteArray()
                                      << en << 2 << QString() << u"Two inputs are needed"_s;
    QTest::newRow("option of another command") << QStringList{u"clean"_s, u"--compact"_s} << QByteArray()
                                               << en << 2 << QString() << u"Unknown option \"--compact\"."_s;
}

void TestGorvinaTool::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, language);
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(GORVINA_TOOL_PATH), arguments);
    QVERIFY(tool.waitForStarted());
    // QProcess buffers these bytes and passes them on while it waits below. Closing the channel
    // then gives the tool its end of input; without that, a command reading standard input would
    // wait until the timeout.
    tool.write(input);
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    const QString standardOutput = QString::fromUtf8(tool.readAllStandardOutput());
    const QString standardError = QString::fromUtf8(tool.readAllStandardError());

    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(standardError.startsWith(error), qPrintable(standardError));
    // Every string starts with an empty one, so the check above passes for rows that expect no
    // error. This one catches unexpected messages there.
    QCOMPARE(standardError.isEmpty(), error.isEmpty());
    QCOMPARE(tool.exitCode(), status);
    if (arguments.first() == u"--help")
        QVERIFY(standardOutput.startsWith(u"Usage:"));
    else
        QCOMPARE(standardOutput, output);
}

// No window system is needed, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestGorvinaTool)
#include "tst_gorvinatool.moc"
