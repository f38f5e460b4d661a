#pragma once

#include "Database/NotificationError.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>

class UploadManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Puts local messages (of the local archive, or messages in no table yet, IID -1) into a
/// folder on the account's server, one message after the other: each file is uploaded
/// (the files of one message at once), the message's file parts are rewritten to name the
/// uploads, a copy is stored in the account's mail cache under the target folder and sent
/// with the save command. By default the local source message is removed afterwards, and
/// only once the server has stored the copy and answered with its UID.
///
/// A message that cannot go up whole (a file that could not be written or uploaded, a copy
/// that cannot be cached or sent) is not saved on the server: it stays where it was, the
/// user is told through error(), and the import goes on with the next message.
///
/// Lives on the GUI thread; deletes nothing it was not given. finished() comes once, when the
/// list is done (whatever became of its messages) or after stop().
class EmailImporter : public QObject
{
    Q_OBJECT

public:
    EmailImporter(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName,
        const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails, QObject* parent = nullptr);
    ~EmailImporter() override;

    /// The mail page's entry: an importer without parent whose errors go to the account's
    /// error signal and which deletes itself after finished(); already started.
    static EmailImporter* startEmailImport(Kestrune::Environment::XIMSSAgent* agent, const QString& mailboxName,
        const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails, bool removeDataOnCompletion);

    void setRemoveDataOnCompletion(bool remove) { m_removeOnCompletion = remove; }
    void setStop(bool stop) { m_stopped = stop; }
    bool isStopped() const { return m_stopped; }

    void start();
    /// Drops the running uploads and the messages not started yet; finished() follows. A save
    /// already sent is not cancelled.
    void stop();

    /// The bytes to upload for a stored attachment: its data decoded from Base64 only when the
    /// row says so (its size is that of the decoded data, not of the text) and the whole
    /// buffer is strict Base64; otherwise the data as it is.
    static QByteArray fileContent(const EmailAttachment& attachment);

Q_SIGNALS:
    void error(const NotificationError& error);
    void finished();

private Q_SLOTS:
    void onUploadCompleted(const QString& uploadId, const QString& localPath);
    void onUploadException(const QString& text);
    void onEmailSaveCommandSucceeded();
    void onEmailSaveCommandFailed();

private:
    using Email = QSharedPointer<Kestrune::Mail::EMail>;

    void canUploadMore();
    void startImport(const Email& email);
    void importEmail(const Email& email);
    /// Called when the last running upload of @p email has ended: saves it, or gives it up
    /// when one of its files did not go up.
    void uploadsOfEmailEnded(const Email& email);
    /// Leaves @p email where it is and goes on with the next message; a non-empty @p reason
    /// is shown to the user.
    void giveUp(const Email& email, const QString& reason);
    /// Shows the user why @p email does not go to the server.
    void tellUser(const Email& email, const QString& reason);
    UploadManager* senderUpload(const char* slot);
    Email sourceOf(QObject* command);

    bool m_stopped = false;
    bool m_removeOnCompletion = true;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QString m_mailboxName;
    QList<Email> m_emails;
    int m_total = 0;
    QMultiMap<Email, UploadManager*> m_uploadsByEmail;
    QHash<UploadManager*, QPair<Email, QSharedPointer<EmailAttachment>>> m_pendingUploads;
    QMap<Email, Email> m_savedEmails;
    /// Messages one of whose files could not be uploaded.
    QSet<Email> m_failedEmails;
};
