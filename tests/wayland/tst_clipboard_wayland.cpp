// The real program's clipboard in a Wayland session: copies made in other programs while another
// window has the focus land in the history, a restored entry is what other programs paste, and an
// owner that never hands its data over holds nothing up.
#include "AppProcess.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"
#include "WaylandClipboard.h"
#include "WaylandKeys.h"
#include "WaylandPasteTarget.h"
#include "WaylandSession.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray pngOf(const QImage &image)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

QImage picture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setPixel(3, 4, qRgb(250, 10, 20));
    return image;
}

} // namespace

class ClipboardWaylandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void copiesAreRecordedWhileAnotherWindowHasTheFocus_data();
    void copiesAreRecordedWhileAnotherWindowHasTheFocus();
    void aRestoredEntryIsWhatOtherProgramsPaste();
    void aSilentOwnerHoldsNothingUp();

private:
    QJsonArray history() const;
    // The texts of the history's entries, newest first.
    QStringList texts() const;
    int reportedChanges() const;

    std::unique_ptr<AppProcess> m_app;
    QProcess *m_gorvina = nullptr;
};

void ClipboardWaylandTest::initTestCase()
{
    SKIP_UNLESS_ON_WAYLAND();
    SKIP_UNLESS_INSTALLED(u"wl-copy"_s, u"wl-paste"_s);
}

void ClipboardWaylandTest::init()
{
    // The program takes in what the clipboard holds when it starts: an earlier test's copy would count.
    QCOMPARE(QProcess::execute(u"wl-copy"_s, {u"--clear"_s}), 0);
    m_app = std::make_unique<AppProcess>(QString::fromUtf8(GORVINA_BINARY));
    m_gorvina = m_app->start();
    QVERIFY2(AppProcess::waitForOutput(m_gorvina, u"Gorvina 已启动。"_s),
             qPrintable(AppProcess::output(m_gorvina)));
}

void ClipboardWaylandTest::cleanup()
{
    m_app.reset();
    m_gorvina = nullptr;
}

QJsonArray ClipboardWaylandTest::history() const
{
    QFile file(m_app->historyFolder() + u"/history.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

QStringList ClipboardWaylandTest::texts() const
{
    QStringList texts;
    for (const QJsonValue &record : history())
        texts.append(record.toObject().value(u"text"_s).toString());
    return texts;
}

int ClipboardWaylandTest::reportedChanges() const
{
    return int(AppProcess::output(m_gorvina).count(u"reading pasteboard change"_s));
}

void ClipboardWaylandTest::copiesAreRecordedWhileAnotherWindowHasTheFocus_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("text") << u"text/plain;charset=utf-8"_s << u"复制的文字 copied words"_s.toUtf8();
    QTest::newRow("HTML") << u"text/html"_s << QByteArray("<p><b>bold</b> words</p>");
    QTest::newRow("PNG") << u"image/png"_s << pngOf(picture());
}

void ClipboardWaylandTest::copiesAreRecordedWhileAnotherWindowHasTheFocus()
{
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, data);
    WaylandPasteTarget focused;
    QVERIFY(focused.waitUntilActive());

    QVERIFY(wlCopy(data, mimeType));
    QTRY_COMPARE_WITH_TIMEOUT(history().size(), 1, 10000);
    const QJsonObject record = history().at(0).toObject();
    if (mimeType == u"image/png") {
        QCOMPARE(record.value(u"kind"_s).toString(), u"image"_s);
        const QImage stored(m_app->historyFolder() + u"/images/"_s + record.value(u"imageFile"_s).toString());
        QCOMPARE(stored.convertToFormat(QImage::Format_RGB32), picture());
    } else if (mimeType == u"text/html") {
        const QJsonObject forms = record.value(u"textFormats"_s).toObject();
        QCOMPARE(QByteArray::fromBase64(forms.value(u"public.html"_s).toString().toLatin1()), data);
    } else {
        QCOMPARE(record.value(u"text"_s).toString(), QString::fromUtf8(data));
    }
}

// Ctrl+Return in the panel copies the entry below the newest without pasting it; from then on every
// program pastes that entry, in each type it was copied in, and the program does not take its own
// content for a new copy.
void ClipboardWaylandTest::aRestoredEntryIsWhatOtherProgramsPaste()
{
    const QByteArray html = "<i>older</i> entry";
    QVERIFY(wlCopy(html, u"text/html"_s));
    QTRY_COMPARE_WITH_TIMEOUT(history().size(), 1, 10000);
    QVERIFY(wlCopy("newer entry", u"text/plain;charset=utf-8"_s));
    QTRY_COMPARE_WITH_TIMEOUT(texts(), (QStringList{u"newer entry"_s, QString::fromUtf8(html)}), 10000);
    const int changesBefore = reportedChanges();

    WaylandKeys keys;
    QVERIFY2(keys.error().isEmpty(), qPrintable(keys.error()));
    // No client can see when the panel has the keyboard focus: keys sent before it has are lost, and
    // sent again. A lost Down with a Ctrl+Return that arrived copies the newest entry and closes the
    // panel, so each attempt asks for the panel again (which leaves an open one as it is).
    bool restored = false;
    for (int attempt = 0; attempt < 20 && !restored; ++attempt) {
        QProcess *show = m_app->start({u"--show"_s});
        QVERIFY(show->waitForFinished(10000));
        QVERIFY2(AppProcess::waitForOutput(m_gorvina, u"opening the clipboard panel"_s),
                 qPrintable(AppProcess::output(m_gorvina)));
        QVERIFY(keys.press(u"Down"_s));
        QVERIFY(keys.press(u"ctrl+Return"_s));
        restored = QTest::qWaitFor([&] { return wlPaste(u"text/html"_s) == html; }, 500);
    }
    QVERIFY2(restored, qPrintable(AppProcess::output(m_gorvina)));
    QCOMPARE(wlPaste(u"text/plain;charset=utf-8"_s), std::optional<QByteArray>(html));
    QCOMPARE(wlPaste(u"UTF8_STRING"_s), std::optional<QByteArray>(html));
    waitBeforeNegativeCheck(std::chrono::milliseconds(500));
    QCOMPARE(reportedChanges(), changesBefore);
    QCOMPARE(history().size(), 2);
}

void ClipboardWaylandTest::aSilentOwnerHoldsNothingUp()
{
    SilentClipboardOwner owner;
    QVERIFY(owner.ownsSelection());
    QTRY_VERIFY_WITH_TIMEOUT(!owner.askedTypes().isEmpty(), 10000);

    QVERIFY(wlCopy("after the silent owner", u"text/plain;charset=utf-8"_s));
    QTRY_COMPARE_WITH_TIMEOUT(texts(), QStringList{u"after the silent owner"_s}, 10000);
    QVERIFY(!owner.ownsSelection());
}

QTEST_MAIN(ClipboardWaylandTest)
#include "tst_clipboard_wayland.moc"
