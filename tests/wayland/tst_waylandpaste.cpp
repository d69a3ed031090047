// Auto-paste on Wayland with the real program: the panel opened over a text window pastes the chosen
// entry back into it through the compositor's key protocol, and a window closed meanwhile gets
// nothing.
#include "AppProcess.h"
#include "NegativeCheck.h"
#include "SkipUnless.h"
#include "WaylandKeys.h"
#include "WaylandPasteTarget.h"
#include "WaylandSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A history holding one text entry, as the program writes it, before the program starts.
bool writeHistory(const AppProcess &app, const QString &text)
{
    if (!QDir().mkpath(app.historyFolder()) ||
        !QFile::setPermissions(app.historyFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QJsonObject entry{
        {u"id"_s, u"5A0C7E59-3C55-4D6F-9E0B-0F7D2F3A6B11"_s},
        {u"kind"_s, u"text"_s},
        {u"text"_s, text},
        {u"contentHash"_s,
         QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex())},
    };
    QFile file(app.historyFolder() + u"/history.json"_s);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    return file.write(QJsonDocument(QJsonArray{entry}).toJson()) > 0;
}

} // namespace

class WaylandPasteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SKIP_UNLESS_ON_WAYLAND();
        SKIP_UNLESS_INSTALLED(u"wtype"_s);
        // KWin grants fake input and window management to the program its desktop entry names.
        if (waylandCompositor() == WaylandCompositor::KWin)
            QVERIFY(!installKdeDesktopEntry(QString::fromUtf8(GORVINA_BINARY), u"gorvina-under-test"_s)
                         .isEmpty());
    }

    void returnInThePanelPastesIntoTheWindowThatHadTheFocus()
    {
        WaylandKeys keys;
        QVERIFY2(keys.error().isEmpty(), qPrintable(keys.error()));
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QVERIFY(writeHistory(app, u"entry from the history"_s));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"自动粘贴: 可用"_s),
                 qPrintable(AppProcess::output(gorvina)));
        // KWin takes back a selection set through Qt's clipboard once it activates another window, and
        // the paste is then rightly abandoned: only a clipboard on data-control keeps it there.
        if (waylandCompositor() == WaylandCompositor::KWin &&
            AppProcess::output(gorvina).contains(u"the clipboard is served by Qt's QClipboard"_s))
            QSKIP("KWin drops a selection set through Qt's clipboard when the target is activated");

        WaylandPasteTarget target;
        QVERIFY(target.waitUntilActive());
        app.start({u"--show"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"the clipboard panel has the keyboard focus"_s),
                 qPrintable(AppProcess::output(gorvina)));
        QVERIFY(keys.press(u"Return"_s));
        QVERIFY2(target.waitForText(u"entry from the history"_s),
                 qPrintable(target.text() + u"\n"_s + AppProcess::output(gorvina)));
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"pasted into window"_s),
                 qPrintable(AppProcess::output(gorvina)));
    }

    // The window the panel was opened over is gone when the entry is chosen: the entry is copied, and
    // no keystroke goes to whichever window the compositor focused instead.
    void aPasteTargetClosedMeanwhileGetsNoPaste()
    {
        WaylandKeys keys;
        QVERIFY2(keys.error().isEmpty(), qPrintable(keys.error()));
        AppProcess app(QString::fromUtf8(GORVINA_BINARY));
        QVERIFY(writeHistory(app, u"entry not to paste"_s));
        QProcess *gorvina = app.start();
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"自动粘贴: 可用"_s),
                 qPrintable(AppProcess::output(gorvina)));

        WaylandPasteTarget bystander;
        QVERIFY(bystander.waitUntilActive());
        WaylandPasteTarget target;
        QVERIFY(target.waitUntilActive());
        app.start({u"--show"_s});
        QVERIFY2(AppProcess::waitForOutput(gorvina, u"the clipboard panel has the keyboard focus"_s),
                 qPrintable(AppProcess::output(gorvina)));
        target.close();
        QVERIFY(keys.press(u"Return"_s));
        waitBeforeNegativeCheck(std::chrono::milliseconds{1500});
        QCOMPARE(bystander.text(), QString());
        QVERIFY2(!AppProcess::output(gorvina).contains(u"pasted into window"_s),
                 qPrintable(AppProcess::output(gorvina)));
    }
};

QTEST_MAIN(WaylandPasteTest)
#include "tst_waylandpaste.moc"
