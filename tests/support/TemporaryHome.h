#pragma once

#include <QFlags>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

// A home of one test's own in a temporary folder, laid out as the program expects one: config/,
// data/ (which holds the history folder once the program makes it) and cache/. What it takes over in this
// process is chosen when it is made and handed back when it goes, unless a newer home has taken it meanwhile.
class TemporaryHome
{
public:
    enum Use {
        FoldersOnly = 0x0,
        // Preferences::shared() reads and writes preferencesFile().
        SharedPreferences = 0x1,
        // HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME point into the home, as for a
        // child started with environment().
        Environment = 0x2,
    };
    Q_DECLARE_FLAGS(Uses, Use)

    explicit TemporaryHome(Uses uses = FoldersOnly);
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const { return m_root.isValid(); }
    QString path() const { return m_root.path(); }
    QString filePath(const QString &relative) const { return m_root.filePath(relative); }
    QString configFolder() const;
    QString dataFolder() const;
    QString cacheFolder() const;
    // Where the program keeps the clipboard history: DidoZidad in the data folder.
    QString historyFolder() const;
    // Where the program keeps its preferences: Gorvina/Gorvina.conf in the config folder.
    QString preferencesFile() const;

    // The system environment with HOME and the XDG folders pointing here, for a child process.
    QProcessEnvironment environment() const;

private:
    struct Variable
    {
        QByteArray name;
        QString value;
    };
    std::vector<Variable> variables() const;

    QTemporaryDir m_root;
    bool m_sharesPreferences = false;
    // The variables this home replaced, each with the value it had (none: it was unset).
    std::vector<std::pair<Variable, std::optional<QByteArray>>> m_replaced;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TemporaryHome::Uses)
