#pragma once

#include "Crypto/SmimeSignature.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>

class QNetworkReply;

/// Checks the S/MIME signature of one server message for the message view: fetches the
/// message's source from the account's session and checks it on a worker thread (a
/// message with large attachments takes a while to digest). Reports once, on the GUI
/// thread; deleting the check drops a result still on its way.
class SignatureCheck : public QObject
{
    Q_OBJECT

public:
    explicit SignatureCheck(QObject* parent = nullptr);
    ~SignatureCheck() override;

    /// Starts with the source at @p sourceUrl, signed by @p senderAddress if valid.
    void start(const QUrl& sourceUrl, const QString& senderAddress, const SmimeSignature::Trust& trust);

Q_SIGNALS:
    /// The outcome; a source that could not be fetched is reported as not signed.
    void finished(const SmimeSignature& signature);

private:
    void onSourceFetched();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QFutureWatcher<SmimeSignature> m_watcher;
    QString m_sender;
    SmimeSignature::Trust m_trust;
};
