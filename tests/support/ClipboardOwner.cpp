// A clipboard owner for tests: offers the given types with the bytes of the given files, writes
// "ready" once it owns the clipboard and keeps serving until it is ended.
// Usage: gorvina-test-clipboard-owner TYPE=FILE...
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    auto *content = new QMimeData;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        QFile file(argument.mid(equals + 1));
        if (equals <= 0 || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(argument));
            return 2;
        }
        content->setData(argument.left(equals), file.readAll());
    }
    QGuiApplication::clipboard()->setMimeData(content);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
