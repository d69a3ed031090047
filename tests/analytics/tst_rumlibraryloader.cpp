/*
 * Checks that RumLibraryLoader::load() opens a library by file name and returns its functions as a
 * set of pointers, or nothing at all. The first test calls every step in the order a program
 * would, from creating the options to freeing them, then reads back the library's own journal to
 * see that each call arrived with its arguments. The second gives the loader files it must refuse.
 */
#include "RumLibraryLoader.h"

#include <QtTest>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

using namespace gorvina;

// Loading the reporting library at run time, with a library that plays it.
class RumLibraryLoaderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void callsReachTheLoadedLibrary()
    {
        const std::optional<RumEntryPoints> rum = RumLibraryLoader::load(QString::fromUtf8(FAKE_RUM_LIBRARY));
        QVERIFY(rum);
        void *options = rum->optionsNew();
        QVERIFY(options);
        rum->setAppId(options, "app-1");
        rum->setConfigAddress(options, "https://rum.example/config");
        rum->setAppName(options, "Gorvina");
        rum->setAppVersion(options, "1.0 (1)");
        rum->setCachePath(options, "/cache/Gorvina/AlibabaCloudRUM");
        rum->setEnv(options, 5);
        rum->setAutoCrashTracking(options, 1);
        rum->setAutoCurlTracking(options, 0);
        rum->setAutoCefTracking(options, 0);
        QCOMPARE(rum->init(options), 0);
        void *event = rum->customEventNew("feature_usage", "phrase_copied");
        QVERIFY(event);
        rum->customEventReport(event);
        QCOMPARE(rum->close(), 0);
        rum->optionsFree(options);

        // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in memory.
        // The journal therefore comes from the very copy that the loader opened.
        void *library = dlopen(FAKE_RUM_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(library);
        auto journal = reinterpret_cast<const char *(*)()>(dlsym(library, "fake_rum_journal"));
        QVERIFY(journal);
        // The exact list also fixes the order, with close before options_free. Skipping empty
        // parts drops the piece after a final line break.
        QCOMPARE(
            QString::fromUtf8(journal()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{u"options_new"_s, u"set_app_id app-1"_s,
                         u"set_config_address https://rum.example/config"_s, u"set_app_name Gorvina"_s,
                         u"set_app_version 1.0 (1)"_s, u"set_cache_path /cache/Gorvina/AlibabaCloudRUM"_s,
                         u"set_env 5"_s, u"set_auto_crash_tracking 1"_s, u"set_auto_curl_tracking 0"_s,
                         u"set_auto_cef_tracking 0"_s, u"init"_s,
                         u"custom_event_new feature_usage phrase_copied"_s, u"custom_event_report"_s,
                         u"close"_s, u"options_free"_s}));
        // Gives back only the reference taken by the dlopen above.
        dlclose(library);
    }

    // A library lacking one function is refused as a whole, just like an absent one, so whoever
    // gets a result need not check its pointers one by one.
    void incompleteOrMissingLibraryIsNotUsed_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("a function missing") << QString::fromUtf8(INCOMPLETE_RUM_LIBRARY);
        QTest::newRow("not installed") << u"libgorvina_no_such_library.so"_s;
    }

    void incompleteOrMissingLibraryIsNotUsed()
    {
        QFETCH(QString, fileName);
        QVERIFY(!RumLibraryLoader::load(fileName));
    }
};

QTEST_GUILESS_MAIN(RumLibraryLoaderTest)
#include "tst_rumlibraryloader.moc"
