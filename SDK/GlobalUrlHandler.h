#pragma once

#include <QSharedPointer>
#include <QUrl>
#include <QVector>

class QWidget;

/// Handlers of links clicked in the client's web views; what none takes opens on the desktop.
class GlobalUrlHandler
{
public:
    class UrlHandler
    {
    public:
        virtual ~UrlHandler() = default;
        /// True when the handler took the URL.
        virtual bool handle(const QUrl& url, QWidget* parent) const = 0;
    };

    static void Register(QSharedPointer<UrlHandler> handler);
    static void Remove(QSharedPointer<UrlHandler> handler);
    /// Offers @p url to the handlers in order; when none takes it, the desktop opens it.
    static bool OpenUrl(const QUrl& url, QWidget* parent);

private:
    static QVector<QSharedPointer<UrlHandler>> _handlers;
};
