#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// The Wayland session's clipboard as other programs use it: wl-copy and wl-paste.

// Makes `data` the selection under `mimeType` (wl-copy's guess from the data when empty); returns once
// the compositor has it. wl-copy leaves a process behind that serves the data until another owner
// takes over or the session ends.
bool wlCopy(const QByteArray &data, const QString &mimeType = {});
// The selection's data in `mimeType` (wl-paste's choice of text when empty); nothing when there is
// no selection, it is not offered in that type, or its owner has not answered within `timeoutMs`.
std::optional<QByteArray> wlPaste(const QString &mimeType = {}, int timeoutMs = 5000);
// The types the selection is offered in; empty without a selection. KWin tells a data-control client
// of no empty selection, so there wl-paste waits for one: the answer is empty after `timeoutMs`.
QStringList wlPasteTypes(int timeoutMs = 5000);

// A hostile owner: holds the selection in the given types (plain text when none) and never writes a
// byte to a reader, nor closes its pipe. Ends with this object.
class SilentClipboardOwner
{
public:
    explicit SilentClipboardOwner(const QStringList &mimeTypes = {});
    ~SilentClipboardOwner();
    SilentClipboardOwner(const SilentClipboardOwner &) = delete;
    SilentClipboardOwner &operator=(const SilentClipboardOwner &) = delete;

    // Whether it holds the selection: false when it could not take it or another owner has since.
    bool ownsSelection();
    // The types readers have asked it for so far.
    QStringList askedTypes();

private:
    void readReports();

    QProcess m_process;
    QByteArray m_reports;
};
