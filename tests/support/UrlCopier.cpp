// Copies files the way Qt and KDE file managers do: QMimeData::setUrls, optionally with the URIs as
// the plain text next to them. Writes "ready" once it owns the clipboard and serves until ended.
// Usage: gorvina-test-url-copier [--uris-as-text] PATH...
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool urisAsText = arguments.removeAll(u"--uris-as-text"_s) > 0;
    QList<QUrl> urls;
    QStringList uris;
    for (const QString &path : std::as_const(arguments)) {
        urls.append(QUrl::fromLocalFile(path));
        uris.append(QString::fromLatin1(urls.back().toEncoded()));
    }
    auto *content = new QMimeData;
    content->setUrls(urls);
    if (urisAsText)
        content->setText(uris.join(u'\n') + u'\n');
    QGuiApplication::clipboard()->setMimeData(content);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
