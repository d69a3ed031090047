/*
 * Exercises the cache that turns stored image files into small pictures. Most tests write a
 * picture into a fresh temporary folder, ask for it by name and let the event loop run until the
 * completion is called. What thumbnail() returns afterwards shows whether the result was kept.
 * Answers already known, and names that are refused, must arrive inside request() itself, so those
 * checks do not wait.
 */
#include "ThumbnailCache.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace gorvina;
using namespace Qt::StringLiterals;

namespace {

const QString Name = u"0000000A-AAAA-4BBB-8CCC-DDDDDDDDDDDD.png"_s;
const QString OtherName = u"0000000B-AAAA-4BBB-8CCC-DDDDDDDDDDDD.png"_s;

// One thumbnail of a width × height RGB picture costs its pixel bytes.
qsizetype costOf(int width, int height)
{
    // Four bytes per pixel, so 100 × 100 costs 40,000. Widening the first factor keeps the whole
    // product in qsizetype.
    return qsizetype(width) * 4 * height;
}

} // namespace

class ThumbnailCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new folder for each run, so a picture left by an earlier row cannot answer a later
    // request.
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void thumbnailSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<bool>("rotated");
        QTest::addColumn<QSize>("thumbnail");
        // The longer side is brought down to 640 and the other follows: 2000 × 1000 shrinks by
        // 0.32 to 640 × 320, and 300 × 1500 becomes 128 × 640. Smaller pictures are not enlarged.
        QTest::newRow("wide") << QSize(2000, 1000) << false << QSize(640, 320);
        QTest::newRow("tall") << QSize(300, 1500) << false << QSize(128, 640);
        QTest::newRow("small stays") << QSize(100, 50) << false << QSize(100, 50);
        // The turn comes before the measuring: 1000 × 500 stands upright as 500 × 1000 and is then
        // scaled by 0.64.
        QTest::newRow("orientation applied") << QSize(1000, 500) << true << QSize(320, 640);
    }

    void thumbnailSize()
    {
        QFETCH(QSize, image);
        QFETCH(bool, rotated);
        QFETCH(QSize, thumbnail);
        if (rotated)
            makeRotatedImage(Name, image);
        else
            makeImage(Name, image);
        ThumbnailCache cache(m_folder->path(), u"thumbnails"_s);
        QCOMPARE(requestAndWait(cache, Name).size(), thumbnail);
        // After delivery the same thumbnail can be had directly, without another request.
        QCOMPARE(cache.thumbnail(Name).size(), thumbnail);
    }

    void requestsForOneFileShareOneDecode()
    {
        makeImage(Name, QSize(800, 800));
        ThumbnailCache cache(m_folder->path(), u"thumbnails"_s);
        QList<std::pair<int, QImage>> delivered;
        cache.request(Name, [&](const QImage &image) { delivered.append({1, image}); });
        cache.request(Name, [&](const QImage &image) { delivered.append({2, image}); });
        // No completion has run yet, because a file that is not cached is answered only once the
        // event loop turns.
        QVERIFY(delivered.isEmpty());
        QTRY_COMPARE(delivered.size(), 2);
        QCOMPARE(delivered.at(0).first, 1);
        QCOMPARE(delivered.at(1).first, 2);
        QVERIFY(!delivered.at(0).second.isNull());
        // Equal cache keys mean that both callers received the same image data, not two decodes
        // that merely look alike.
        QCOMPARE(delivered.at(1).second.cacheKey(), delivered.at(0).second.cacheKey());

        // Once cached, the answer comes at once.
        cache.request(Name, [&](const QImage &image) { delivered.append({3, image}); });
        QCOMPARE(delivered.size(), 3);
        QCOMPARE(delivered.at(2).second.cacheKey(), delivered.at(0).second.cacheKey());
    }

    // Only a bare PNG name is ever opened; anything else is answered at once with no picture.
    void namesThatAreNotStoredImagesAreNotOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no name") << QString();
        QTest::newRow("a folder in the name") << u"../outside.png"_s;
        QTest::newRow("not a PNG name") << u"picture.jpg"_s;
    }

    void namesThatAreNotStoredImagesAreNotOpened()
    {
        QFETCH(QString, name);
        makeImage(u"outside.png"_s, QSize(4, 4));
        makeImage(u"picture.jpg"_s, QSize(4, 4));
        ThumbnailCache cache(m_folder->path() + u"/images"_s, u"thumbnails"_s);
        bool answered = false;
        // The flag turns true only if the completion runs within this call and receives a null
        // image.
        cache.request(name, [&](const QImage &image) { answered = image.isNull(); });
        QVERIFY(answered);
    }

    void fileWithoutAPictureIsNotTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The null array tells the test to create no file at all.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("not an image");
        // The explicit length keeps the zero bytes; without it the array would end before the
        // first of them, after 8 of the 16 bytes.
        QTest::newRow("cut-off PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }

    void fileWithoutAPictureIsNotTriedAgain()
    {
        QFETCH(QByteArray, content);
        if (!content.isNull()) {
            QFile file(m_folder->filePath(Name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ThumbnailCache cache(m_folder->path(), u"thumbnails"_s);
        // This first failure is what the cache has to remember for the second half of the test.
        QVERIFY(requestAndWait(cache, Name).isNull());

        // A good picture under that name now is still answered at once, without a decode.
        makeImage(Name, QSize(4, 4));
        bool answered = false;
        cache.request(Name, [&](const QImage &image) { answered = image.isNull(); });
        QVERIFY(answered);
    }

    void costLimitBoundsWhatIsKept()
    {
        makeImage(Name, QSize(100, 100));
        makeImage(OtherName, QSize(100, 100));
        // The budget is 60,000 bytes, enough for one thumbnail of 40,000 but not for two.
        ThumbnailCache cache(m_folder->path(), u"thumbnails"_s, costOf(100, 100) * 3 / 2);
        QVERIFY(!requestAndWait(cache, Name).isNull());
        QVERIFY(!cache.thumbnail(Name).isNull());
        QVERIFY(!requestAndWait(cache, OtherName).isNull());
        QVERIFY2(cache.thumbnail(Name).isNull(), "the older thumbnail made room");
        QVERIFY(!cache.thumbnail(OtherName).isNull());

        // A thumbnail larger than the whole budget is delivered but not kept.
        const QString large = u"0000000C-AAAA-4BBB-8CCC-DDDDDDDDDDDD.png"_s;
        // At 160,000 bytes this thumbnail exceeds the budget even in an empty cache.
        makeImage(large, QSize(200, 200));
        QCOMPARE(requestAndWait(cache, large).size(), QSize(200, 200));
        QVERIFY(cache.thumbnail(large).isNull());
    }

    void clearDropsTheResultOfADecodeInFlight()
    {
        makeImage(Name, QSize(700, 700));
        ThumbnailCache cache(m_folder->path(), u"thumbnails"_s);
        int calls = 0;
        // Starts as a real picture, so finding it null later proves that the completion delivered
        // a null image.
        QImage last(1, 1, QImage::Format_RGB32);
        const auto completion = [&](const QImage &image) {
            ++calls;
            last = image;
        };
        cache.request(Name, completion);
        // Clearing while the request is open must not lose its caller: the completion still runs,
        // exactly once, but without a picture.
        cache.clear();
        QTRY_COMPARE(calls, 1);
        QVERIFY(last.isNull());
        QVERIFY(cache.thumbnail(Name).isNull());
        // The stale result was neither cached nor taken for a file without a picture.
        QCOMPARE(requestAndWait(cache, Name).size(), QSize(640, 640));
    }

private:
    void makeImage(const QString &name, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // The format is given explicitly, so the data is PNG whatever the name ends in,
        // picture.jpg included.
        QVERIFY(image.save(m_folder->filePath(name), "PNG"));
    }

    // A JPEG whose orientation tag turns it a quarter, under a PNG name as the store gives it.
    void makeRotatedImage(const QString &name, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // Naming the format overrides the .png ending, from which the writer would otherwise
        // choose.
        QImageWriter writer(m_folder->filePath(name), "jpeg");
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY2(writer.write(image), qPrintable(writer.errorString()));
    }

    // Works for immediate and for later answers: if request() has already called back, the wait
    // ends at once, otherwise it runs the event loop. A timeout aborts the program, because there
    // is no image to return and a late completion would write to a local variable that no longer
    // exists.
    static QImage requestAndWait(ThumbnailCache &cache, const QString &name)
    {
        std::optional<QImage> delivered;
        cache.request(name, [&](const QImage &image) { delivered = image; });
        if (!QTest::qWaitFor([&] { return delivered.has_value(); }))
            qFatal("no thumbnail answer for %s", qPrintable(name));
        return *delivered;
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(ThumbnailCacheTest)
#include "tst_thumbnailcache.moc"
