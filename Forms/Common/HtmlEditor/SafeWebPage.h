#pragma once

#include <QtNetwork/QNetworkAccessManager>
#include <QtWebKitWidgets/QWebPage>

/// A network access manager that loads only what is inside the program or the
/// document: "qrc:" and "data:" addresses. Everything else (http, https, ftp,
/// file and any other scheme) fails at once without leaving the machine.
class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit LocalOnlyNetworkAccessManager(QObject* parent = nullptr);

    /// Whether a page may load @p url.
    static bool isAllowed(const QUrl& url);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;
};

/// A web page that only parses: no scripts, no plug-ins, no images, nothing loaded
/// from outside. Pasted HTML is read and rewritten in such a page.
class ParsingWebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit ParsingWebPage(QObject* parent = nullptr);

    /// Loads @p html with an empty base address and waits until it is parsed.
    void load(const QString& html);
};
