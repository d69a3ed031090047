// A window showing known lines of large dark text on white, for screenshot tests that need a busy
// picture or readable text: arguments are the window title, then the lines. Writes "ready" once shown
// and "painted" once drawn.
#include "FirstPaintReport.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fputs("usage: text-window TITLE LINE...\n", stderr);
        return 2;
    }
    QLabel label(arguments.mid(1).join(u'\n'));
    label.setWindowTitle(arguments.first());
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(30);
    label.setFont(font);
    label.setMargin(24);
    QPalette colors = label.palette();
    colors.setColor(QPalette::Window, Qt::white);
    colors.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(colors);
    label.setAutoFillBackground(true);
    label.move(60, 60);
    new FirstPaintReport(&label);
    label.show();
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
