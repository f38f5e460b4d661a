#pragma once

#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"
#include "Types/Mail/Mailbox.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Copies server mail into the local archive: either given messages, or every message of a
/// folder tree (parents first), each folder below the target path. The bytes of each
/// message's files are downloaded first (EmailDownloader, one message at a time) and stored
/// in the archive's attachment table. Server data is removed
/// afterwards (unless told otherwise), and only when every message was written to the
/// archive and read back intact and the account's copy of each folder was complete; any
/// failure before that leaves the server untouched, so nothing is lost half-way.
///
/// The export succeeds when the archive holds every message it was given. It fails when a
/// message could not be stored or the account's copy was incomplete (then the server keeps
/// everything). A removal of server data that does not happen afterwards loses nothing: the
/// export still succeeds, errorText() says what stayed on the server and
/// serverDataRemoved() is false. Failures of other requests meanwhile do not count.
class EmailExporter : public QObject
{
    Q_OBJECT

public:
    EmailExporter(Kestrune::Environment::XIMSSAgent* agent, const QString& sourceFolder,
        const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails, QObject* parent = nullptr);
    EmailExporter(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> root,
        const QList<QSharedPointer<Kestrune::Mail::Mailbox>>& folders, QObject* parent = nullptr);

    /// The local folder (full name below "MRLN-LOCAL-MAILBOX") that receives the mail.
    void setPath(const QString& localFullName);
    void setRemoveDataOnCompletion(bool remove) { m_removeData = remove; }
    /// Exports; finished() follows, also on failure.
    void start();

    bool isSuccess() const { return m_success; }
    /// Why the export failed, or, after a success, what stayed on the server; empty otherwise.
    QString errorText() const { return m_error; }
    /// Whether the server data was removed (false for a copy and when removal failed).
    bool serverDataRemoved() const { return m_serverDataRemoved; }
    /// The messages written to the archive.
    int exportedCount() const { return m_exported; }
    /// The local folder that a server folder went to.
    QString localNameOf(const QString& serverFolder) const;

Q_SIGNALS:
    void finished();

private:
    void downloadNext();
    void store();
    void fail(const QString& text);
    void finish();
    void removeServerData();
    void keepServerData(const QString& note);

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QString m_sourceFolder;
    QList<QSharedPointer<Kestrune::Mail::EMail>> m_emails;
    QSharedPointer<Kestrune::Mail::Mailbox> m_root;
    QList<QSharedPointer<Kestrune::Mail::Mailbox>> m_folders;
    QString m_path;
    bool m_removeData = true;
    bool m_success = false;
    bool m_serverDataRemoved = false;
    bool m_started = false;
    QString m_error;
    int m_exported = 0;
    bool m_complete = true;
    /// What goes where: each server folder's messages, with their whole text.
    QList<QPair<QString, QVector<QSharedPointer<Kestrune::Mail::EMail>>>> m_batches;
    /// Messages whose files are still to be downloaded, and the files of those done.
    QList<QSharedPointer<Kestrune::Mail::EMail>> m_downloads;
    QHash<Kestrune::Mail::EMail*, QList<EmailAttachment>> m_files;
};
