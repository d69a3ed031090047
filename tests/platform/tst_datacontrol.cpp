// The parts of the Wayland clipboard that need no compositor: what our data sources offer for a
// content, reading another program's pipe with the clipboard's limits, and writing ours to a reader.
#include "Pasteboard.h"
#include "wayland/DataControlFormats.h"
#include "wayland/DataControlPipeReader.h"
#include "wayland/DataControlPipeWriter.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace gorvina;

using Clock = ClipboardService::Clock;
using Status = ClipboardService::Status;

// Lets a Status travel through QVariant, which addColumn and QFETCH use for the `status` column.
Q_DECLARE_METATYPE(ClipboardService::Status)

namespace {

// Both ends of a pipe, closed at the end unless handed on.
struct Pipe
{
    // If pipe2 fails, both members keep -1 and the destructor closes nothing. O_CLOEXEC keeps the
    // ends out of any program started meanwhile, which would otherwise hold the pipe open and hide
    // its end.
    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            readEnd = ends[0];
            writeEnd = ends[1];
        }
    }
    ~Pipe()
    {
        closeReadEnd();
        closeWriteEnd();
    }
    void closeReadEnd()
    {
        // The member becomes -1 before the close, so the destructor can run after an explicit call
        // without closing the same number twice; by then it might belong to another descriptor.
        if (readEnd >= 0)
            ::close(std::exchange(readEnd, -1));
    }
    void closeWriteEnd()
    {
        if (writeEnd >= 0)
            ::close(std::exchange(writeEnd, -1));
    }
    // -1 means there is nothing here to close. Tests store it themselves when they hand the write
    // end to a DataControlPipeWriter.
    int readEnd = -1;
    int writeEnd = -1;
};

// True when the pipe has bytes or its writer has closed; false when the deadline has passed or
// poll fails.
bool waitWithPoll(int fd, Clock::time_point deadline)
{
    // Rounded up, so 0.4 ms left polls for 1 ms. Rounding down would give 0 and report a timeout
    // before the deadline.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (remaining <= 0)
        return false;
    pollfd descriptor{fd, POLLIN, 0};
    // poll reports a hang-up even though only POLLIN is asked for, so a writer that closes without
    // sending wakes the reader too.
    return ::poll(&descriptor, 1, static_cast<int>(remaining)) > 0;
}

// What the read end holds until the writer closed its end; false while the writer is still there.
bool drainUntilEnd(int fd, QByteArray &received)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            received.append(buffer, count);
            continue;
        }
        // 0 is the end of the pipe. An empty non-blocking pipe gives -1, hence false, and
        // `received` keeps what came so far for the next call. On a blocking descriptor the read
        // would stall the event loop that the writer needs.
        return count == 0;
    }
}

QByteArray pngOf(const QImage &image)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

QImage smallPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    return image;
}

// The caller owns the result, which has no parent. The text is held twice, as Qt's own text and as
// bytes under PlainTextType, and the expected offers are the same kTextTypes for both.
QMimeData *restoredText(const QString &text)
{
    auto *content = new QMimeData;
    content->setText(text);
    content->setData(QString::fromLatin1(Pasteboard::PlainTextType), text.toUtf8());
    return content;
}

// Works on its own copy. Order stops mattering in the comparison, but a type offered twice still
// makes the lists differ.
QByteArrayList sorted(QByteArrayList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

const QByteArrayList kTextTypes{"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"};

} // namespace

class DataControlTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSourceOffersEveryTypeReadersAskFor_data();
    void aSourceOffersEveryTypeReadersAskFor();
    void textIsAnsweredInTheEncodingOfItsType();
    void aPictureHeldAsAnImageIsOfferedAsPng();
    void aPipeIsReadWithinTheClipboardLimits_data();
    void aPipeIsReadWithinTheClipboardLimits();
    void aReaderGetsEveryByteAndTheEndOfThePipe();
    void aReaderThatNeverReadsIsGivenUpOn();
    void aReaderThatLeftDoesNotEndTheProgram();
};

void DataControlTest::aSourceOffersEveryTypeReadersAskFor_data()
{
    QTest::addColumn<std::shared_ptr<QMimeData>>("content");
    QTest::addColumn<QByteArrayList>("types");

    QTest::newRow("text") << std::shared_ptr<QMimeData>(restoredText(u"words"_s)) << kTextTypes;
    std::shared_ptr<QMimeData> html(restoredText(u"bold"_s));
    html->setData(u"text/html"_s, "<b>bold</b>");
    QTest::newRow("text with HTML") << html << kTextTypes + QByteArrayList{"text/html"};
    auto png = std::make_shared<QMimeData>();
    png->setData(QString::fromLatin1(Pasteboard::PngType), pngOf(smallPicture()));
    QTest::newRow("a PNG alone") << png << QByteArrayList{"image/png"};
    std::shared_ptr<QMimeData> files(restoredText(u"/home/a b.txt"_s));
    // The space in the path is percent-encoded in both forms. The URI list ends its line with
    // CRLF, while the other form puts the verb `copy` on a first line of its own.
    files->setData(QString::fromLatin1(Pasteboard::UriListType), "file:///home/a%20b.txt\r\n");
    files->setData(QString::fromLatin1(Pasteboard::GnomeFilesType), "copy\nfile:///home/a%20b.txt");
    QTest::newRow("files") << files
                           << kTextTypes +
                                  QByteArrayList{Pasteboard::UriListType, Pasteboard::GnomeFilesType};
}

void DataControlTest::aSourceOffersEveryTypeReadersAskFor()
{
    QFETCH(std::shared_ptr<QMimeData>, content);
    QFETCH(QByteArrayList, types);
    const QByteArrayList offered = DataControlFormats::offeredTypes(*content);
    QCOMPARE(sorted(offered), sorted(types));
    // Offering a type is a promise to answer it, so each one must also yield bytes from the same
    // content.
    for (const QByteArray &type : offered)
        QVERIFY2(!DataControlFormats::bytesFor(*content, type).isEmpty(), type.constData());
}

void DataControlTest::textIsAnsweredInTheEncodingOfItsType()
{
    const std::unique_ptr<QMimeData> content(restoredText(u"été"_s));
    for (const QByteArray &type :
         QByteArrayList{"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT"})
        QCOMPARE(DataControlFormats::bytesFor(*content, type), u"été"_s.toUtf8());
    // STRING is the Latin-1 type: "été" takes 3 bytes there, against 5 in UTF-8, where each é
    // needs two.
    QCOMPARE(DataControlFormats::bytesFor(*content, "STRING"), u"été"_s.toLatin1());
    // A type the content does not hold is answered with no bytes.
    QCOMPARE(DataControlFormats::bytesFor(*content, "text/html"), QByteArray());
}

void DataControlTest::aPictureHeldAsAnImageIsOfferedAsPng()
{
    QMimeData content;
    // Only the decoded image is set, with no PNG bytes beside it, so bytesFor has to do the
    // encoding.
    content.setImageData(smallPicture());
    QCOMPARE(DataControlFormats::offeredTypes(content), QByteArrayList{"image/png"});
    const QImage sent = QImage::fromData(DataControlFormats::bytesFor(content, "image/png"), "PNG");
    // Images of different formats compare unequal, and the PNG decoder chooses its own, so the
    // result is converted back first.
    QCOMPARE(sent.convertToFormat(QImage::Format_RGB32), smallPicture());
}

void DataControlTest::aPipeIsReadWithinTheClipboardLimits_data()
{
    QTest::addColumn<QByteArray>("written");
    // The writer closes its end after `written`; else it stays, silent or sending a byte at a time.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<bool>("keepPrefix");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("truncated");

    // 307200 bytes, more than a Linux pipe holds by default (65536), so it cannot arrive in one
    // write.
    const QByteArray large(300 * 1024, 'x');
    QTest::newRow("the whole content")
        << large << u"closes"_s << qsizetype(1 << 20) << false << Status::Ok << large << false;
    // A writer that closes without sending a byte is a success with empty data, not a timeout.
    QTest::newRow("nothing at all") << QByteArray() << u"closes"_s << qsizetype(16) << false << Status::Ok
                                    << QByteArray() << false;
    QTest::newRow("over the cap") << large << u"closes"_s << qsizetype(1000) << false << Status::TooLarge
                                  << QByteArray() << false;
    // The same 307200 bytes and cap of 1000 as the row above, but keepPrefix turns TooLarge into
    // Ok with the first 1000 bytes, marked truncated.
    QTest::newRow("over the cap, prefix kept")
        << large << u"closes"_s << qsizetype(1000) << true << Status::Ok << large.left(1000) << true;
    // Four bytes arrive, well under the cap of 16, then nothing. The 100 ms idle limit runs out
    // before the 300 ms deadline, and the partial data is dropped.
    QTest::newRow("a silent writer") << QByteArray("some") << u"silent"_s << qsizetype(16) << false
                                     << Status::TimedOut << QByteArray() << false;
    QTest::newRow("a writer that trickles without end") << QByteArray() << u"trickles"_s << qsizetype(1 << 20)
                                                        << false << Status::TimedOut << QByteArray() << false;
}

void DataControlTest::aPipeIsReadWithinTheClipboardLimits()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, writer);
    QFETCH(qsizetype, maxBytes);
    QFETCH(bool, keepPrefix);
    QFETCH(Status, status);
    QFETCH(QByteArray, data);
    QFETCH(bool, truncated);

    Pipe pipe;
    QVERIFY(pipe.readEnd >= 0);
    ::fcntl(pipe.readEnd, F_SETFL, O_NONBLOCK);
    ::fcntl(pipe.writeEnd, F_SETFL, O_NONBLOCK);
    // Larger than the pipe holds: the rest is written whenever the reader waits.
    qsizetype sent = 0;
    // Plays the other program on the same thread. A full pipe makes write return -1, counted as 0
    // bytes, and the rest goes out at a later call.
    auto sendMore = [&] {
        if (sent < written.size()) {
            const ssize_t count = ::write(pipe.writeEnd, written.constData() + sent, written.size() - sent);
            sent += std::max<ssize_t>(count, 0);
        }
        // Reached again on later waits, when closeWriteEnd finds -1 and does nothing.
        if (sent == written.size() && writer == u"closes")
            pipe.closeWriteEnd();
        if (writer == u"trickles")
            QVERIFY(::write(pipe.writeEnd, "t", 1) == 1);
    };
    // Feeding comes before polling: with no second thread, a poll on an empty pipe would wait for
    // bytes that nobody sends.
    const WaitForPipe wait = [&](int fd, Clock::time_point deadline) {
        sendMore();
        return waitWithPoll(fd, deadline);
    };
    // An idle limit the trickle always meets, and a deadline that ends it all the same.
    const ClipboardService::Limits limits{maxBytes,
                                          std::chrono::milliseconds(writer == u"trickles" ? 5000 : 100),
                                          Clock::now() + std::chrono::milliseconds(300), keepPrefix};

    const ClipboardService::Result result = readDataControlPipe(pipe.readEnd, limits, wait);
    QCOMPARE(result.status, status);
    QCOMPARE(result.data.size(), data.size());
    QCOMPARE(result.data, data);
    QCOMPARE(result.truncated, truncated);
}

void DataControlTest::aReaderGetsEveryByteAndTheEndOfThePipe()
{
    Pipe pipe;
    ::fcntl(pipe.readEnd, F_SETFL, O_NONBLOCK);
    QByteArray content(3 * 1024 * 1024, Qt::Uninitialized);
    // The period of 251 divides no power of two, so a lost or repeated block shows: byte 4096 is
    // 80, not 0. A period of 256 would look the same after losing 4096 bytes.
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char(i % 251);
    // The writer takes over the descriptor, and the exchange leaves -1 so that Pipe does not close
    // it as well. The QPointer turns null once the writer has deleted itself.
    QPointer<DataControlPipeWriter> writer =
        new DataControlPipeWriter(std::exchange(pipe.writeEnd, -1), content, std::chrono::seconds(30), this);
    QByteArray received;
    // Between tries the event loop runs, which lets the writer refill the pipe. The macro
    // evaluates its condition once more after it holds; at the end of the pipe that read returns 0
    // and appends nothing.
    QTRY_VERIFY(drainUntilEnd(pipe.readEnd, received));
    QCOMPARE(received.size(), content.size());
    QCOMPARE(received, content);
    QTRY_VERIFY(writer.isNull());
}

void DataControlTest::aReaderThatNeverReadsIsGivenUpOn()
{
    Pipe pipe;
    ::fcntl(pipe.readEnd, F_SETFL, O_NONBLOCK);
    const QByteArray content(3 * 1024 * 1024, 'z');
    // Nothing is read until the writer is gone, so the pipe fills and only the 200 ms limit can
    // end it.
    QPointer<DataControlPipeWriter> writer = new DataControlPipeWriter(
        std::exchange(pipe.writeEnd, -1), content, std::chrono::milliseconds(200), this);
    QTRY_VERIFY(writer.isNull());
    // Its end of the pipe is closed: what the pipe held is followed by the end.
    QByteArray received;
    QVERIFY(drainUntilEnd(pipe.readEnd, received));
    // The pipe could not take all 3 MiB, so a shorter result shows that the writer stopped midway.
    QVERIFY(received.size() < content.size());
}

void DataControlTest::aReaderThatLeftDoesNotEndTheProgram()
{
    Pipe pipe;
    // With no reader left, a write fails with EPIPE and raises SIGPIPE, which by default kills the
    // process.
    pipe.closeReadEnd();
    QPointer<DataControlPipeWriter> writer = new DataControlPipeWriter(
        std::exchange(pipe.writeEnd, -1), QByteArray(1024, 'q'), std::chrono::seconds(30), this);
    // The 30 s limit is longer than the 5 s this macro waits, so the writer has to end because its
    // reader left, not because time ran out.
    QTRY_VERIFY(writer.isNull());
}

// Gives an event loop without needing a display; QImage and QMimeData work without one.
QTEST_GUILESS_MAIN(DataControlTest)
#include "tst_datacontrol.moc"
