/*
 * Checks the sentences that DesktopReport builds from a DesktopAbilities value, in English and
 * Chinese. Each test starts from a kind of desktop, with all abilities granted or left at their
 * defaults, takes some away and looks at the resulting text. Wording is mostly matched by key
 * phrases, while silence is matched exactly, as an empty list or string. The language comes from
 * the default QLocale, which is process-wide state: a test sets it before asking for text, and
 * cleanup puts it back after each row.
 */
#include "DesktopReport.h"

#include <QLocale>
#include <QtTest>

using namespace Qt::StringLiterals;

using Desktop = gorvina::DesktopAbilities::Desktop;
// Needed for the `abilities` column, since test data is stored as QVariant.
Q_DECLARE_METATYPE(gorvina::DesktopAbilities)

namespace {

// The starting point for rows that lack one or a few abilities: switching a flag off afterwards
// leaves that as the only gap.
gorvina::DesktopAbilities everything(Desktop desktop)
{
    return {.desktop = desktop,
            .seesClipboardUnfocused = true,
            .postsKeys = true,
            .knowsFrontWindow = true,
            .placesPanel = true};
}

} // namespace

class DesktopReportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every data row, also after a failed one, so a zh_CN row cannot change the
    // language of the next.
    void cleanup() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    // Each thing a desktop does not allow is named once, with what to do about it where there is
    // something, in the language of the moment.
    void eachGapIsNamed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<gorvina::DesktopAbilities>("abilities");
        QTest::addColumn<QStringList>("words");

        // Only the desktop is named and the other flags keep their defaults. The row expects the
        // clipboard, pasting and placement gaps together.
        gorvina::DesktopAbilities gnome{.desktop = Desktop::OtherWayland};
        QTest::newRow("GNOME") << u"en_US"_s << gnome
                               << QStringList{u"only while a Gorvina window has the focus"_s,
                                              u"QT_QPA_PLATFORM=xcb"_s, u"No automatic pasting"_s,
                                              u"where the desktop places it"_s};
        QTest::newRow("GNOME in Chinese")
            << u"zh_CN"_s << gnome
            << QStringList{u"获得焦点时"_s, u"QT_QPA_PLATFORM=xcb"_s, u"无法自动粘贴"_s, u"桌面安排的位置"_s};

        // The clipboard stays visible here, so the expected phrases concern pasting and the
        // installed desktop entry only.
        gorvina::DesktopAbilities kwinUndeclared = everything(Desktop::Kwin);
        kwinUndeclared.postsKeys = false;
        kwinUndeclared.knowsFrontWindow = false;
        kwinUndeclared.placesPanel = false;
        QTest::newRow("KWin without the desktop entry")
            << u"en_US"_s << kwinUndeclared
            << QStringList{u"No automatic pasting"_s, u"fake input"_s, u"installed Gorvina"_s};

        // Keys can still be posted; what is lost is the return to the window that was in front.
        gorvina::DesktopAbilities noFrontWindow = everything(Desktop::Wlroots);
        noFrontWindow.knowsFrontWindow = false;
        QTest::newRow("wlroots without the toplevel list")
            << u"en_US"_s << noFrontWindow << QStringList{u"not brought back"_s};
        QTest::newRow("wlroots without the toplevel list, in Chinese")
            << u"zh_CN"_s << noFrontWindow << QStringList{u"不会回到之前的窗口"_s};

        gorvina::DesktopAbilities x11WithoutXTest = everything(Desktop::X11);
        x11WithoutXTest.postsKeys = false;
        QTest::newRow("X11 without XTest") << u"en_US"_s << x11WithoutXTest << QStringList{u"XTest"_s};
    }

    void eachGapIsNamed()
    {
        QFETCH(QString, locale);
        QFETCH(gorvina::DesktopAbilities, abilities);
        QFETCH(QStringList, words);
        QLocale::setDefault(QLocale(locale));
        // Joined into one text, so a phrase may come from any of the sentences and their order
        // does not matter.
        const QString report = gorvina::DesktopReport::limitations(abilities).join(u'\n');
        for (const QString &word : std::as_const(words))
            QVERIFY2(report.contains(word), qPrintable(report));
    }

    void aDesktopThatAllowsEverythingHasNothingToReport_data()
    {
        QTest::addColumn<gorvina::DesktopAbilities>("abilities");
        QTest::newRow("X11") << everything(Desktop::X11);
        QTest::newRow("sway") << everything(Desktop::Wlroots);
        // No flag is granted here, yet the list must be empty: without a desktop there are no
        // limits to describe.
        QTest::newRow("no desktop at all") << gorvina::DesktopAbilities{.desktop = Desktop::None};
    }

    void aDesktopThatAllowsEverythingHasNothingToReport()
    {
        QFETCH(gorvina::DesktopAbilities, abilities);
        QCOMPARE(gorvina::DesktopReport::limitations(abilities), QStringList());
        // Ties the message to postsKeys in both directions: empty for X11 and sway, which have it,
        // and present for the row without a desktop, which does not.
        QCOMPARE(gorvina::DesktopReport::pasteUnavailable(abilities).isEmpty(), abilities.postsKeys);
    }

    void theExplanationNamesWhatPastesOnThisKindOfDesktop_data()
    {
        QTest::addColumn<QString>("locale");
        // Held as a plain int, which needs no metatype declaration, and cast back to Desktop in
        // the test.
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("X11") << u"en_US"_s << int(Desktop::X11) << QStringList{u"XTest"_s, u"Ctrl+V"_s};
        QTest::newRow("Wayland") << u"en_US"_s << int(Desktop::OtherWayland)
                                 << QStringList{u"virtual keyboard"_s, u"fake input"_s, u"menu entry"_s};
        // KWin is expected to name the virtual keyboard and fake input, just as the OtherWayland
        // row does; XTest is looked for on X11 alone.
        QTest::newRow("Wayland in Chinese")
            << u"zh_CN"_s << int(Desktop::Kwin) << QStringList{u"虚拟键盘"_s, u"模拟输入"_s, u"复制"_s};
    }

    void theExplanationNamesWhatPastesOnThisKindOfDesktop()
    {
        QFETCH(QString, locale);
        QFETCH(int, desktop);
        QFETCH(QStringList, words);
        QLocale::setDefault(QLocale(locale));
        const QString text =
            gorvina::DesktopReport::pasteExplanation(gorvina::DesktopAbilities{.desktop = Desktop(desktop)});
        for (const QString &word : std::as_const(words))
            QVERIFY2(text.contains(word), qPrintable(text));
    }

    // Only a clipboard that goes unseen is worth a line at start.
    void startNoticeOnlyWhereCopiesGoUnseen()
    {
        const QString gnome =
            gorvina::DesktopReport::startNotice(gorvina::DesktopAbilities{.desktop = Desktop::OtherWayland});
        QVERIFY2(gnome.contains(u"QT_QPA_PLATFORM=xcb"_s), qPrintable(gnome));
        gorvina::DesktopAbilities kwinUndeclared = everything(Desktop::Kwin);
        // Pasting is missing but copies are still seen, so the notice stays empty although
        // limitations() would have something to say.
        kwinUndeclared.postsKeys = false;
        QCOMPARE(gorvina::DesktopReport::startNotice(kwinUndeclared), QString());
        // Without a desktop there is no notice either, even though no ability was granted.
        QCOMPARE(gorvina::DesktopReport::startNotice(gorvina::DesktopAbilities{.desktop = Desktop::None}),
                 QString());
    }

    // A desktop that pastes but places the panel itself says only that.
    void onlyThePlacementIsMissingOnKWinWithItsEntry()
    {
        gorvina::DesktopAbilities kwin = everything(Desktop::Kwin);
        kwin.placesPanel = false;
        // The whole list is compared, not a phrase, so a second sentence about pasting or the
        // clipboard would fail here.
        QCOMPARE(gorvina::DesktopReport::limitations(kwin),
                 QStringList{u"The panel opens where the desktop places it, not under the pointer."_s});
    }
};

// The reports are plain strings built from values passed in, so no display is needed.
QTEST_GUILESS_MAIN(DesktopReportTest)
#include "tst_desktopreport.moc"
