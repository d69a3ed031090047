// Renders the clipboard panel offscreen with a mixed history, in light and dark, for the README:
//   QT_QPA_PLATFORM=offscreen panel-screenshots <output folder>
// Each picture shows the History section (texts, an image, files) and, beside it, Phrases.
#include "ClickTableView.h"
#include "ClipboardStore.h"
#include "GVAccessibilityDisplay.h"
#include "GVAppearance.h"
#include "KeyablePanel.h"
#include "PanelTestSupport.h"
#include "QueuePanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

using namespace gorvina;
using namespace paneltest;

namespace {

// Its 640 by 400 pixels match the size fillStore() gives the image entry.
QImage sunsetPicture()
{
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, QColor(0x2B5C8A));
    sky.setColorAt(0.6, QColor(0xF2A65A));
    sky.setColorAt(1, QColor(0xE2725B));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFE3A3));
    p.drawEllipse(QPointF(420, 250), 60, 60);
    p.setBrush(QColor(0x243447));
    // Drawn after the sun, whose lower edge reaches y 310, so the ground covers its last 10
    // pixels.
    p.drawRect(0, 300, 640, 100);
    return image;
}

// Fills the store with a history ordered from newest to oldest, then adds the phrases. The store
// must already be loaded.
void fillStore(ClipboardStore &store)
{
    const QString imageName = u"sunset0001.png"_s;
    // QImage::save() does not create folders, so the directory has to exist first.
    QDir().mkpath(store.imagesDirectory());
    sunsetPicture().save(store.imagesDirectory() + u"/"_s + imageName);
    // Read once, so the ages of all entries are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ClipItem> history;
    // Takes the item by value and replaces its time, which overrides the stamp from textItem() and
    // gives the image and file entries one.
    const auto add = [&](ClipItem item, qint64 secondsAgo) {
        item.setCreatedAt(now.addSecs(-secondsAgo));
        history.append(item);
    };
    add(textItem(u"git rebase -i --autosquash origin/main"_s), 4);
    add(imageItem(640, 400, imageName), 75);
    add(fileItem({u"/home/ada/Documents/Quarterly report.pdf"_s, u"/home/ada/Documents/Figures.xlsx"_s}),
        600);
    add(textItem(u"Meeting notes\nShip the clipboard panel on Thursday.\nReview screenshots with design."_s),
        3 * 3600);
    add(textItem(u"https://example.org/releases/gorvina-1.0"_s), 26 * 3600);
    add(textItem(u"{\"name\": \"Gorvina\", \"version\": \"1.0.0\"}"_s), 3 * 86400);
    add(textItem(u"SELECT id, title FROM notes WHERE pinned = 1 ORDER BY updated_at DESC;"_s), 9 * 86400);
    store.persistItems(history);
    store.savePhrase(std::nullopt, u"Sign-off"_s, u"Best regards,\nAda"_s);
    store.savePhrase(std::nullopt, u"Address"_s, u"221B Baker Street, London NW1 6XE"_s);
    store.savePhrase(std::nullopt, QString(), u"Thanks, looks good to me!"_s);
}

// Shows one section and returns a picture of the whole window. The row is selected last, because
// its number counts within the section then shown.
QImage grabSection(QueuePanel &panel, int section, int selectedRow)
{
    panel.show();
    panel.selectSection(section);
    panel.changeSection(false);
    panel.views().table->selectOnlyRow(selectedRow);
    // main() never enters an event loop, so events are processed here. The wait is a fixed 1.5
    // seconds, about 6 seconds for the four pictures of a run.
    QElapsedTimer wait;
    wait.start();
    // Let the thumbnail decode and the list settle.
    while (wait.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return panel.window()->grab().toImage();
}

// A desktop-like backdrop, so the panel's own rounded background shows.
void render(QueuePanel &panel, const QString &path, const QColor &backdrop)
{
    // Rows count from zero, so row 1 is the sunset image in the order of fillStore().
    const QImage history = grabSection(panel, QueuePanel::History, 1);
    const QImage phrases = grabSection(panel, QueuePanel::Phrases, 0);
    constexpr int margin = 24;
    // Three margins across, for left, middle and right, and two down. Two pictures 500 wide give a
    // sheet of 1072.
    QImage sheet(history.width() + phrases.width() + 3 * margin, history.height() + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(history.devicePixelRatio());
    sheet.fill(backdrop);
    QPainter p(&sheet);
    p.drawImage(margin, margin, history);
    p.drawImage(2 * margin + history.width(), margin, phrases);
    // Painting must end before the sheet is saved.
    p.end();
    sheet.save(path);
    // Hidden so that the next render() shows the panel afresh under the other appearance.
    panel.hide();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Set before any widget exists, so the texts do not depend on the locale of the machine.
    QLocale::setDefault(QLocale(u"en_US"_s));
    TemporaryHome home(TemporaryHome::SharedPreferences);
    GVAccessibilityDisplay::shared().setReduceMotion(true);
    GVAccessibilityDisplay::shared().setReduceTransparency(true);

    ClipboardStore store(home.historyFolder());
    store.load();
    fillStore(store);
    QueuePanel panel(store);
    panel.setPasteEventsTrusted([] { return true; });

    // The same panel and store serve both pictures; only the appearance changes, and it has to be
    // set before render() shows the panel.
    GVSetApplicationAppearance(GVAppearance::Light);
    render(panel, output + u"/panel-light.png"_s, QColor(0xDDE2E9));
    GVSetApplicationAppearance(GVAppearance::Dark);
    render(panel, output + u"/panel-dark.png"_s, QColor(0x0E1014));
    return 0;
}
