// A window with one focused text field for paste tests: writes "ready" once shown, "painted" once
// drawn, and "text:" followed by the field's text after every change.
#include "FirstPaintReport.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A steady text cursor: tests compare this window's pixels at two moments.
    QApplication::setCursorFlashTime(0);
    QWidget window;
    window.setWindowTitle(u"paste target"_s);
    auto *field = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("text:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    window.resize(400, 80);
    new FirstPaintReport(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
