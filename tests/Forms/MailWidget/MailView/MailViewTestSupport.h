#pragma once

// Helpers of the view group's tests: messages built from parts, and a network
// access manager that records every request a page makes.

#include "Mail/EMail.h"
#include "Mail/MIME.h"

#include <QtCore/QBuffer>
#include <QtCore/QMutex>
#include <QtCore/QSharedPointer>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace MailViewTest {

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

inline MIME part(MimeType type, MimeSubtype subtype, const QByteArray& value = {}, const MimeCollection& children = {})
{
    MIME mime = MIME::asData(type, subtype, value, QStringLiteral("utf-8"));
    for (const MIME& child : children) {
        mime.appendChild(child);
    }
    return mime;
}

inline MIME text(const QByteArray& body)
{
    return part(MimeType::Text, MimeSubtype::Plain, body);
}

inline MIME html(const QByteArray& body)
{
    return part(MimeType::Text, MimeSubtype::Html, body);
}

/// A picture of @p format ("PNG", "JPEG") as its file bytes.
inline QByteArray imageBytes(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A picture part; the subtype the message gives may differ from the picture's own.
inline MIME image(const QString& fileName, const QByteArray& bytes, const QString& contentId = {},
    MimeSubtype subtype = MimeSubtype::Data)
{
    MIME mime = MIME::asData(MimeType::Image, subtype, bytes, QString(), bytes.size(), QStringLiteral("inline"),
        fileName, QStringLiteral("2"), contentId, QString(), QString());
    return mime;
}

/// A message kept in the local store (so its parts carry their bytes) with @p parts.
inline QSharedPointer<EMail> message(const MimeCollection& parts, const QString& subject = QStringLiteral("Hello"))
{
    auto email = QSharedPointer<EMail>::create();
    email->setIID(1);
    email->setSubject(subject);
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
    email->setTo(QStringLiteral("alice@example.test"));
    for (const MIME& mime : parts) {
        email->appendMime(mime);
    }
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

/// Answers every request with an error at once and remembers its address.
class RecordingNetworkManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    QList<QUrl> requested() const
    {
        QMutexLocker locker(&m_mutex);
        return m_requested;
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        {
            QMutexLocker locker(&m_mutex);
            m_requested.append(request.url());
        }
        if (request.url().scheme() == QLatin1String("data") || request.url().scheme() == QLatin1String("qrc")) {
            return QNetworkAccessManager::createRequest(operation, request, data);
        }
        QNetworkRequest refused(QUrl(QStringLiteral("about:blank")));
        return QNetworkAccessManager::createRequest(operation, refused, data);
    }

private:
    mutable QMutex m_mutex;
    QList<QUrl> m_requested;
};

} // namespace MailViewTest
Q_DECLARE_METATYPE(Kestrune::Mail::MimeCollection)
