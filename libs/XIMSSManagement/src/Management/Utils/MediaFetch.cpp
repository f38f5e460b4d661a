/*
 * Streams one HTTP GET into a byte array or a temporary file and stops it once the body passes a
 * byte bound. start() connects the reply's signals to handlers that store the chunks, and every
 * end that is reported goes through finish(). m_reply doubles as the running state: finish()
 * clears it first, so a handler that comes later returns at its null check.
 */
#include "Utils/MediaFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryFile>

MediaFetch::MediaFetch(QNetworkAccessManager* network, const QUrl& url, qint64 maxBytes, Into into,
    const QString& fileTemplate, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_url(url)
    , m_maxBytes(maxBytes)
    , m_into(into)
    , m_fileTemplate(fileTemplate)
{
}

MediaFetch::~MediaFetch()
{
    // abort() emits finished() at once, so the disconnect must come first or onFinished() would
    // report from an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool MediaFetch::start()
{
    if (m_reply) {
        return true;
    }
    if (m_into == Into::TemporaryFile) {
        m_file = std::make_unique<QTemporaryFile>(m_fileTemplate);
        if (!m_file->open()) {
            m_file.reset();
            return false;
        }
    }
    m_data.clear();
    m_written = 0;
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    // The total is -1 while the server declares no length; such a body is bounded in onReadyRead()
    // instead.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64 total) {
        if (total > m_maxBytes) {
            finish(Outcome::TooLarge);
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &MediaFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &MediaFetch::onFinished);
    return true;
}

std::unique_ptr<QTemporaryFile> MediaFetch::takeFile()
{
    return std::move(m_file);
}

void MediaFetch::onReadyRead()
{
    if (!m_reply) {
        return;
    }
    // Asking for one byte over the remaining room detects an excess without reading all of it.
    // With a bound of 10 and 8 bytes written, up to 3 are read: 2 are accepted, 3 make 11 and end
    // the fetch.
    const QByteArray chunk = m_reply->read(m_maxBytes - m_written + 1);
    if (m_written + chunk.size() > m_maxBytes) {
        finish(Outcome::TooLarge);
        return;
    }
    if (m_file) {
        if (m_file->write(chunk) != chunk.size()) {
            finish(Outcome::WriteFailed);
            return;
        }
    } else {
        m_data.append(chunk);
    }
    m_written += chunk.size();
}

void MediaFetch::onFinished()
{
    if (!m_reply) {
        return;
    }
    // Bytes may still be waiting in the reply. One call is enough: it either takes them all or
    // meets the bound and ends the fetch.
    onReadyRead();
    if (!m_reply) {
        return; // ended while reading
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // File writes are buffered, so a full disk may show only in flush(). Other success codes, such
    // as 204 or 206, count as Failed.
    const bool done = m_reply->error() == QNetworkReply::NoError && status == 200 && (!m_file || m_file->flush());
    finish(done ? Outcome::Done : Outcome::Failed);
}

void MediaFetch::finish(Outcome outcome)
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    Result result { outcome, QNetworkReply::NoError, 0 };
    if (reply) {
        reply->disconnect(this);
        if (outcome == Outcome::TooLarge || outcome == Outcome::WriteFailed) {
            reply->abort();
        }
        result.error = reply->error();
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
    }
    if (outcome != Outcome::Done) {
        // Dropped before the signal, so that takeFile() cannot hand a partial file to the
        // receiver.
        m_file.reset();
    }
    // A receiver that deleted the object at once, against the contract, is not met again.
    const QPointer<MediaFetch> self(this);
    Q_EMIT finished(result);
    if (self) {
        deleteLater();
    }
}
