#pragma once

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>

/// The network access of a page that shows ordinary web content (the home page): every
/// request goes out as Qt would send it, with the peer verified against the system's
/// authorities and, for the loopback server the program was told to trust (a demo start),
/// that server's own authority too.
class TrustedNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit TrustedNetworkAccessManager(QObject* parent = nullptr);

    /// @p request as it goes out: an "https:" one with the peer verification above.
    static QNetworkRequest verified(const QNetworkRequest& request);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;
};
