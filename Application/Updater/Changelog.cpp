/*
 * Asks the update server for a change log in up to three steps, moving to the next only when the
 * server answers that the file is not found. startDownload tags the reply with its step, and
 * onNetworkReplyFinished reads the tag back to choose between a result and the next request. A
 * shared cancel flag stops the chain: download() clears it, cancel() and an aborted reply set it.
 * Text that arrives is cut by changeLogForVersion before it goes out with result().
 */
#include "Application/Updater/Changelog.h"

#include "Agent/Connection/XIMSSUrls.h"

#include "Utils/ReplyTimeout.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUrl>

#include <chrono>

namespace {

const char* const kOperationTypeProperty = "OperationType";

} // namespace

Changelog::Changelog(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<Changelog::OperationType>("Changelog::OperationType");
    // Queued, so that the slot runs from the event loop and not inside abort(), which emits
    // finished() while cancel() is still in its loop.
    connect(
        m_network, &QNetworkAccessManager::finished, this, &Changelog::onNetworkReplyFinished, Qt::QueuedConnection);
}

Changelog::~Changelog()
{
    // The network manager is a child object and is deleted after this body, so its replies can
    // still be aborted here.
    cancel();
}

void Changelog::download()
{
    m_canceled = false;
    startDownload(CurrentLocale, QLocale().bcp47Name());
}

void Changelog::cancel()
{
    m_canceled = true;
    const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        if (reply->isRunning())
            reply->abort();
    }
}

bool Changelog::isCanceled() const
{
    return m_canceled;
}

void Changelog::setCancel(bool cancel)
{
    m_canceled = cancel;
}

void Changelog::startDownload(OperationType type, const QString& locale)
{
    // The fallback steps pass here too, so a cancel between two requests ends the chain without a
    // result().
    if (m_canceled) {
        qWarning() << "Changelog download already canceled!";
        return;
    }
    // Locale "de" asks for "changelog_de.txt", an empty one for "changelog.txt".
    const QString fileName
        = locale.isEmpty() ? QStringLiteral("changelog.txt") : QStringLiteral("changelog_%1.txt").arg(locale);
    const QUrl url(QStringLiteral("%1/%2").arg(serverUrl(), fileName), QUrl::TolerantMode);
    // Made as the session's requests are: the loopback demo server's update directory is
    // trusted as the client trusts that server.
    QNetworkReply* reply = m_network->get(XIMSS::sessionRequest(url));
    reply->setProperty(kOperationTypeProperty, QVariant::fromValue(type));
    new ReplyTimeout(reply, std::chrono::milliseconds(2000));
}

void Changelog::onNetworkReplyFinished(QNetworkReply* reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        m_canceled = true;
        return;
    }
    QByteArray body = reply->readAll();
    const int nul = body.indexOf('\0');
    if (nul >= 0)
        body.truncate(nul);
    // Cut even when the request failed; the branches below send it out only on NoError.
    const QString text = changeLogForVersion(
        QString::fromUtf8(body), QVersionNumber::fromString(QCoreApplication::applicationVersion()));
    const QNetworkReply::NetworkError error = reply->error();
    const auto failed = [&] {
        qCritical().noquote() << "Load changelog failed! Network error: "
                + QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error))
                + QLatin1Char(' ') + reply->errorString();
        emit result(QString());
    };
    switch (fromQNetworkReply(reply)) {
    case CurrentLocale:
        if (error == QNetworkReply::NoError) {
            emit result(text);
        } else if (error == QNetworkReply::ContentNotFoundError) {
            qWarning() << "Load changelog with current locale failed!";
            startDownload(EnglishLocale, QStringLiteral("en"));
        } else {
            failed();
        }
        break;
    case EnglishLocale:
        if (error == QNetworkReply::NoError) {
            emit result(text);
        } else if (error == QNetworkReply::ContentNotFoundError) {
            qWarning() << "Load changelog with english locale failed!";
            startDownload(NoLocale, QString());
        } else {
            failed();
        }
        break;
    case NoLocale:
        if (error == QNetworkReply::NoError) {
            emit result(text);
        } else if (error == QNetworkReply::ContentNotFoundError) {
            qCritical() << "Load changelog failed!";
            emit result(QString());
        } else {
            failed();
        }
        break;
    // A reply without a usable tag reads as 0, which is no enumerator, and ends here with an empty
    // result.
    default:
        emit result(QString());
        break;
    }
}

QString Changelog::changeLogForVersion(const QString& changeLog, const QVersionNumber& version) const
{
    if (changeLog.isEmpty()) {
        qWarning().noquote() << "Input argument 'changeLog' is empty!";
        return QString();
    }
    if (version.isNull()) {
        qWarning().noquote() << "Input argument 'version' is null!";
        return QString();
    }
    const QStringList lines = changeLog.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // A line's first nine characters are skipped and the rest is parsed as a version; text
        // that does not start with a number there gives null and is passed over.
        const QVersionNumber heading = QVersionNumber::fromString(line.mid(9));
        if (heading.isNull() || heading >= version)
            continue;
        // Running 2.1.0 with headings 2.2.0, 2.1.0 and 2.0.5, the first two are skipped and
        // everything before the 2.0.5 line is returned.
        const int position = changeLog.indexOf(line);
        if (position >= 0)
            return changeLog.left(position).trimmed();
    }
    // Without an older heading the whole log is returned, untrimmed.
    return changeLog;
}

Changelog::OperationType Changelog::fromQNetworkReply(QNetworkReply* reply) const
{
    if (!reply)
        return static_cast<OperationType>(0);
    const QVariant value = reply->property(kOperationTypeProperty);
    if (!value.isValid() || value.isNull() || !value.canConvert<OperationType>())
        return static_cast<OperationType>(0);
    return value.value<OperationType>();
}

QString Changelog::settingsValue(const QString& key) const
{
    const QSettings settings(
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("settings.ini")),
        QSettings::IniFormat);
    return settings.value(QStringLiteral("Updater/%1").arg(key)).toString();
}

QString Changelog::serverUrl() const
{
    QString url = settingsValue(QStringLiteral("UpdateServerUrl"));
    // startDownload puts in its own slash before the file name.
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}
