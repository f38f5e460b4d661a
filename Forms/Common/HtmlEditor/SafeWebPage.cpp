/*
 * Lets HTML be parsed in a web page while requests to outside addresses end in a failed reply.
 * ParsingWebPage installs the access manager in its constructor, so by the time load() sets the
 * HTML, createRequest() already checks each address. A refused request still gets a complete reply
 * object, and the page sees an ordinary failed load.
 */
#include "HtmlEditor/SafeWebPage.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkReply>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>

namespace {
/// A reply that fails at once with "operation canceled" and carries no data.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation, QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly);
        setError(QNetworkReply::OperationCanceledError, QStringLiteral("Loading is not allowed here"));
        setFinished(true);
        // Posted to the event loop because the caller receives the reply after this constructor
        // returns; signals emitted here directly would come before it could connect.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT errorOccurred(QNetworkReply::OperationCanceledError);
            Q_EMIT finished();
        });
    }
    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};
} // namespace

LocalOnlyNetworkAccessManager::LocalOnlyNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

bool LocalOnlyNetworkAccessManager::isAllowed(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("qrc") || scheme == QLatin1String("data");
}

QNetworkReply* LocalOnlyNetworkAccessManager::createRequest(
    Operation operation, const QNetworkRequest& request, QIODevice* data)
{
    if (isAllowed(request.url())) {
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
    return new RefusedReply(request, operation, this);
}

ParsingWebPage::ParsingWebPage(QObject* parent)
    : QWebPage(parent)
{
    QWebSettings* config = settings();
    config->setAttribute(QWebSettings::JavascriptEnabled, false);
    config->setAttribute(QWebSettings::PluginsEnabled, false);
    config->setAttribute(QWebSettings::JavaEnabled, false);
    config->setAttribute(QWebSettings::AutoLoadImages, false);
    config->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    config->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    config->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    setNetworkAccessManager(new LocalOnlyNetworkAccessManager(this));
}

void ParsingWebPage::load(const QString& html)
{
    // setHtml() may emit loadFinished before it returns. A quit() sent before exec() has no
    // effect, so the flag tells whether waiting is still needed.
    bool done = false;
    QEventLoop loop;
    const auto connection = connect(mainFrame(), &QWebFrame::loadFinished, &loop, [&](bool) {
        done = true;
        loop.quit();
    });
    mainFrame()->setHtml(html, QUrl());
    if (!done) {
        // Ends the wait after five seconds if loadFinished does not come. With the loop as
        // context, the timer's call is dropped once load() has returned.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    disconnect(connection);
}
