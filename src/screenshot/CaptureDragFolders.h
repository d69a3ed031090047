#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace gorvina {

// The private folders that hold a screenshot while it is dragged out: one "Capvella-<UUID>" folder
// per drag in the temporary folder, readable by this user only. The receiver reads the file after
// the drop, so a dropped folder stays for a while; every folder still there goes at quit.
class CaptureDragFolders : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kKeepAfterDrop{300};

    static CaptureDragFolders &shared();
    explicit CaptureDragFolders(const QString &temporaryFolder, QObject *parent = nullptr);
    ~CaptureDragFolders() override;

    // A new folder holding `name` with `bytes`, written atomically; the file's path, or none when
    // the folder or the file cannot be made (nothing is left behind then).
    std::optional<QString> write(const QString &name, const QByteArray &bytes);
    void removeLater(const QString &folder, std::chrono::milliseconds delay = kKeepAfterDrop);
    void remove(const QString &folder);
    void removeAll();
    QSet<QString> folders() const { return m_folders; }

private:
    QString m_parent;
    QSet<QString> m_folders;
};

} // namespace gorvina
