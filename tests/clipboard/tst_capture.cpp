// What one pasteboard change becomes in the history: the text, file and image decisions, the
// content hashes, the size limits and the order of entries while pictures are being normalised.
#include "ClipboardCapture.h"
#include "ClipboardStore.h"
#include "ForgedPng.h"
#include "Pasteboard.h"
#include "TemporaryHome.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

// A quality of -1 means the format's default. A failed encoding ends the program, since the tests
// built on the bytes would have nothing meaningful to check.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        qFatal("cannot encode a test picture as %s", format);
    return bytes;
}

// The channels wrap at 256, so column 300 has red 44. The picture depends on its size alone, and
// the RGB32 format carries no alpha.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return image;
}

// The headers of `jpeg` claiming the given size, up to and with its scan header when `withScanHeader`,
// and no picture data.
QByteArray jpegHeadersClaiming(const QByteArray &jpeg, quint16 width, quint16 height, bool withScanHeader)
{
    // FF C0 opens a baseline frame header and FF DA the scan header. A missing scan gives -1,
    // which is below any found frame position, so the second test covers that too.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    if (frame < 0 || scan < frame)
        qFatal("the test picture is not a baseline JPEG");
    // The two bytes after the scan marker hold the length of its header, counting themselves but
    // not the marker. The cut therefore falls 2 + length bytes after the marker starts, or right
    // before the marker when the scan header is left out.
    QByteArray headers =
        jpeg.left(withScanHeader ? scan + 2 + (quint8(jpeg[scan + 2]) << 8 | quint8(jpeg[scan + 3])) : scan);
    // After the marker come two length bytes and one precision byte, then height and width, high
    // byte first. A claimed 5790 is 0x169E and is written as 16 9E in both places.
    headers[frame + 5] = char(height >> 8);
    headers[frame + 6] = char(height);
    headers[frame + 7] = char(width >> 8);
    headers[frame + 8] = char(width);
    return headers;
}

// Replaces the whole clipboard content with the given formats. A string literal in the map is held
// as a QString and goes out as UTF-8, so data in another encoding has to be passed as a
// QByteArray.
void putOnPasteboard(const QVariantMap &formats)
{
    auto *content = new QMimeData;
    for (auto it = formats.cbegin(); it != formats.cend(); ++it)
        content->setData(it.key(), it.value().toByteArray());
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(content);
}

const QString PlainText = QString::fromLatin1(Pasteboard::PlainTextType);
const QString UriList = QString::fromLatin1(Pasteboard::UriListType);

} // namespace

// Most tests follow one path: formats go on the clipboard, the capture ingests them, and the
// outcome is read from the store. Picture entries arrive later than the call that ingests them, so
// tests with pictures wait for captureSettled before they look.
class CaptureTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row, so each starts with an empty history. The order matters: the
    // store needs the home's folder, and the capture is built on the loaded store.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>(TemporaryHome::SharedPreferences);
        m_store = std::make_unique<ClipboardStore>(m_home->historyFolder());
        m_store->load();
        m_capture = std::make_unique<ClipboardCapture>(*m_store);
    }

    // The capture works on a reference to the store and has to go first. The home stays until the
    // next init() replaces it, so the store's folder is still there while the store is torn down.
    void cleanup()
    {
        m_capture.reset();
        m_store.reset();
    }

    // An empty kind means that no entry may appear. The hash input is the readable string before
    // hashing, so a row shows what takes part in an entry's identity. Paths are in the order in
    // which the entry keeps them.
    void oneCopyBecomesAtMostOneEntry_data()
    {
        QTest::addColumn<QVariantMap>("formats");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("hashInput");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QStringList>("paths");

        const QByteArray rtf = "{\\rtf1 hello}";
        const QByteArray html = "<b>hello</b>";
        // Each rich form adds its type and the hash of its bytes to the hash input, not the bytes
        // themselves.
        const QString rtfPart = u":public.rtf:"_s + HashData(rtf);
        const QString htmlPart = u":public.html:"_s + HashData(html);

        QTest::newRow("plain text") << QVariantMap{{PlainText, "hello"}} << u"text"_s << u"text:hello"_s
                                    << QStringList() << QStringList();
        QTest::newRow("text/plain without charset") << QVariantMap{{u"text/plain"_s, "hello"}} << u"text"_s
                                                    << u"text:hello"_s << QStringList() << QStringList();
        // The hash input takes RTF before HTML, although the kept forms are listed with HTML
        // first. Swapping the two parts would give the same copy another hash.
        QTest::newRow("rtf then html in the hash")
            << QVariantMap{{PlainText, "hello"}, {u"text/html"_s, html}, {u"text/rtf"_s, rtf}} << u"text"_s
            << u"text:hello"_s + rtfPart + htmlPart << QStringList{u"public.html"_s, u"public.rtf"_s}
            << QStringList();
        QTest::newRow("application/rtf is rtf")
            << QVariantMap{{PlainText, "hello"}, {u"application/rtf"_s, rtf}} << u"text"_s
            << u"text:hello"_s + rtfPart << QStringList{u"public.rtf"_s} << QStringList();
        QTest::newRow("empty form skipped")
            << QVariantMap{{PlainText, "hello"}, {u"text/html"_s, QByteArray()}} << u"text"_s
            << u"text:hello"_s << QStringList() << QStringList();
        // A form exactly at the limit is kept, and one byte more drops it. The dropped form takes
        // no part in the hash and does not affect the text or the other form.
        const QByteArray largestForm(ClipboardCapture::LargestRichForm, 'h');
        QTest::newRow("form over 512 KiB skipped, one at 512 KiB kept")
            << QVariantMap{{PlainText, "hello"},
                           {u"text/rtf"_s, QByteArray(ClipboardCapture::LargestRichForm + 1, 'r')},
                           {u"text/html"_s, largestForm}}
            << u"text"_s << u"text:hello:public.html:"_s + HashData(largestForm)
            << QStringList{u"public.html"_s} << QStringList();
        // The ideographic space U+3000 counts as blank too, along with space, newline and tab.
        QTest::newRow("blank text") << QVariantMap{{PlainText, " \n\t\u3000 "}} << QString() << QString()
                                    << QStringList() << QStringList();
        QTest::newRow("blank text with a file")
            << QVariantMap{{PlainText, "  "}, {UriList, "file:///tmp/a.txt\r\n"}} << u"files"_s
            << u"files:/tmp/a.txt"_s << QStringList() << QStringList{u"/tmp/a.txt"_s};
        // The text only names the copied files, so the files win. The entry keeps b before a as
        // copied, while the hash input lists the paths sorted, which makes the hash independent of
        // the copy order.
        QTest::newRow("names of the copied files")
            << QVariantMap{{PlainText, "b.txt\na.txt\n"},
                           {UriList, "file:///tmp/b.txt\r\nfile:///tmp/a.txt\r\n"}}
            << u"files"_s << u"files:/tmp/a.txt\n/tmp/b.txt"_s << QStringList()
            << QStringList{u"/tmp/b.txt"_s, u"/tmp/a.txt"_s};
        QTest::newRow("paths of the copied files")
            << QVariantMap{{PlainText, "/tmp/a.txt"}, {UriList, "file:///tmp/a.txt"}} << u"files"_s
            << u"files:/tmp/a.txt"_s << QStringList() << QStringList{u"/tmp/a.txt"_s};
        // A single line that is not the name of a copied file is enough to make the whole copy a
        // text; the file is then not recorded.
        QTest::newRow("a file name among other lines")
            << QVariantMap{{PlainText, "see a.txt\na.txt"}, {UriList, "file:///tmp/a.txt"}} << u"text"_s
            << u"text:see a.txt\na.txt"_s << QStringList() << QStringList();
        // Qt's setUrls and Dolphin put the URIs themselves on the clipboard as text.
        QTest::newRow("file URIs as the text, CRLF")
            << QVariantMap{{PlainText, "file:///home/user/a%20b.txt\r\nfile:///home/user/c.txt\r\n"},
                           {UriList, "file:///home/user/a%20b.txt\r\nfile:///home/user/c.txt\r\n"},
                           {u"text/x-moz-url"_s, "file:///home/user/a%20b.txt"}}
            << u"files"_s << u"files:/home/user/a b.txt\n/home/user/c.txt"_s << QStringList()
            << QStringList{u"/home/user/a b.txt"_s, u"/home/user/c.txt"_s};
        QTest::newRow("file URIs as the text, LF")
            << QVariantMap{{PlainText, "file:///home/user/%C3%A9t%C3%A9.txt\n"},
                           {UriList, "file:///home/user/%C3%A9t%C3%A9.txt\r\n"}}
            << u"files"_s << u"files:/home/user/\u00e9t\u00e9.txt"_s << QStringList()
            << QStringList{u"/home/user/\u00e9t\u00e9.txt"_s};
        QTest::newRow("file URIs as the text, in Qt's readable form")
            << QVariantMap{{PlainText,
                            "file:///home/user/a b.txt\nfile:///home/user/\xc3\xa9t\xc3\xa9.txt\n"},
                           {UriList,
                            "file:///home/user/a%20b.txt\r\nfile:///home/user/%C3%A9t%C3%A9.txt\r\n"}}
            << u"files"_s << u"files:/home/user/a b.txt\n/home/user/\u00e9t\u00e9.txt"_s << QStringList()
            << QStringList{u"/home/user/a b.txt"_s, u"/home/user/\u00e9t\u00e9.txt"_s};
        // The text has to name the copied files themselves; being a file URI is not enough.
        QTest::newRow("a URI of another file is text")
            << QVariantMap{{PlainText, "file:///home/user/other.txt"}, {UriList, "file:///home/user/a.txt"}}
            << u"text"_s << u"text:file:///home/user/other.txt"_s << QStringList() << QStringList();
        QTest::newRow("a text that looks like a path")
            << QVariantMap{{PlainText, "/home/user/a.txt"}} << u"text"_s << u"text:/home/user/a.txt"_s
            << QStringList() << QStringList();
        // With no file list beside it, a file URI is taken as ordinary text.
        QTest::newRow("a text that looks like a file URI")
            << QVariantMap{{PlainText, "file:///home/user/a.txt"}} << u"text"_s
            << u"text:file:///home/user/a.txt"_s << QStringList() << QStringList();
        QTest::newRow("web links are not files") << QVariantMap{{UriList, "https://example.invalid/a"}}
                                                 << QString() << QString() << QStringList() << QStringList();
        // The first line is the file manager's operation and not a path; the escaped space in the
        // URI is decoded.
        QTest::newRow("gnome file manager list")
            << QVariantMap{{QString::fromLatin1(Pasteboard::GnomeFilesType), "cut\nfile:///tmp/a%20b.txt"}}
            << u"files"_s << u"files:/tmp/a b.txt"_s << QStringList() << QStringList{u"/tmp/a b.txt"_s};
        // The value of the hint decides, not its presence: "secret" keeps the copy out of the
        // history, and "none" in the next row lets the same text in.
        QTest::newRow("marked secret")
            << QVariantMap{{PlainText, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "secret"}} << QString()
            << QString() << QStringList() << QStringList();
        QTest::newRow("another hint")
            << QVariantMap{{PlainText, "hunter2"}, {u"x-kde-passwordManagerHint"_s, "none"}} << u"text"_s
            << u"text:hunter2"_s << QStringList() << QStringList();
        // A copy offering only HTML keeps it, with the text a document makes of it.
        const QByteArray htmlOnly = "<p>Hello <b>world</b> &amp; all</p><p>second&nbsp;line</p>";
        QTest::newRow("html only") << QVariantMap{{u"text/html"_s, htmlOnly}} << u"text"_s
                                   << u"text:Hello world & all\nsecond line:public.html:"_s +
                                          HashData(htmlOnly)
                                   << QStringList{u"public.html"_s} << QStringList();
        // These two bytes mark little-endian UTF-16. The length is given because the data is
        // binary.
        QByteArray utf16Html("\xff\xfe", 2);
        const QString utf16Source = u"<div>\u4f60\u597d</div>"_s;
        // size() counts 16-bit units, hence the doubling: the source has 13 units, so 26 bytes
        // follow the mark.
        utf16Html.append(reinterpret_cast<const char *>(utf16Source.utf16()), utf16Source.size() * 2);
        QTest::newRow("html only, UTF-16 with a byte order mark")
            << QVariantMap{{u"text/html"_s, utf16Html}} << u"text"_s
            << u"text:\u4f60\u597d:public.html:"_s + HashData(utf16Html) << QStringList{u"public.html"_s}
            << QStringList();
        // A blank paragraph and an image tag leave no text, and HTML alone without text makes no
        // entry.
        QTest::newRow("html only, nothing to read")
            << QVariantMap{{u"text/html"_s, "<p> </p><img src=\"x.png\">"}} << QString() << QString()
            << QStringList() << QStringList();
        QTest::newRow("html next to a file is the file")
            << QVariantMap{{u"text/html"_s, "<a href=\"file:///tmp/a.txt\">a.txt</a>"},
                           {UriList, "file:///tmp/a.txt\r\n"}}
            << u"files"_s << u"files:/tmp/a.txt"_s << QStringList() << QStringList{u"/tmp/a.txt"_s};
        // An empty map still replaces the clipboard content, with one that offers no formats.
        QTest::newRow("owner gone, no formats")
            << QVariantMap() << QString() << QString() << QStringList() << QStringList();
    }

    void oneCopyBecomesAtMostOneEntry()
    {
        QFETCH(QVariantMap, formats);
        QFETCH(QString, kind);
        QFETCH(QString, hashInput);
        QFETCH(QStringList, forms);
        QFETCH(QStringList, paths);

        ingest(formats);
        // Rows without a kind end here, since there is no entry to look at.
        if (kind.isEmpty()) {
            QVERIFY(m_store->items().isEmpty());
            return;
        }
        QCOMPARE(m_store->items().size(), 1);
        const ClipItem &item = m_store->items().front();
        // The kind is compared by the name it has in the JSON form, which keeps the data rows
        // readable.
        QCOMPARE(jsonFromItem(item).value(u"kind"_s).toString(), kind);
        QCOMPARE(item.contentHash(), HashString(hashInput));
        // An entry without rich forms or paths has no value there, which the rows write as an
        // empty list.
        QCOMPARE(item.textFormats().value_or(TextFormats()).keys(), forms);
        QCOMPARE(item.filePaths().value_or(QStringList()), paths);
        QCOMPARE(item.text().has_value(), kind == u"text");
    }

    // Sizes count UTF-16 units. In a text over 500,000 the cut falls at 499,999 and moves back if
    // that would split a character. The e stands at index 499,998 and its accent at 499,999, so
    // both are left out and 499,998 units remain. The two halves of the surrogate pair stand at
    // the same places.
    void longTextIsCutAtACharacterBoundary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("kept");
        QTest::addColumn<bool>("formsKept");
        const qsizetype limit = ClipboardCapture::LongestText;
        QTest::newRow("600,000 letters") << QString(600000, u'a') << limit - 1 << false;
        QTest::newRow("combining accent at the cut")
            << QString(limit - 2, u'a') + u"e\u0301"_s + QString(10, u'b') << limit - 2 << false;
        QTest::newRow("surrogate pair at the cut")
            << QString(limit - 2, u'a') + u"\U0001F600"_s + QString(10, u'b') << limit - 2 << false;
        QTest::newRow("exactly 500,000 stays whole") << QString(limit, u'a') << limit << true;
    }

    void longTextIsCutAtACharacterBoundary()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, kept);
        QFETCH(bool, formsKept);
        // An RTF form goes with each text to show that a cut text loses its forms, which would no
        // longer match it, while a whole text keeps them.
        ingest({{PlainText, text.toUtf8()}, {u"text/rtf"_s, "{\\rtf1 x}"}});
        QCOMPARE(m_store->items().size(), 1);
        const ClipItem &item = m_store->items().front();
        QCOMPARE(item.text()->size(), kept);
        QVERIFY(text.startsWith(*item.text()));
        QCOMPARE(item.textFormats().has_value(), formsKept);
        // The hash is taken from the text after the cut, so two long texts that differ only beyond
        // it get the same hash.
        if (!formsKept)
            QCOMPARE(item.contentHash(), HashString(u"text:"_s + *item.text()));
    }

    void equalContentMovesToTheFront()
    {
        ingest({{PlainText, "same"}});
        const QDateTime first = m_store->items().front().createdAt();
        ingest({{PlainText, "other"}});
        ingest({{PlainText, "same"}});
        // The third copy equals the first, so its entry moves to the front and no third one
        // appears.
        QCOMPARE(m_store->items().size(), 2);
        QCOMPARE(m_store->items().front().text().value_or(QString()), u"same"_s);
        // Not strictly later, because the copies can fall within the same clock tick.
        QVERIFY(m_store->items().front().createdAt() >= first);

        // The same text with its RTF form is other content.
        ingest({{PlainText, "same"}, {u"text/rtf"_s, "{\\rtf1 same}"}});
        QCOMPARE(m_store->items().size(), 3);

        // The same files in another order are one entry, kept in the order of the first copy.
        ingest({{UriList, "file:///tmp/b\r\nfile:///tmp/a"}});
        ingest({{UriList, "file:///tmp/a\r\nfile:///tmp/b"}});
        // Only one entry more than before: the second file list has the same sorted paths and so
        // the same hash.
        QCOMPARE(m_store->items().size(), 4);
        QCOMPARE(m_store->items().front().filePaths().value_or(QStringList()),
                 (QStringList{u"/tmp/b"_s, u"/tmp/a"_s}));
    }

    // The longer side is limited to 2400 and the other follows in proportion: 3000x2000 shrinks by
    // 0.8 to 2400x1600, and 500x5000 by 0.48 to 240x2400. A PNG that needs no scaling and is not
    // too heavy keeps its bytes; the other formats are written anew as PNG.
    void picturesAreNormalisedToPNG_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("byteForByte");
        QTest::newRow("png of 1200x800 kept")
            << u"image/png"_s << encoded(gradient(1200, 800), "PNG") << QSize(1200, 800) << true;
        QTest::newRow("png of 3000x2000 scaled")
            << u"image/png"_s << encoded(gradient(3000, 2000), "PNG") << QSize(2400, 1600) << false;
        QTest::newRow("tall png scaled")
            << u"image/png"_s << encoded(gradient(500, 5000), "PNG") << QSize(240, 2400) << false;
        // Stored without compression, so the re-encoded bytes differ.
        const QByteArray heavy = encoded(gradient(1500, 1400), "PNG", 100);
        // Guards the row itself: 1500 x 1400 pixels at three bytes each make 6,300,000 bytes. If
        // the encoder did compress them, the row would no longer test the size limit.
        QVERIFY(heavy.size() > ClipboardCapture::LargestPassedThroughPng);
        QTest::newRow("png over 5,999,999 bytes re-encoded")
            << u"image/png"_s << heavy << QSize(1500, 1400) << false;
        QTest::newRow("tiff re-encoded")
            << u"image/tiff"_s << encoded(gradient(300, 200), "TIFF") << QSize(300, 200) << false;
        QTest::newRow("jpeg re-encoded")
            << u"image/jpeg"_s << encoded(gradient(300, 200), "JPEG") << QSize(300, 200) << false;
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        // QImage::save() has no switch for progressive scans, so this picture goes through a
        // writer of its own.
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(gradient(300, 200)));
        QTest::newRow("progressive jpeg re-encoded")
            << u"image/jpeg"_s << progressive << QSize(300, 200) << false;
    }

    void picturesAreNormalisedToPNG()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        QFETCH(QSize, stored);
        QFETCH(bool, byteForByte);

        ingestAndSettle({{type, data}});
        QCOMPARE(m_store->items().size(), 1);
        const ClipItem &item = m_store->items().front();
        QCOMPARE(item.kind(), qint64(ClipItem::Image));
        QCOMPARE(QSize(int(item.pixelWidth()), int(item.pixelHeight())), stored);
        QFile file(m_store->imagesDirectory() + u'/' + item.imageFile().value_or(QString()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        QVERIFY(png.startsWith("\x89PNG"));
        // Tells a PNG passed through untouched from one that was encoded again.
        QCOMPARE(png == data, byteForByte);
        // Decodes the stored file, so the size recorded in the entry is checked against the actual
        // picture.
        QCOMPARE(QImage::fromData(png).size(), stored);
        // The hash covers the bytes that were stored, not those that were copied. Here the prefix
        // stands in front of the digest, while for text and files it is part of the hashed input.
        QCOMPARE(item.contentHash(), u"image:"_s + HashData(png));
    }

    void unusablePicturesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray whole = encoded(gradient(200, 100), "PNG");
        QTest::newRow("cut-off png") << whole.left(whole.size() / 2);
        const QByteArray jpeg = encoded(gradient(200, 100), "JPEG");
        QTest::newRow("cut-off jpeg") << jpeg.left(jpeg.size() / 2);
        // The headers are complete and claim 5790x5790, but no picture data follows. Knowing the
        // size is therefore not enough to accept a picture.
        QTest::newRow("jpeg with headers only") << jpegHeadersClaiming(jpeg, 5790, 5790, true);
        QTest::newRow("jpeg without a scan") << jpegHeadersClaiming(jpeg, 5790, 5790, false);
        QTest::newRow("not a picture") << QByteArray("definitely not a picture");
        // Ten thousand million pixels would take 40 GB at four bytes each.
        QTest::newRow("header claims 100000x100000") << pngHeaderClaiming(100000, 100000);
        // 8192 x 8193 is 67,117,056 pixels, 8,192 more than the 67,108,864 of a square of 8192.
        QTest::newRow("header claims one pixel row beyond the bound") << pngHeaderClaiming(8192, 8193);
        QTest::newRow("header claims no width") << pngHeaderClaiming(0, 10);
    }

    void unusablePicturesAreRefused()
    {
        QFETCH(QByteArray, data);
        // The refusal must not depend on the second argument, so both values are tried.
        QVERIFY(!ClipboardCapture::normalizedPNG(data, true));
        QVERIFY(!ClipboardCapture::normalizedPNG(data, false));

        // With a copied file next to it, the file is what gets recorded.
        ingestAndSettle({{u"image/png"_s, data}, {UriList, "file:///tmp/picture.png"}});
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(m_store->items().front().kind(), qint64(ClipItem::Files));
        // A refused picture must not leave a file in the images folder either.
        QVERIFY(QDir(m_store->imagesDirectory()).isEmpty());
    }

    // Next to one file the picture is recorded, next to two the files are: a single picture can't
    // stand for several files.
    void aPictureNextToFilesDependsOnTheirNumber_data()
    {
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<qint64>("kind");
        const QByteArray png = encoded(gradient(40, 30), "PNG");
        QTest::newRow("one file and a picture")
            << QByteArray("file:///tmp/p.png") << png << qint64(ClipItem::Image);
        QTest::newRow("two files and a picture")
            << QByteArray("file:///tmp/p.png\r\nfile:///tmp/q.png") << png << qint64(ClipItem::Files);
        // The data still begins with a complete PNG, and the zeros after it push the total over
        // the limit by the size of that PNG. The size alone makes the file win here.
        QTest::newRow("picture data over 40,000,000 bytes")
            << QByteArray("file:///tmp/p.png") << png + QByteArray(ClipboardCapture::LargestImageData, '\0')
            << qint64(ClipItem::Files);
    }

    void aPictureNextToFilesDependsOnTheirNumber()
    {
        QFETCH(QByteArray, uriList);
        QFETCH(QByteArray, picture);
        QFETCH(qint64, kind);
        ingestAndSettle({{u"image/png"_s, picture}, {UriList, uriList}});
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(m_store->items().front().kind(), kind);
    }

    // A browser's copied picture comes with an <img> tag as its HTML: it stays a picture.
    void aPictureWithItsHtmlIsThePicture()
    {
        ingestAndSettle({{u"image/png"_s, encoded(gradient(40, 30), "PNG")},
                         {u"text/html"_s, "<img src=\"https://example.invalid/p.png\" alt=\"p\">"}});
        QCOMPARE(m_store->items().size(), 1);
        QCOMPARE(m_store->items().front().kind(), qint64(ClipItem::Image));
    }

    // A text copied while a large picture is still being normalised comes after it.
    void entriesKeepTheCopyOrderWhilePicturesAreInFlight()
    {
        // Set up before the first copy so that no settling is missed.
        QSignalSpy settled(m_capture.get(), &ClipboardCapture::captureSettled);
        ingest({{u"image/png"_s, encoded(gradient(3000, 2000), "PNG")}});
        ingest({{PlainText, "after the picture"}});
        // The text needs no normalising, yet it is held back: recorded at once, it would end up
        // behind the picture that was copied before it.
        QVERIFY(m_store->items().isEmpty());
        // Both captures settle, the text as well as the picture, so two signals are due.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 30000);
        QCOMPARE(m_store->items().size(), 2);
        // The newest entry comes first, so the text copied last is at 0.
        QCOMPARE(m_store->items().at(0).text().value_or(QString()), u"after the picture"_s);
        QCOMPARE(m_store->items().at(1).kind(), qint64(ClipItem::Image));
        QCOMPARE(m_capture->pendingCaptures(), 0u);
    }

    void clearingDropsPicturesInFlight()
    {
        QSignalSpy settled(m_capture.get(), &ClipboardCapture::captureSettled);
        ingest({{u"image/png"_s, encoded(gradient(3000, 2000), "PNG")}});
        // The picture has not been recorded yet, so clearing has to reach captures under way as
        // well as stored entries.
        m_store->clear();
        // A dropped capture still settles; waiting for that proves that the picture does not turn
        // up after the clearing.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 30000);
        QVERIFY(m_store->items().isEmpty());
        QVERIFY(QDir(m_store->imagesDirectory()).isEmpty());
    }

    // An image entry the history cannot keep leaves no file behind.
    void aPictureTheHistoryCannotKeepLeavesNoFile()
    {
        ClipItem draft = ClipboardStore::makeItemOfKind(ClipItem::Image, u"image:big"_s);
        // Handed straight to the store, so the bytes need not be a real picture. They fill the
        // whole size budget by themselves.
        m_store->recordCapture({draft, QByteArray(ClipboardStore::SizeBudget, 'p')});
        QVERIFY(m_store->items().isEmpty());
        QVERIFY(QDir(m_store->imagesDirectory()).isEmpty());
    }

private:
    // Returns as soon as the pasteboard has been read; a picture may still be pending, so its
    // entry can't be expected yet.
    void ingest(const QVariantMap &formats)
    {
        putOnPasteboard(formats);
        m_capture->ingestPasteboard(m_pasteboard);
    }

    void ingestAndSettle(const QVariantMap &formats)
    {
        // The spy has to exist before the copy is ingested, or a signal sent during that call
        // would be missed.
        QSignalSpy settled(m_capture.get(), &ClipboardCapture::captureSettled);
        ingest(formats);
        // When nothing is pending, no further signal would come and the wait would run its full 30
        // seconds and fail. One signal is awaited, which suits the single copy made here.
        if (m_capture->pendingCaptures() > 0)
            QVERIFY(settled.wait(30000));
    }

    // Members are destroyed in reverse order, so the capture goes before the store and the store
    // before its home, even without cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<ClipboardCapture> m_capture;
    Pasteboard m_pasteboard;
};

// The application object this creates is what gives the tests a clipboard.
QTEST_MAIN(CaptureTest)
#include "tst_capture.moc"
