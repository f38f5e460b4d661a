#include "Agent/Modules/Storage/HttpFileDownloader.h"

#include "Agent/Connection/LogMasking.h"
#include "Agent/Connection/LoopbackTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

constexpr int TransferTimeoutMs = 30000;
constexpr qint64 BlockSize = 256 * 1024;
constexpr qint64 ReadBufferSize = 8 * 1024 * 1024;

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
}

HttpFileDownloader::~HttpFileDownloader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_part.close();
}

QString HttpFileDownloader::targetPathIn(const QString& folder, const QString& serverName)
{
    if (folder.isEmpty() || serverName.isEmpty() || serverName == QLatin1String(".")
        || serverName == QLatin1String("..") || serverName.contains(QLatin1Char('/'))
        || serverName.contains(QLatin1Char('\\')) || serverName.contains(QChar(0))) {
        return QString();
    }
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString candidate = QDir::cleanPath(base + QLatin1Char('/') + serverName);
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
    request.setHeader(QNetworkRequest::UserAgentHeader,
        QStringLiteral("MaerluneDesktop/%1").arg(QCoreApplication::applicationVersion()));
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
    return true;
}

QString HttpFileDownloader::partFilePath() const
{
    return m_targetPath.isEmpty() ? QString() : m_targetPath + QStringLiteral(".part");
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
    m_part.close();
    m_part.setFileName(partFilePath());
    const QIODevice::OpenMode mode
        = offset > 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!m_part.open(mode)) {
        Q_EMIT exceptionReceived(tr("Can`t open file %1 to write").arg(m_part.fileName()));
        return false;
    }
    m_offset = offset;
    m_answerChecked = false;
    m_expectedLength = -1;
    m_stopping = false;
    m_failure.clear();

    QNetworkRequest request = prepareRequest(m_url);
    if (offset > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
        request.setRawHeader("If-Range", m_validator);
    }
    m_reply = m_network.get(request);
    // The network layer holds no more than this of the body ahead of the file: memory stays
    // flat whatever the file's size, however slowly the disk takes it.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFileDownloader::writeAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (m_answerChecked && m_failure.isEmpty() && !m_stopping) {
            Q_EMIT updateProgress(m_offset + received, total < 0 ? -1 : m_offset + total);
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &HttpFileDownloader::onFinished);
    return true;
}

// Decides, once the headers are in, where the body goes: appended after the part file's
// bytes when the server sent the asked range, over them when it sent the whole file.
bool HttpFileDownloader::acceptAnswer()
{
    if (m_answerChecked) {
        return m_failure.isEmpty();
    }
    m_answerChecked = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_expectedLength = length.isValid() ? length.toLongLong() : -1;
    if (status == 206 && m_offset > 0) {
        if (rangeStart(m_reply->rawHeader("Content-Range")) != m_offset) {
            m_failure = tr("The server sent a different part of the file");
            m_reply->abort();
            return false;
        }
        return true;
    }
    if (status != 200) {
        return true; // the reply's own error ends the download
    }
    if (m_offset > 0) {
        // The whole file again (no ranges, or the file changed): start over.
        m_part.resize(0);
        m_part.seek(0);
        m_offset = 0;
    }
    m_validator = m_reply->rawHeader("Last-Modified");
    return true;
}

qint64 HttpFileDownloader::missingBytes() const
{
    return m_expectedLength < 0 ? 0 : m_offset + m_expectedLength - m_part.size();
}

void HttpFileDownloader::writeAvailable()
{
    if (!m_reply || m_stopping || !acceptAnswer()) {
        return;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206) {
        return;
    }
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray block = m_reply->read(BlockSize);
        if (m_part.write(block) != block.size()) {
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
    m_part.flush();
    if (m_stopping) {
        m_part.close();
        Q_EMIT stopped();
        return;
    }
    const qint64 missing = missingBytes();
    m_part.close();
    if (!m_failure.isEmpty()) {
        fail(m_failure);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Qt's error texts name the address, and with it the session id.
        fail(LogMasking::maskSessionIds(reply->errorString()));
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
    m_validator.clear();
    Q_EMIT complete();
    afterComplete();
}

void HttpFileDownloader::fail(const QString& text)
{
    qCritical().noquote() << "Download failed: " + text;
    Q_EMIT exceptionReceived(tr("Download failed: %1.").arg(text));
}

void HttpFileDownloader::stop()
{
    if (!m_reply) {
        return;
    }
    m_stopping = true;
    m_reply->abort();
}
