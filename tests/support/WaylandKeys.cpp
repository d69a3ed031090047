#include "WaylandKeys.h"

#include "WaylandSession.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int answerTimeoutMs = 10000;

// Waits for the next whole line from `process`; empty when it ends or stays silent.
QByteArray nextLine(QProcess &process)
{
    for (QDeadlineTimer deadline(answerTimeoutMs); !deadline.hasExpired();) {
        if (process.canReadLine())
            return process.readLine().trimmed();
        if (process.state() == QProcess::NotRunning ||
            !process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

// wtype calls the logo key "logo"; the chords here call it "super" as xkb does.
QString wtypeModifier(const QString &name)
{
    return name == u"super"_s ? u"logo"_s : name;
}

} // namespace

WaylandKeys::WaylandKeys()
{
    switch (waylandCompositor()) {
    case WaylandCompositor::Sway:
        startWaitingWtype();
        break;
    case WaylandCompositor::KWin:
        // An entry installed by an earlier keyboard is still there; installing waits for KWin to read
        // the folder, which takes up to 1.5 s.
        if (!startFakeInputHelper()) {
            if (installKdeDesktopEntry(QString::fromUtf8(GORVINA_TEST_FAKE_INPUT_KEYS),
                                       u"gorvina-test-fake-input-keys"_s)
                    .isEmpty())
                m_error = u"KWin did not take up the fake-input helper's desktop entry"_s;
            else if (!startFakeInputHelper())
                m_error = u"the fake-input helper did not start: "_s + m_error;
        }
        break;
    case WaylandCompositor::None:
        m_error = QString::fromLatin1(noWaylandReason());
        break;
    }
}

void WaylandKeys::startWaitingWtype()
{
    // A keyboard that only waits; each wtype run after it joins a seat that already has one.
    m_keyboard.setStandardOutputFile(QProcess::nullDevice());
    m_keyboard.start(u"wtype"_s, {u"-s"_s, u"86400000"_s, u"-m"_s, u"shift"_s});
    for (QDeadlineTimer deadline(answerTimeoutMs); !deadline.hasExpired();) {
        QProcess inputs;
        inputs.start(u"swaymsg"_s, {u"-t"_s, u"get_inputs"_s, u"-r"_s});
        if (inputs.waitForFinished() && inputs.readAllStandardOutput().contains("\"type\": \"keyboard\""))
            return;
        if (m_keyboard.state() == QProcess::NotRunning)
            break;
    }
    m_error = u"sway shows no keyboard after starting wtype: "_s +
              QString::fromUtf8(m_keyboard.readAllStandardError());
}

bool WaylandKeys::startFakeInputHelper()
{
    m_keyboard.start(QString::fromUtf8(GORVINA_TEST_FAKE_INPUT_KEYS), {});
    const QByteArray answer = nextLine(m_keyboard);
    if (answer == "ready") {
        m_error.clear();
        return true;
    }
    m_keyboard.waitForFinished();
    m_error = QString::fromUtf8(answer + m_keyboard.readAllStandardError()).trimmed();
    return false;
}

WaylandKeys::~WaylandKeys()
{
    if (m_keyboard.state() == QProcess::NotRunning)
        return;
    m_keyboard.closeWriteChannel();
    m_keyboard.terminate();
    if (!m_keyboard.waitForFinished(3000)) {
        m_keyboard.kill();
        m_keyboard.waitForFinished(3000);
    }
}

bool WaylandKeys::press(const QString &chord)
{
    if (!m_error.isEmpty())
        return false;
    if (waylandCompositor() == WaylandCompositor::KWin)
        return sendOverFakeInput(chord);
    QStringList names = chord.split(u'+');
    const QString key = names.takeLast();
    QStringList arguments;
    for (const QString &modifier : std::as_const(names))
        arguments << u"-M"_s << wtypeModifier(modifier);
    // wtype's keymap gives each key one level and reads -k names without case, so shift alone does not
    // make a capital the way a real keyboard's second level does: a character goes as typed text.
    if (key.size() == 1)
        arguments << (names.contains(u"shift"_s) ? key.toUpper() : key);
    else
        arguments << u"-k"_s << key;
    for (auto modifier = names.crbegin(); modifier != names.crend(); ++modifier)
        arguments << u"-m"_s << wtypeModifier(*modifier);
    return runWtype(arguments);
}

bool WaylandKeys::type(const QString &text)
{
    if (!m_error.isEmpty())
        return false;
    if (waylandCompositor() == WaylandCompositor::Sway)
        return runWtype({text});
    for (const QChar character : text) {
        const QString chord = character == u' '     ? u"space"_s
                              : character.isUpper() ? u"shift+"_s + character.toLower()
                                                    : QString(character);
        if (!sendOverFakeInput(chord))
            return false;
    }
    return true;
}

bool WaylandKeys::sendOverFakeInput(const QString &chord)
{
    m_keyboard.write(chord.toUtf8() + '\n');
    const QByteArray answer = nextLine(m_keyboard);
    if (answer != "sent")
        qWarning("fake-input helper, chord %s: %s", qPrintable(chord), answer.constData());
    return answer == "sent";
}

bool WaylandKeys::runWtype(const QStringList &arguments)
{
    QProcess wtype;
    wtype.start(u"wtype"_s, arguments);
    const bool done = wtype.waitForFinished(answerTimeoutMs) && wtype.exitStatus() == QProcess::NormalExit &&
                      wtype.exitCode() == 0;
    if (!done)
        qWarning("wtype %s: %s", qPrintable(arguments.join(u' ')), wtype.readAllStandardError().constData());
    return done;
}
