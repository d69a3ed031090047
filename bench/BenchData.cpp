/*
 * Writes the generated JSON documents and text pairs as UTF-8 files into the one directory named
 * on the command line. Each pair gives a left and a right file under its name, and the exit code
 * is 2 on wrong usage or failure.
 */
#include "BenchDocuments.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

bool save(const QDir &directory, const QString &name, const QString &text)
{
    QFile file(directory.filePath(name));
    // QFile buffers writes, so a full disk may only show at the flush.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

// Writes the benchmark inputs as files, for whole-process comparisons with jq and diff.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gorvina-bench-data DIRECTORY\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(u"."_s))
        return 2;
    bool saved = true;
    // save stands left of && so it still runs after an earlier failure.
    for (const BenchDocument &document : benchJSONDocuments())
        saved = save(directory, QString::fromLatin1(document.name) + u".json", document.text) && saved;
    for (const BenchTextPair &pair : benchTextPairs()) {
        saved = save(directory, QString::fromLatin1(pair.name) + u".left.txt", pair.left) && saved;
        saved = save(directory, QString::fromLatin1(pair.name) + u".right.txt", pair.right) && saved;
    }
    return saved ? 0 : 2;
}
