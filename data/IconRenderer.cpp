// Renders the application's SVG icon as the square bitmaps an icon theme holds, one per size given:
// OUTDIR/NxN/apps/NAME.png. The build runs it, so no bitmap is ever kept in the tree.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed encode
// or write leaves an earlier icon at path untouched.
bool renderIcon(QSvgRenderer &renderer, int size, const QString &path)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this, areas the drawing leaves uncovered
    // would hold garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // The program name, three fixed arguments and at least one size make five.
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG image\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        // Sizes are checked as the loop reaches them, so bitmaps for earlier sizes are already
        // written when a later one is rejected.
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 2;
        }
        // One arg call fills both markers: 48 gives 48x48/apps.
        const QString folder = u"%1x%1/apps"_s.arg(size);
        const QString path = output.filePath(folder + u'/' + name + u".png"_s);
        // The folder must come first, as QSaveFile creates no directories.
        if (!output.mkpath(folder) || !renderIcon(renderer, size, path)) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
