// A Wayland window with one text field, the target of paste and key tests: writes "ready" once shown,
// "active" each time the compositor gives it the keyboard focus, "inactive" when it loses it, and
// "text:" followed by the field's text after every change. Its app id is gorvina-test-text-window.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void report(const QByteArray &line)
{
    std::puts(line.constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(u"gorvina-test-text-window"_s);
    QWidget window;
    window.setWindowTitle(u"text window"_s);
    auto *field = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    QObject::connect(field, &QLineEdit::textChanged,
                     [](const QString &text) { report("text:" + text.toUtf8()); });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged,
                     [](QWindow *focused) { report(focused ? "active" : "inactive"); });
    window.resize(400, 80);
    window.show();
    field->setFocus();
    report("ready");
    return QApplication::exec();
}
