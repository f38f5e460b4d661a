/*
 * Fetches two XML files from the server, one with strings per user and one with interface texts
 * per language and server, and reads them from disk again at each lookup. Download and lookup meet
 * only at the path: both sides call stringsFilePath or localeFilePath, so they agree on the file.
 * No lookup waits for a transfer; before the file has arrived it yields default settings or the
 * bare name.
 */
#include "Agent/XIMSSStrings.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/DatabaseDir.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/LanguageManager.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

// Starts a transfer and returns without waiting. A null strings argument is allowed: the cast then
// yields null and nobody is told when the file is there.
void download(const QUrl& url, const QString& targetPath, const QObject* strings)
{
    auto* downloader = new HttpFileDownloader(nullptr);
    downloader->setDownloadUrl(url);
    downloader->setTargetFilePath(targetPath, 0);
    // The downloader has no parent, so these three connections are what frees it, however the
    // transfer ends. deleteLater postpones the deletion until the signal has been delivered.
    QObject::connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    QObject::connect(downloader, &HttpFileDownloader::exceptionReceived, downloader, &QObject::deleteLater);
    QObject::connect(downloader, &HttpFileDownloader::complete, downloader, &QObject::deleteLater);
    if (const auto* owner = qobject_cast<const XIMSSStrings*>(strings)) {
        QObject::connect(downloader, &HttpFileDownloader::complete, owner, &XIMSSStrings::downloaded);
    }
    // Started last, so a signal sent during the start already finds its receivers.
    downloader->start();
}

} // namespace

XIMSSStrings::XIMSSStrings(QObject* parent)
    : QObject(parent)
{
}

// Refuses a name as a whole instead of repairing it: "a.b" passes, while "..", ".b" and "a/b" do
// not.
bool XIMSSStrings::isUsableFileNamePart(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.startsWith(QLatin1Char('.'));
}

void XIMSSStrings::startDownload(QSharedPointer<XIMSSConnectionInfo> info)
{
    // A null info also ends in the warning below, because stringsFilePath answers it with an empty
    // path.
    const QString path = stringsFilePath(info);
    if (path.isEmpty()) {
        KLOG_WARNING(log(), "Current file path is empty!");
        return;
    }
    startDownload(info, path, QStringLiteral("strings.xdata"));
}

// The target path is used as given. Completion emits downloaded() here too, and that signal does
// not say which file arrived.
void XIMSSStrings::startDownload(
    QSharedPointer<XIMSSConnectionInfo> info, const QString& targetPath, const QString& remoteFile) const
{
    if (!info || targetPath.isEmpty()) {
        return;
    }
    download(XIMSS::Urls::remoteSkinFile(info, remoteFile), targetPath, this);
}

QString XIMSSStrings::stringsFilePath(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!info) {
        return QString();
    }
    // The user name comes from the server: it must stay one file name inside the folder.
    const QString userName = info->getUserName();
    if (!isUsableFileNamePart(userName)) {
        return QString();
    }
    // Nothing is put between folder and name, so DATABASE_DIR must end with its own separator.
    // Both arguments go into one arg() call, so a "%1" inside the user name is not replaced in
    // turn.
    return QStringLiteral("%1%2-strings.xml").arg(DATABASE_DIR, AppUtils::FileSystem::sanitizeAsFilename(userName));
}

XIMSSStringsInfo XIMSSStrings::agentStringInfo(QSharedPointer<XIMSSConnectionInfo> info)
{
    const QString path = stringsFilePath(info);
    if (path.isEmpty()) {
        KLOG_WARNING(log(), "Current file path is empty!");
        return {};
    }
    const QString content = AppUtils::FileSystem::textFileContent(path);
    if (content.isEmpty()) {
        KLOG_WARNING(log(), "Current file content from file path '{}' is empty!", path);
        return {};
    }
    XIMSSStringsInfo result;
    // On failure the half-filled result is dropped and a fresh default object is returned, so
    // callers do not see a mix of read and default values.
    if (!result.parse(content)) {
        KLOG_WARNING(log(), "Parse file content from file path '{}' failed!", path);
        return {};
    }
    return result;
}

QString XIMSSLocale::currentLanguage()
{
    QString language = LanguageManager::instance().currentLanguage().toLower();
    if (language.isEmpty()) {
        // Used when no interface language is set. Qt gives the English name of the system
        // language, such as "German", which becomes "german".
        language = QLocale::languageToString(QLocale::system().language()).toLower();
    }
    return language;
}

// The name is built from language and server alone, so accounts on the same server share one file.
QString XIMSSLocale::localeFilePath(QSharedPointer<XIMSSConnectionInfo> info)
{
    if (!info) {
        return QString();
    }
    const QString language = currentLanguage();
    const QString server = info->getServer();
    if (!XIMSSStrings::isUsableFileNamePart(language) || !XIMSSStrings::isUsableFileNamePart(server)) {
        return QString();
    }
    return QStringLiteral("%1/%2-%3.xml")
        .arg(AppUtils::FileSystem::getTemporaryDirectory(), AppUtils::FileSystem::sanitizeAsFilename(language),
            AppUtils::FileSystem::sanitizeAsFilename(server));
}

void XIMSSLocale::startDownloadLocaleFile(QSharedPointer<XIMSSConnectionInfo> info)
{
    const QString path = localeFilePath(info);
    if (path.isEmpty()) {
        return;
    }
    download(XIMSS::Urls::remoteLocaleFile(info, currentLanguage()), path, nullptr);
}

// Missing arguments give an empty string, while a failed lookup gives the name, so a caller always
// has some text to show once the arguments are valid. Group and name are compared without regard
// to case.
QString XIMSSLocale::trValue(QSharedPointer<XIMSSConnectionInfo> info, const QString& group, const QString& name)
{
    if (!info) {
        KLOG_WARNING(log(), "Current info is null!");
        return QString();
    }
    if (group.isEmpty()) {
        KLOG_WARNING(log(), "Current group name is empty!");
        return QString();
    }
    if (name.isEmpty()) {
        KLOG_WARNING(log(), "Current name is empty!");
        return QString();
    }
    const QString path = localeFilePath(info);
    if (path.isEmpty()) {
        return name;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KLOG_CRITICAL(log(), "Open file for read failed! Error text: {}", file.errorString());
        return name;
    }
    QXmlStreamReader reader(&file);
    bool inGroup = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            KLOG_WARNING(log(), "Read xml failed with error '{}'!", reader.errorString());
            // Leaves the loop for the fallback at the end; a match that stands before the damaged
            // place has already been returned.
            break;
        }
        if (!reader.isStartElement()) {
            continue;
        }
        const QString key = reader.attributes().value(QStringLiteral("name")).toString();
        // The start tag that matches the group only switches the search on; it is not tried as a
        // string itself.
        if (!inGroup) {
            inGroup = reader.name() == QLatin1String("strings") && key.compare(group, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (reader.name() == QLatin1String("string") && key.compare(name, Qt::CaseInsensitive) == 0) {
            // The first match wins. Text inside nested elements is included, where the default
            // behaviour would raise an error.
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return name;
}

QString XIMSSLocale::trValue(Kestrune::Environment::XIMSSAgent* agent, const QString& group, const QString& name)
{
    // A null agent becomes a null info, which the other overload logs and answers with an empty
    // string.
    return trValue(agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>(), group, name);
}
