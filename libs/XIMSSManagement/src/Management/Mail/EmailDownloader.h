#pragma once

#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>

class HttpFileDownloaderBuffered;
class Transaction;
class XIMSSConnectionInfo;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Fetches one server message completely into memory for the local archive: its body and
/// structure when the message has none yet, then the bytes of every file part over HTTP.
/// Single use: start() once, wait for finished(), read isSuccess(), email() and
/// attachments(). It writes nothing to disk.
///
/// Parts are fetched only from the account's own session addresses: a part whose address
/// would lead anywhere else (another server, another session, out of the session's MIME
/// folder) is skipped and logged.
class EmailDownloader : public QObject
{
    Q_OBJECT

public:
    EmailDownloader(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email,
        QObject* parent = nullptr);
    ~EmailDownloader() override;

    void start();
    /// Ends at once, unsuccessfully; finished() follows.
    void stop();
    bool isSuccess() const { return m_success; }
    QSharedPointer<Kestrune::Mail::EMail> email() const { return m_email; }
    /// By part id, in text order ("10" before "2").
    QList<EmailAttachment> attachments() const { return m_attachments.values(); }

    /// Whether @p url is below the MIME folder of the session of @p info, on its server.
    static bool isOwnSessionPartUrl(const QSharedPointer<XIMSSConnectionInfo>& info, const QUrl& url);

Q_SIGNALS:
    void finished();

private Q_SLOTS:
    void onDownloadCompleted();
    void onDownloadException();

private:
    void fetchDetails();
    void onTransactionFinished(Transaction* transaction);
    Q_INVOKABLE void fetchAttachments();
    void release(HttpFileDownloaderBuffered* downloader);

    Kestrune::Environment::XIMSSAgent* m_agent;
    QSharedPointer<Kestrune::Mail::EMail> m_email;
    QList<HttpFileDownloaderBuffered*> m_downloaders;
    QMap<QString, EmailAttachment> m_attachments;
    bool m_success = true;
};
