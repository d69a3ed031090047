#include "ClipboardStore.h"
#include "Preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

using namespace gorvina;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// One folder for the whole run, removed when the run ends.
QTemporaryDir &supportFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString historyPath()
{
    return supportFolder().filePath(u"history.json"_s);
}

QByteArray historyOnDisk()
{
    QFile file(historyPath());
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void placeHistory(const uint8_t *data, size_t size)
{
    QFile file(historyPath());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The store's thumbnail worker and the preferences want an application object.
    static QCoreApplication application(*argc, *argv);
    check(supportFolder().isValid());
    Preferences::setShared(std::make_unique<Preferences>(supportFolder().filePath(u"preferences.ini"_s)));
    return 0;
}

// Whatever a damaged or hand-edited history holds, a start must not crash, and what it keeps must
// be written in the form the next start reads back to the very same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    placeHistory(data, size);
    qsizetype keptFirst = 0;
    {
        ClipboardStore store(supportFolder().path());
        store.load();
        keptFirst = store.items().size();
        check(keptFirst <= store.historyLimit());
        for (const ClipItem &item : store.items())
            check(!item.imageFile() || IsImageFilename(*item.imageFile()));
    }
    const QByteArray afterFirst = historyOnDisk();
    {
        ClipboardStore store(supportFolder().path());
        store.load();
        check(store.items().size() == keptFirst);
    }
    check(historyOnDisk() == afterFirst);
    QFile::remove(historyPath());
    return 0;
}
