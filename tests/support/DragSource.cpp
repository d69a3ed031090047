// A window that drags one file out, the way a file manager does: pressing the left button in it and
// moving starts a drag offering the file's URL for copying. Writes "ready" once shown, "dragging"
// when the drag starts, "action:" and the action whenever the window under the pointer changes
// what it would do with a drop (so a test releases the button only once the target accepts), and
// "dropped:" and the action the drop target took once the drag ends. Like a folder window, it also
// takes files dropped on it by copying: it writes "entered" when such a drag comes over it and
// "received:" and their URLs on the drop.
// Usage: gorvina-test-drag-source FILE
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(const QString &path) : m_path(path)
    {
        setWindowTitle(u"drag source"_s);
        setAcceptDrops(true);
        resize(300, 200);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!m_dragging && event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            std::puts("entered");
            std::fflush(stdout);
        }
    }

    void dropEvent(QDropEvent *event) override
    {
        QStringList urls;
        for (const QUrl &url : event->mimeData()->urls())
            urls << QString::fromUtf8(url.toEncoded());
        std::printf("received:%s\n", urls.join(u' ').toUtf8().constData());
        std::fflush(stdout);
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressedAt = event->position().toPoint();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging ||
            (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        auto *drag = new QDrag(this);
        auto *content = new QMimeData;
        content->setUrls({QUrl::fromLocalFile(m_path)});
        drag->setMimeData(content);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) { say("action:", action); });
        std::puts("dragging");
        std::fflush(stdout);
        say("dropped:", drag->exec(Qt::CopyAction));
        m_dragging = false;
    }

private:
    static void say(const char *what, Qt::DropAction action)
    {
        std::printf("%s%s\n", what, QMetaEnum::fromType<Qt::DropAction>().valueToKey(action));
        std::fflush(stdout);
    }

    QString m_path;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: gorvina-test-drag-source FILE\n", stderr);
        return 2;
    }
    DragSource window(QString::fromLocal8Bit(argv[1]));
    window.show();
    // From the event loop, once the window has been handed to the X server.
    QTimer::singleShot(0, &window, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
