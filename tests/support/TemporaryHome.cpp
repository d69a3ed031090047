/*
 * Builds a home under one temporary root and can point this process at it. The constructor makes
 * the folders, then, as the flags ask, swaps the shared preferences and the environment variables,
 * noting in m_replaced what each variable held. The destructor works back from that record. Both
 * the process's own variables and environment() draw on variables(), so a child sees the same
 * paths.
 */
#include "TemporaryHome.h"

#include "Preferences.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TemporaryHome::TemporaryHome(Uses uses) : m_sharesPreferences(uses.testFlag(SharedPreferences))
{
    for (const QString &folder : {configFolder(), dataFolder(), cacheFolder()})
        QDir().mkpath(folder);
    if (m_sharesPreferences)
        gorvina::Preferences::setShared(std::make_unique<gorvina::Preferences>(preferencesFile()));
    if (!uses.testFlag(Environment))
        return;
    for (Variable &variable : variables()) {
        // The optional keeps an unset variable apart from one set to an empty value, so each can
        // be put back as it was.
        std::optional<QByteArray> previous;
        if (qEnvironmentVariableIsSet(variable.name.constData()))
            previous = qgetenv(variable.name.constData());
        qputenv(variable.name.constData(), QFile::encodeName(variable.value));
        // Moves from `variable`, so this has to follow the qputenv that reads it.
        m_replaced.emplace_back(std::move(variable), std::move(previous));
    }
}

TemporaryHome::~TemporaryHome()
{
    for (const auto &[variable, previous] : m_replaced) {
        // A different value means someone has set the variable since, and theirs stays: if a
        // second home changed HOME, destroying this one first leaves HOME alone.
        if (qEnvironmentVariable(variable.name.constData()) != variable.value)
            continue;
        if (previous)
            qputenv(variable.name.constData(), *previous);
        else
            qunsetenv(variable.name.constData());
    }
    // Later writes go where they would without this home, not into a folder that is gone.
    if (m_sharesPreferences && gorvina::Preferences::shared().filePath() == preferencesFile())
        gorvina::Preferences::setShared(nullptr);
}

QString TemporaryHome::configFolder() const
{
    return filePath(u"config"_s);
}

QString TemporaryHome::dataFolder() const
{
    return filePath(u"data"_s);
}

QString TemporaryHome::cacheFolder() const
{
    return filePath(u"cache"_s);
}

QString TemporaryHome::historyFolder() const
{
    return dataFolder() + u"/DidoZidad"_s;
}

QString TemporaryHome::preferencesFile() const
{
    return configFolder() + u"/Gorvina/Gorvina.conf"_s;
}

QProcessEnvironment TemporaryHome::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const Variable &variable : variables())
        environment.insert(QString::fromLatin1(variable.name), variable.value);
    return environment;
}

std::vector<TemporaryHome::Variable> TemporaryHome::variables() const
{
    return {{"HOME", path()},
            {"XDG_CONFIG_HOME", configFolder()},
            {"XDG_DATA_HOME", dataFolder()},
            {"XDG_CACHE_HOME", cacheFolder()}};
}
