#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include "Agent/Connection/HttpWire.h"
#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/Modules/Storage/HttpFileUploader.h"
#include "Types/Agent/ClientVersion.h"
#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTcpSocket>

namespace {

constexpr int TransferTimeoutMs = 30000;
constexpr qint64 BlockSize = 1024 * 1024;
constexpr qint64 ReadBufferSize = 8 * 1024 * 1024;
/// Progress is reported when at least this much more arrived (and at the end).
constexpr qint64 ProgressStep = 1024 * 1024;
/// An answer's head longer than this is refused.
constexpr int MaxHeadBytes = 64 * 1024;
// Part files tried beside one target while other downloads of that target hold the first ones.
constexpr int MaxPartFileCandidates = 100;

/// The first byte of a "Content-Range: bytes <first>-<last>/<size>" header; -1 when unreadable.
qint64 rangeStart(const QByteArray& contentRange)
{
    static const QRegularExpression form(QStringLiteral("^bytes\\s+(\\d+)-\\d+/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(contentRange.trimmed()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

HttpFileDownloader::HttpFileDownloader(QObject* parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(TransferTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this]() {
        if (m_socket) {
            finishDirect(tr("The transfer timed out"));
        }
    });
}

HttpFileDownloader::~HttpFileDownloader()
{
    const bool abandoned = isRunning();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    releaseSocket();
    m_part.close();
    if (abandoned) {
        dropPartUnlessResumable();
    }
}

QString HttpFileDownloader::targetPathIn(const QString& folder, const QString& serverName)
{
    if (folder.isEmpty() || serverName.isEmpty() || serverName == QLatin1String(".")
        || serverName == QLatin1String("..") || serverName.contains(QLatin1Char('/'))
        || serverName.contains(QLatin1Char('\\')) || serverName.contains(QChar(0))) {
        return QString();
    }
    // The rule of every name from outside: control and bidirectional formatting characters
    // become "_" ("Rechnung\u202Efdp.sh" would read as "Rechnunghs.pdf"), a long name is shortened.
    const QString name = AppUtils::FileSystem::sanitizeAsFilename(serverName);
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString candidate = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (QFileInfo(candidate).absolutePath() != base) {
        return QString();
    }
    if (!QFileInfo::exists(candidate)) {
        return candidate;
    }
    const QFileInfo info(candidate);
    const QString stem = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString suffix
        = info.completeBaseName().isEmpty() || info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int number = 2;; ++number) {
        const QString numbered = base + QLatin1Char('/') + stem + QStringLiteral(" (%1)").arg(number) + suffix;
        if (!QFileInfo::exists(numbered)) {
            return numbered;
        }
    }
}

QNetworkRequest HttpFileDownloader::prepareRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setHeader(
        QNetworkRequest::UserAgentHeader, QStringLiteral("MaerluneDesktop/%1").arg(XIMSS::clientVersion()));
    if (url.scheme() == QLatin1String("https")) {
        request.setSslConfiguration(XIMSS::LoopbackTrust::configurationFor(url));
    }
    return request;
}

void HttpFileDownloader::setDownloadUrl(const QUrl& url)
{
    if (isRunning()) {
        qCritical() << "Already downloading";
        return;
    }
    m_url = url;
}

bool HttpFileDownloader::setTargetFilePath(const QString& path, qint64 expectedSize)
{
    if (isRunning()) {
        qCritical() << "Already downloading";
        return false;
    }
    m_targetPath.clear();
    m_validator.clear();
    const QFileInfo info(path);
    QString problem;
    if (path.isEmpty() || info.fileName().isEmpty()) {
        problem = tr("The file name is empty");
    } else if (!info.absoluteDir().exists()) {
        problem = tr("The folder does not exist");
    } else if (expectedSize < 0) {
        problem = tr("The file size is not valid");
    } else if (expectedSize > 0) {
        const QStorageInfo volume(info.absolutePath());
        if (volume.isValid() && volume.bytesAvailable() >= 0 && expectedSize >= volume.bytesAvailable()) {
            problem = tr("No space available");
        }
    }
    if (!problem.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Unable to save file to %1. Error text: %2.").arg(path, problem);
        Q_EMIT exceptionReceived(tr("Unable to save file to %1. Error text: %2.").arg(path, problem));
        return false;
    }
    m_targetPath = info.absoluteFilePath();
    m_partPath.clear();
    return true;
}

QString HttpFileDownloader::partFilePath() const
{
    if (!m_partPath.isEmpty()) {
        return m_partPath;
    }
    return m_targetPath.isEmpty() ? QString() : m_targetPath + QStringLiteral(".part");
}

bool HttpFileDownloader::openPart(qint64 offset)
{
    m_part.close();
    if (!m_partPath.isEmpty()) {
        // This downloader's own part file, kept for resuming or written again from the start.
        m_part.setFileName(m_partPath);
        const QIODevice::OpenMode mode = QIODevice::Unbuffered
            | (offset > 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate);
        return m_part.open(mode);
    }
    // A part file of its own: created here, never one that another download of the same target
    // (or anything else) holds already.
    for (int number = 0; number < MaxPartFileCandidates; ++number) {
        const QString candidate = number == 0 ? m_targetPath + QStringLiteral(".part")
                                              : QStringLiteral("%1.%2.part").arg(m_targetPath).arg(number);
        m_part.setFileName(candidate);
        if (m_part.open(QIODevice::Unbuffered | QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_partPath = candidate;
            return true;
        }
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink()) {
            return false; // not taken, so the folder refuses it
        }
    }
    return false;
}

bool HttpFileDownloader::start()
{
    if (isRunning()) {
        qCritical() << "Already downloading!";
        return false;
    }
    m_validator.clear();
    return send(0);
}

bool HttpFileDownloader::resume()
{
    if (isRunning()) {
        qCritical() << "Already downloading!";
        return false;
    }
    const QFileInfo part(partFilePath());
    return send(part.exists() && !m_validator.isEmpty() ? part.size() : 0);
}

bool HttpFileDownloader::send(qint64 offset)
{
    if (!m_url.isValid()) {
        qCritical() << "Invalid Url!";
        return false;
    }
    if (m_targetPath.isEmpty()) {
        qCritical() << "Mode not set!";
        return false;
    }
    if (!openPart(offset)) {
        Q_EMIT exceptionReceived(tr("Can`t open file %1 to write").arg(m_part.fileName()));
        return false;
    }
    m_offset = offset;
    m_answerChecked = false;
    m_expectedLength = -1;
    m_stopping = false;
    m_failure.clear();
    m_lastReported = -1;
    if (HttpFileUploader::sendsDirectly(m_url, &m_network)) {
        startDirect();
    } else {
        sendThroughQt();
    }
    return true;
}

void HttpFileDownloader::sendThroughQt()
{
    QNetworkRequest request = prepareRequest(m_url);
    if (m_offset > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + '-');
        request.setRawHeader("If-Range", m_validator);
    }
    m_reply = m_network.get(request);
    // The network layer holds no more than this of the body ahead of the file: memory stays
    // flat whatever the file's size, however slowly the disk takes it.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFileDownloader::writeAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpFileDownloader::reportProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownloader::onFinished);
}

void HttpFileDownloader::reportProgress(qint64 received, qint64 total)
{
    if (!m_answerChecked || !m_failure.isEmpty() || m_stopping) {
        return;
    }
    // Not one report per block that arrives: one per step, and the last one.
    if (received != total && m_lastReported >= 0 && received - m_lastReported < ProgressStep) {
        return;
    }
    m_lastReported = received;
    Q_EMIT updateProgress(m_offset + received, total < 0 ? -1 : m_offset + total);
}

// Decides, once the headers are in, where the body goes: appended after the part file's
// bytes when the server sent the asked range, over them when it sent the whole file.
bool HttpFileDownloader::acceptAnswer(
    int status, qint64 length, const QByteArray& contentRange, const QByteArray& lastModified)
{
    if (m_answerChecked) {
        return m_failure.isEmpty();
    }
    m_answerChecked = true;
    m_expectedLength = length;
    if (status == 206 && m_offset > 0) {
        if (rangeStart(contentRange) != m_offset) {
            m_failure = tr("The server sent a different part of the file");
            return false;
        }
        return true;
    }
    if (status != 200) {
        return true; // the answer's own error ends the download
    }
    if (m_offset > 0) {
        // The whole file again (no ranges, or the file changed): start over.
        m_part.resize(0);
        m_part.seek(0);
        m_offset = 0;
    }
    m_validator = lastModified;
    return true;
}

qint64 HttpFileDownloader::missingBytes() const
{
    return m_expectedLength < 0 ? 0 : m_offset + m_expectedLength - m_part.size();
}

void HttpFileDownloader::writeAvailable()
{
    if (!m_reply || m_stopping) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_answerChecked) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!acceptAnswer(status, length.isValid() ? length.toLongLong() : -1, m_reply->rawHeader("Content-Range"),
                m_reply->rawHeader("Last-Modified"))) {
            m_reply->abort();
            return;
        }
    } else if (!m_failure.isEmpty()) {
        return;
    }
    if (status != 200 && status != 206) {
        return;
    }
    if (m_block.size() < BlockSize) {
        m_block.resize(int(BlockSize));
    }
    while (m_reply->bytesAvailable() > 0) {
        const qint64 read = m_reply->read(m_block.data(), BlockSize);
        if (read <= 0) {
            break;
        }
        if (m_part.write(m_block.constData(), read) != read) {
            m_failure = tr("Write to %1 failed: %2").arg(m_part.fileName(), m_part.errorString());
            m_reply->abort();
            return;
        }
    }
}

void HttpFileDownloader::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::OperationCanceledError) {
        writeAvailable(); // what arrived before a cut is kept for resume()
    }
    m_reply = nullptr;
    reply->deleteLater();
    // Qt's error texts name the address, and with it the session id.
    finishDownload(
        reply->error() != QNetworkReply::NoError ? LogMasking::maskSessionIds(reply->errorString()) : QString());
}

void HttpFileDownloader::finishDownload(const QString& networkError)
{
    m_block = QByteArray();
    m_part.flush();
    if (m_stopping) {
        m_part.close();
        dropPartUnlessResumable();
        Q_EMIT stopped();
        return;
    }
    const qint64 missing = missingBytes();
    m_part.close();
    if (!m_failure.isEmpty()) {
        fail(m_failure);
        return;
    }
    if (!networkError.isEmpty()) {
        fail(networkError);
        return;
    }
    if (missing != 0) {
        // A connection that ended early is not a complete file, whatever the network says.
        fail(tr("%1 bytes of the file did not arrive").arg(missing));
        return;
    }
    // The caller chose the target; the part file replaces it only once complete.
    if (QFileInfo::exists(m_targetPath) && !QFile::remove(m_targetPath)) {
        fail(tr("Cannot replace %1").arg(m_targetPath));
        return;
    }
    if (!QFile::rename(m_part.fileName(), m_targetPath)) {
        fail(tr("Cannot rename %1 to %2").arg(m_part.fileName(), m_targetPath));
        return;
    }
    m_partPath.clear();
    m_validator.clear();
    const qint64 size = QFileInfo(m_targetPath).size();
    if (m_offset + m_lastReported != size) {
        Q_EMIT updateProgress(size, size); // the steps may have left out the end
    }
    Q_EMIT complete();
    afterComplete();
}

void HttpFileDownloader::startDirect()
{
    m_head.clear();
    m_headParsed = false;
    m_status = 0;
    m_reason.clear();
    m_received = 0;
    m_timeout.start();
    // Unbuffered: each read takes the bytes from the system straight into the block, not
    // through a buffer of the socket's own first (a TLS socket keeps its own, as it must).
    m_socket = HttpFileUploader::openConnection(
        m_url, this, [this]() { onDirectConnected(); }, QIODevice::ReadWrite | QIODevice::Unbuffered);
    // A TLS socket holds no more than this ahead of the file.
    m_socket->setReadBufferSize(ReadBufferSize);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpFileDownloader::onDirectReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpFileDownloader::onDirectClosed);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpFileDownloader::onDirectClosed);
}

void HttpFileDownloader::onDirectConnected()
{
    m_timeout.start();
    QByteArray head = "GET " + XIMSS::HttpWire::requestTarget(m_url)
        + " HTTP/1.1\r\nHost: " + XIMSS::HttpWire::hostHeader(m_url) + "\r\nUser-Agent: "
        + QStringLiteral("MaerluneDesktop/%1").arg(XIMSS::clientVersion()).toUtf8() + "\r\nConnection: close\r\n";
    if (m_offset > 0) {
        head += "Range: bytes=" + QByteArray::number(m_offset) + "-\r\nIf-Range: " + m_validator + "\r\n";
    }
    m_socket->write(head + "\r\n");
}

bool HttpFileDownloader::takeDirectHead()
{
    const int end = m_head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_head.size() >= MaxHeadBytes) {
            finishDirect(tr("Error parsing the response from %1").arg(m_url.host()));
        }
        return false;
    }
    XIMSS::HttpWire::ResponseHead head;
    const bool parsed = XIMSS::HttpWire::parseResponseHead(m_head.left(end), &head);
    m_status = head.status;
    if (!parsed) {
        finishDirect(tr("Error parsing the response from %1").arg(m_url.host()));
        return false;
    }
    m_reason = head.reason;
    if (m_status >= 100 && m_status < 200) {
        m_head.remove(0, end + 4); // an interim answer: the real one follows
        return takeDirectHead();
    }
    qint64 length = -1;
    QByteArray contentRange;
    QByteArray lastModified;
    bool chunked = false;
    for (const auto& field : qAsConst(head.headers)) {
        const QByteArray& name = field.first;
        const QByteArray& value = field.second;
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                length = -1;
            }
        } else if (name.compare("Content-Range", Qt::CaseInsensitive) == 0) {
            contentRange = value;
        } else if (name.compare("Last-Modified", Qt::CaseInsensitive) == 0) {
            lastModified = value;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            chunked = value.toLower().contains("chunked");
        }
    }
    if ((m_status >= 300 && m_status < 400 && m_status != 304) || chunked) {
        // Redirects (safe ones only) and bodies in chunks are Qt's business: asked again there.
        releaseSocket();
        sendThroughQt();
        return false;
    }
    if (m_status == 204 || m_status == 304) {
        length = 0;
    }
    const QByteArray body = m_head.mid(end + 4);
    m_head.clear();
    m_headParsed = true;
    if (!acceptAnswer(m_status, length, contentRange, lastModified)) {
        finishDirect(QString());
        return false;
    }
    writeDirectBody(body.constData(), body.size());
    return m_socket != nullptr;
}

void HttpFileDownloader::onDirectReadyRead()
{
    if (!m_socket) {
        return;
    }
    m_timeout.start();
    if (m_block.size() < BlockSize) {
        m_block.resize(int(BlockSize));
    }
    // Read until the socket has nothing more: an unbuffered socket learns of the server's
    // close only from a read (it then fails), without a signal of its own.
    while (m_socket) {
        const qint64 wanted = m_headParsed ? BlockSize : qMax<qint64>(1, MaxHeadBytes - m_head.size());
        const qint64 read = m_socket->read(m_block.data(), wanted);
        if (read < 0 || (read == 0 && m_socket->state() != QAbstractSocket::ConnectedState)) {
            onDirectClosed();
            return;
        }
        if (read == 0) {
            return;
        }
        if (m_headParsed) {
            writeDirectBody(m_block.constData(), read);
            continue;
        }
        m_head.append(m_block.constData(), int(read));
        if (!takeDirectHead()) {
            return;
        }
    }
}

void HttpFileDownloader::writeDirectBody(const char* data, qint64 size)
{
    const bool kept = m_status == 200 || m_status == 206;
    if (size > 0 && kept && m_part.write(data, size) != size) {
        m_failure = tr("Write to %1 failed: %2").arg(m_part.fileName(), m_part.errorString());
        finishDirect(QString());
        return;
    }
    m_received += size;
    if (kept && size > 0) {
        reportProgress(m_received, m_expectedLength);
    }
    if (m_expectedLength >= 0 && m_received >= m_expectedLength) {
        finishDirect(kept ? QString()
                          : LogMasking::maskSessionIds(tr("Error transferring %1 - server replied: %2")
                                                           .arg(m_url.toString(), QString::fromLatin1(m_reason))));
    }
}

void HttpFileDownloader::onDirectClosed()
{
    if (!m_socket) {
        return;
    }
    if (m_socket->bytesAvailable() > 0 && m_socket->state() == QAbstractSocket::ConnectedState) {
        onDirectReadyRead(); // what arrived before the close is kept for resume()
        if (!m_socket) {
            return;
        }
    }
    if (m_block.size() < BlockSize) {
        m_block.resize(int(BlockSize));
    }
    while (m_socket && m_socket->bytesAvailable() > 0) {
        // What a buffered socket still holds after the close.
        const qint64 read = m_socket->read(m_block.data(), BlockSize);
        if (read <= 0) {
            break;
        }
        if (m_headParsed) {
            writeDirectBody(m_block.constData(), read);
        } else {
            m_head.append(m_block.constData(), int(read));
            takeDirectHead();
        }
    }
    if (!m_socket) {
        return;
    }
    const QString error = LogMasking::maskSessionIds(m_socket->errorString());
    if (m_headParsed && m_expectedLength < 0) {
        // A body without a length ends with the connection.
        const bool kept = m_status == 200 || m_status == 206;
        finishDirect(kept ? QString()
                          : LogMasking::maskSessionIds(tr("Error transferring %1 - server replied: %2")
                                                           .arg(m_url.toString(), QString::fromLatin1(m_reason))));
        return;
    }
    finishDirect(error.isEmpty() ? tr("Connection closed") : error);
}

void HttpFileDownloader::finishDirect(const QString& networkError)
{
    if (!m_socket) {
        return;
    }
    releaseSocket();
    finishDownload(networkError);
}

void HttpFileDownloader::releaseSocket()
{
    m_timeout.stop();
    HttpFileUploader::closeConnection(m_socket, this);
}

void HttpFileDownloader::dropPartUnlessResumable()
{
    // An empty part offers nothing to resume (a refused download, a 404, a stop before the
    // first byte): left there, each such download would leave one more file behind.
    if (!m_partPath.isEmpty() && (!m_resumable || QFileInfo(m_partPath).size() == 0)) {
        QFile::remove(m_partPath);
        m_partPath.clear();
    }
}

void HttpFileDownloader::fail(const QString& text)
{
    dropPartUnlessResumable();
    qCritical().noquote() << "Download failed: " + text;
    Q_EMIT exceptionReceived(tr("Download failed: %1.").arg(text));
}

void HttpFileDownloader::stop()
{
    if (!isRunning()) {
        return;
    }
    m_stopping = true;
    if (m_reply) {
        m_reply->abort(); // finishes as cancelled, which reports the stop
    } else {
        finishDirect(QString());
    }
}
