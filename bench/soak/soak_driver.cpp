// A long run of copies against the real program: it owns the clipboard like any other program,
// offering plain text, HTML with text, PNG pictures of several sizes and file lists in turn, at a
// steady rate, and opens and closes the panel at intervals. It checks what a user would lose if
// the history went wrong: no copy missing or out of order, no picture file left behind, the memory
// of the program not growing once the history is full, and the folder within its size budget.
// Run it through bench/soak/run, which builds the program and provides the X server.
#include <QBuffer>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The size budget of the history folder: the records, their commas and brackets, and the pictures.
constexpr qint64 FolderBudget = 64 * 1024 * 1024;
constexpr int SettleTimeoutMs = 20000;
constexpr int FetchTimeoutMs = 5000;
// A read of the clipboard is a burst of requests; a pause this long ends it.
constexpr qint64 QuietAfterFetchMs = 20;

enum class Kind { Text, Html, Image, Files };

struct Copy
{
    int number = 0;
    Kind kind = Kind::Text;
    QString text;
    QString html;
    QStringList paths;
    QByteArray png;
    QSize pixels;
};

// Every tenth copy is a picture, cycling through four sizes; the largest is noise, which PNG cannot
// shrink, so a few of them fill the size budget and make it, not the entry limit, trim the history.
Copy makeCopy(int number, const QString &filesFolder)
{
    Copy copy;
    copy.number = number;
    const QString stamp = u"soak copy %1"_s.arg(number);
    switch (number % 10) {
    case 0: {
        static const QList<QSize> sizes = {{48, 48}, {320, 240}, {800, 600}, {1600, 1200}};
        copy.kind = Kind::Image;
        copy.pixels = sizes[(number / 10) % sizes.size()];
        QImage image(copy.pixels, QImage::Format_RGB888);
        if (copy.pixels.width() >= 1600) {
            QRandomGenerator random{quint32(number)};
            for (int y = 0; y < image.height(); ++y)
                random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.bytesPerLine() / 4);
        } else {
            image.fill(QColor::fromHsv(number % 360, 160, 220));
            QPainter painter(&image);
            painter.drawText(image.rect(), Qt::AlignCenter, stamp);
        }
        // The copy number in the first pixels keeps every picture distinct.
        for (int bit = 0; bit < 16; ++bit)
            image.setPixel(bit, 0, (number >> bit) & 1 ? 0xffffffu : 0xff000000u);
        QBuffer buffer(&copy.png);
        buffer.open(QIODevice::WriteOnly);
        // Noise is stored as it is, which is also the quickest to write.
        image.save(&buffer, "PNG", copy.pixels.width() >= 1600 ? 100 : 50);
        break;
    }
    case 3:
    case 7:
        copy.kind = Kind::Html;
        copy.text = stamp + u" in bold and a list of %1 items"_s.arg(number % 13);
        copy.html = u"<b>"_s + stamp + u"</b> in bold and a list of %1 items<ul>"_s.arg(number % 13);
        for (int i = 0; i < number % 13; ++i)
            copy.html += u"<li>item %1</li>"_s.arg(i);
        copy.html += u"</ul>"_s;
        break;
    case 5:
        copy.kind = Kind::Files;
        for (int i = 0; i <= number % 3; ++i) {
            const QString path = filesFolder + u"/file-%1-%2.txt"_s.arg(number).arg(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(stamp.toUtf8());
            copy.paths << path;
        }
        break;
    default:
        copy.kind = Kind::Text;
        copy.text = stamp + u": "_s + QString(number % 7 * 150, QChar(u'a' + number % 26));
        break;
    }
    return copy;
}

// The offered data, noting when the program asks for which type.
class OfferedData : public QMimeData
{
public:
    explicit OfferedData(std::function<void(const QString &)> fetched) : m_fetched(std::move(fetched)) {}

protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override
    {
        m_fetched(type);
        return QMimeData::retrieveData(type, preferred);
    }

private:
    std::function<void(const QString &)> m_fetched;
};

// The type the program reads last for each kind: once it is fetched, the clipboard may change.
QString lastReadType(Kind kind)
{
    switch (kind) {
    case Kind::Html:
        return u"text/html"_s;
    case Kind::Image:
        return u"image/png"_s;
    case Kind::Text:
    case Kind::Files:
        break;
    }
    return u"text/plain"_s;
}

QMimeData *offer(const Copy &copy, std::function<void(const QString &)> fetched)
{
    auto *data = new OfferedData(std::move(fetched));
    switch (copy.kind) {
    case Kind::Text:
        data->setText(copy.text);
        break;
    case Kind::Html:
        data->setText(copy.text);
        data->setHtml(copy.html);
        break;
    case Kind::Image:
        data->setData(u"image/png"_s, copy.png);
        break;
    case Kind::Files: {
        QList<QUrl> urls;
        for (const QString &path : copy.paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        data->setText(copy.paths.join(u'\n'));
        break;
    }
    }
    return data;
}

// Whether a saved record is this copy; the picture's own bytes are the program's to keep.
bool recordIsCopy(const QJsonObject &record, const Copy &copy)
{
    const QString kind = record[u"kind"_s].toString();
    switch (copy.kind) {
    case Kind::Text:
        return kind == u"text"_s && record[u"text"_s].toString() == copy.text;
    case Kind::Html:
        return kind == u"text"_s && record[u"text"_s].toString() == copy.text &&
               record[u"textFormats"_s][u"public.html"_s].isString();
    case Kind::Image:
        return kind == u"image"_s && record[u"pixelWidth"_s].toInt() == copy.pixels.width() &&
               record[u"pixelHeight"_s].toInt() == copy.pixels.height();
    case Kind::Files: {
        QStringList paths;
        for (const QJsonValue &path : record[u"filePaths"_s].toArray())
            paths << path.toString();
        return kind == u"files"_s && paths == copy.paths;
    }
    }
    return false;
}

// The bytes an entry adds to the budget, as far as the driver can tell before the program saves it.
qint64 estimatedCost(const Copy &copy)
{
    constexpr qint64 record = 400;
    switch (copy.kind) {
    case Kind::Image:
        return record + copy.png.size();
    case Kind::Html:
        return record + copy.text.size() + copy.html.size() * 4 / 3;
    case Kind::Files:
        return record + copy.paths.join(u'\n').size();
    case Kind::Text:
        break;
    }
    return record + copy.text.size();
}

qint64 residentKiB(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

bool panelVisible()
{
    QProcess search;
    search.start(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Gorvina Clipboard$"_s});
    search.waitForFinished();
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

bool pressShortcut()
{
    return QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+alt+c"_s}) == 0;
}

class Soak
{
public:
    Soak(QString binary, QString home, int copies, double rate, int limit)
        : m_binary(std::move(binary)), m_home(std::move(home)), m_copies(copies), m_intervalMs(1000.0 / rate),
          m_limit(limit)
    {
    }

    int run();

private:
    QString folder() const { return m_home + u"/data/DidoZidad"_s; }
    bool startProgram();
    bool copyOne(const Copy &copy);
    bool settled();
    QJsonArray history() const;
    QString checkHistory(const QJsonArray &records) const;
    qint64 folderBytes() const;
    QSet<QString> imageFiles() const;
    void togglePanel();
    void sample(int copies);

    QString m_binary;
    QString m_home;
    int m_copies;
    double m_intervalMs;
    int m_limit;
    QProcess m_program;
    std::map<int, Copy> m_recent;
    QElapsedTimer m_clock;
    int m_offered = 0;
    qint64 m_lastFetchMs = -1;
    bool m_lastTypeFetched = false;
    int m_unfetched = 0;
    int m_panelFailures = 0;
    QByteArray m_programOutput;
    int m_historyFaults = 0;
    qint64 m_largestFolder = 0;
    std::map<int, qint64> m_resident;
};

bool Soak::startProgram()
{
    for (const char *sub : {"config/Gorvina", "data", "cache", "runtime", "files"})
        QDir().mkpath(m_home + u'/' + QLatin1String(sub));
    QFile::setPermissions(m_home + u"/runtime"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile preferences(m_home + u"/config/Gorvina/Gorvina.conf"_s);
    if (!preferences.open(QIODevice::WriteOnly))
        return false;
    preferences.write(QByteArray("[General]\nClipboardHistoryLimit=") + QByteArray::number(m_limit) + '\n');
    preferences.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_home);
    environment.insert(u"XDG_CONFIG_HOME"_s, m_home + u"/config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, m_home + u"/data"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, m_home + u"/cache"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_home + u"/runtime"_s);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    // The capture says when it let a copy go because the clipboard changed while it was read.
    environment.insert(u"QT_LOGGING_RULES"_s, u"qt.qpa.*=false;gorvina.clipboard.capture.info=true"_s);
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(m_binary);
    return waitUntil(
               [this] {
                   m_programOutput += m_program.readAll();
                   return m_programOutput.contains("Gorvina");
               },
               30000) &&
           m_program.state() == QProcess::Running;
}

// Offers the copy and waits for the program's read of it to end, and for the next turn of the rate.
bool Soak::copyOne(const Copy &copy)
{
    const qint64 offered = m_clock.elapsed();
    const QString last = lastReadType(copy.kind);
    m_lastFetchMs = -1;
    m_lastTypeFetched = false;
    m_offered = copy.number;
    // The clipboard keeps the offer after this returns, so what it notes lives in the driver, and a
    // late request for an older copy is not taken for this one.
    QGuiApplication::clipboard()->setMimeData(
        offer(copy, [this, number = copy.number, last](const QString &type) {
            if (number != m_offered)
                return;
            m_lastFetchMs = m_clock.elapsed();
            m_lastTypeFetched = m_lastTypeFetched || type == last;
        }));
    const bool fetched = waitUntil(
        [&] {
            const qint64 now = m_clock.elapsed();
            return m_lastTypeFetched && now - m_lastFetchMs >= QuietAfterFetchMs &&
                   now - offered >= qint64(m_intervalMs);
        },
        FetchTimeoutMs);
    if (!fetched)
        ++m_unfetched;
    return m_program.state() == QProcess::Running;
}

QJsonArray Soak::history() const
{
    QFile file(folder() + u"/history.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// The program has saved the newest copy.
bool Soak::settled()
{
    const Copy &newest = m_recent.rbegin()->second;
    return waitUntil(
        [&] {
            const QJsonArray records = history();
            return !records.isEmpty() && recordIsCopy(records.first().toObject(), newest);
        },
        SettleTimeoutMs);
}

// Empty when the history holds exactly the newest copies the limit and the budget allow.
QString Soak::checkHistory(const QJsonArray &records) const
{
    const int newest = m_recent.rbegin()->first;
    if (records.size() > m_limit)
        return u"%1 entries, above the limit of %2"_s.arg(records.size()).arg(m_limit);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const auto copy = m_recent.find(newest - int(i));
        if (copy == m_recent.end() || !recordIsCopy(records[i].toObject(), copy->second))
            return u"entry %1 is not copy %2 but %3 \"%4\""_s.arg(i)
                .arg(newest - i)
                .arg(records[i][u"kind"_s].toString(), records[i][u"text"_s].toString().left(40));
    }
    const int oldestKept = newest - int(records.size()) + 1;
    const auto older = m_recent.find(oldestKept - 1);
    if (records.size() < m_limit && older != m_recent.end() &&
        folderBytes() + estimatedCost(older->second) <= FolderBudget - 4096)
        return u"copy %1 was dropped although the budget had room for it"_s.arg(older->first);
    return {};
}

QSet<QString> Soak::imageFiles() const
{
    const QStringList names = QDir(folder() + u"/images"_s).entryList(QDir::Files | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

qint64 Soak::folderBytes() const
{
    qint64 total = QFileInfo(folder() + u"/history.json"_s).size();
    for (const QString &name : imageFiles())
        total += QFileInfo(folder() + u"/images/"_s + name).size();
    return total;
}

void Soak::togglePanel()
{
    if (!pressShortcut() || !waitUntil(panelVisible, 5000))
        ++m_panelFailures;
    QThread::msleep(200);
    if (!pressShortcut() || !waitUntil([] { return !panelVisible(); }, 5000))
        ++m_panelFailures;
}

void Soak::sample(int copies)
{
    m_programOutput += m_program.readAll();
    const QJsonArray records = history();
    const QString fault = checkHistory(records);
    if (!fault.isEmpty()) {
        ++m_historyFaults;
        std::printf("after %d copies: %s\n", copies, qPrintable(fault));
    }
    const qint64 bytes = folderBytes();
    m_largestFolder = std::max(m_largestFolder, bytes);
    m_resident[copies] = residentKiB(m_program.processId());
    if (copies % 1000 == 0) {
        std::printf("copies %5d  entries %4lld  folder %6.2f MiB  RSS %6.1f MiB  %.1f copies/s\n", copies,
                    static_cast<long long>(records.size()), bytes / 1048576.0, m_resident[copies] / 1024.0,
                    copies * 1000.0 / m_clock.elapsed());
        std::fflush(stdout);
    }
}

int Soak::run()
{
    if (!startProgram()) {
        std::fprintf(stderr, "the program did not start: %s\n", m_program.readAll().constData());
        return 2;
    }
    m_clock.start();
    const QString filesFolder = m_home + u"/files"_s;
    for (int number = 1; number <= m_copies; ++number) {
        m_recent[number] = makeCopy(number, filesFolder);
        // Older copies than the largest history can hold are never looked at again.
        m_recent.erase(m_recent.begin(), m_recent.lower_bound(number - m_limit - 1));
        if (!copyOne(m_recent[number])) {
            std::fprintf(stderr, "the program ended after %d copies\n", number);
            return 2;
        }
        if (number % 100 == 0) {
            if (!settled())
                std::printf("after %d copies: the newest copy was not saved within %d s\n", number,
                            SettleTimeoutMs / 1000);
            sample(number);
            togglePanel();
        }
    }
    const double seconds = m_clock.elapsed() / 1000.0;
    settled();
    const QJsonArray records = history();
    const QString fault = checkHistory(records);
    QSet<QString> referenced;
    for (const QJsonValue &record : records) {
        if (record[u"imageFile"_s].isString())
            referenced.insert(record[u"imageFile"_s].toString());
    }
    const QSet<QString> present = imageFiles();
    const qsizetype orphans = QSet<QString>(present).subtract(referenced).size();
    const qsizetype missing = QSet<QString>(referenced).subtract(present).size();

    m_program.terminate();
    m_program.waitForFinished(10000);
    m_programOutput += m_program.readAll();
    const qsizetype abandoned = m_programOutput.count("nothing recorded");

    const qint64 settledResident = m_resident.lower_bound(std::min(2000, m_copies))->second;
    const qint64 finalResident = m_resident.rbegin()->second;
    const bool flat = finalResident <= settledResident * 11 / 10;
    std::printf("copies offered %d in %.0f s (%.1f/s); not read by the program %d; reads the program "
                "abandoned %lld\n",
                m_copies, seconds, m_copies / seconds, m_unfetched, static_cast<long long>(abandoned));
    std::printf("entries kept %lld (limit %d); history %s\n", static_cast<long long>(records.size()), m_limit,
                fault.isEmpty() ? "exactly the newest copies, in order" : qPrintable(fault));
    std::printf("picture files %lld, referenced %lld, orphans %lld, missing %lld\n",
                static_cast<long long>(present.size()), static_cast<long long>(referenced.size()),
                static_cast<long long>(orphans), static_cast<long long>(missing));
    std::printf("largest folder %.2f MiB of %.0f MiB; history faults at samples %d; panel open/close "
                "failures %d\n",
                m_largestFolder / 1048576.0, FolderBudget / 1048576.0, m_historyFaults, m_panelFailures);
    for (const int at : {1000, 2000, 5000, 10000}) {
        const auto found = m_resident.find(at);
        if (found != m_resident.end())
            std::printf("RSS at %5d copies: %.1f MiB\n", at, found->second / 1024.0);
    }
    std::printf("RSS %s from %.1f MiB at copy %d to %.1f MiB at the end\n", flat ? "flat" : "GREW",
                settledResident / 1024.0, std::min(2000, m_copies), finalResident / 1024.0);
    const bool passed = m_unfetched == 0 && fault.isEmpty() && orphans == 0 && missing == 0 &&
                        m_largestFolder <= FolderBudget && m_historyFaults == 0 && m_panelFailures == 0 &&
                        flat;
    std::printf("%s\n", passed ? "PASS" : "FAIL");
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(u"program"_s, u"The gorvina binary."_s);
    parser.addPositionalArgument(u"home"_s, u"An empty folder to use as the program's home."_s);
    const QCommandLineOption copies(u"copies"_s, u"Number of copies."_s, u"n"_s, u"10000"_s);
    const QCommandLineOption rate(u"rate"_s, u"Copies per second."_s, u"n"_s, u"20"_s);
    const QCommandLineOption limit(u"limit"_s, u"The history's entry limit."_s, u"n"_s, u"1000"_s);
    parser.addOptions({copies, rate, limit});
    parser.process(application);
    if (parser.positionalArguments().size() != 2)
        parser.showHelp(2);
    Soak soak(parser.positionalArguments().at(0), parser.positionalArguments().at(1),
              parser.value(copies).toInt(), parser.value(rate).toDouble(), parser.value(limit).toInt());
    return soak.run();
}
