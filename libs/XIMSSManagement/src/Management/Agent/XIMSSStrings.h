#pragma once

#include "Agent/XIMSSStringsInfo.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QObject>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The domain's strings file ("strings.xdata" in the server's skin area), fetched at every
/// connection into "<database folder><user name>-strings.xml" and read on demand.
class XIMSSStrings : public QObject
{
    Q_OBJECT

public:
    explicit XIMSSStrings(QObject* parent = nullptr);

    void startDownload(QSharedPointer<XIMSSConnectionInfo> info);
    /// Downloads any skin file of the account's domain to @p targetPath.
    void startDownload(
        QSharedPointer<XIMSSConnectionInfo> info, const QString& targetPath, const QString& remoteFile) const;

    /// Empty when the account's user name cannot be part of a file name (empty, holding "/" or
    /// "\", or starting with ".").
    static QString stringsFilePath(QSharedPointer<XIMSSConnectionInfo> info);
    /// The local strings file read anew; the defaults when it is missing, empty or broken.
    static XIMSSStringsInfo agentStringInfo(QSharedPointer<XIMSSConnectionInfo> info);

    /// Whether a name from the server may become part of a local file name.
    static bool isUsableFileNamePart(const QString& name);

Q_SIGNALS:
    void downloaded();
};

/// The server's interface texts in the user's language, fetched at every connection into
/// the temporary folder; error texts are looked up in the group "ErrorCodes".
class XIMSSLocale
{
public:
    XIMSSLocale() = delete;

    /// The interface language's English name in lower case ("english").
    static QString currentLanguage();
    static QString localeFilePath(QSharedPointer<XIMSSConnectionInfo> info);
    static void startDownloadLocaleFile(QSharedPointer<XIMSSConnectionInfo> info);
    /// The text of @p name in @p group; @p name itself when the file or the key is missing.
    static QString trValue(QSharedPointer<XIMSSConnectionInfo> info, const QString& group, const QString& name);
    static QString trValue(Kestrune::Environment::XIMSSAgent* agent, const QString& group, const QString& name);
};
