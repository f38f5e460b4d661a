#pragma once

#include "Mail/MessageTag.h"
#include "Settings/Preferences/PrefsObserver.h"

#include <QDateTime>
#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class InMsg_FileInfo;
class Transaction;
class FileDownloadManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Kestrune::Mail {

/// The account's mail preferences, typed: it watches 24 preferences of the account's
/// preference store, converts their texts ("YES"/"NO", "30s"/"5m", tag XML), writes a few
/// back, holds the default and custom message tags, and keeps a copy of the HTML
/// signature file of the account's storage ("private/settings/signatures/signature.html")
/// in step with the server.
///
/// One per account, shared; the mail manager subscribes it to the store. update() comes
/// from the store's thread; every member is read and written under one recursive lock.
class MailSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    enum DeleteMethod : int { Mark = 0, MoveToTrash = 1, Immediately = 2 };
    Q_ENUM(DeleteMethod)
    enum DownloadInterval : int { LastMonth = 0, LastThreeMonths = 1, LastSixMonths = 2, LastYear = 3, AllEmails = 4 };
    Q_ENUM(DownloadInterval)

    /// The signature file in the account's storage.
    static QString signaturePath() { return QStringLiteral("private/settings/signatures/signature.html"); }

    explicit MailSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~MailSettings() override;

    void update(const QString& name) override;

    QString getInboxViewName() const;
    /// The special folders: the preference's value, or defaultFolderName() of the preference
    /// while the server gives it no value (or an empty one). Never empty.
    QString getSentboxName() const;
    QString getTrashboxName() const;
    QString getDraftsboxName() const;
    QString getJunkboxName() const;
    QString getCleanTrash() const;
    QString getCleanJunk() const;
    DeleteMethod deleteMethod() const;
    int maxAttachmentSize() const;
    int downloadInterval() const;
    int markAsReadTimeout() const;
    int autoSavePeriod() const;
    bool forwardInline() const;
    bool notifyRead() const;
    bool notifyDelivered() const;
    bool sendMailSigned() const;
    bool signatureAfterReply() const;
    bool hasHTMLSignature() const;
    bool hasMarkAsSeenWhenReplyingOrForwarding() const;
    QString replyHeader() const;
    QString plainSignature() const;
    QString htmlSignature() const;
    /// The HTML signature when composing HTML, else the plain one.
    QString signature() const;
    QVector<MessageTag> customMessageTags() const;
    QVector<MessageTag> defaultMessageTags() const;
    /// The default tags, then the custom ones.
    QVector<MessageTag> allMessageTags() const;
    /// The first default tag of that name (ignoring case), else the first custom one, else a null tag.
    MessageTag messageTagBy(const QString& name) const;
    QDateTime downloadIntervalDate() const;
    bool hasAutoSavePeriod() const;
    bool hasMarkAsReadEnabled() const;

    void setMarkAsSeenWhenReplyingOrForwarding(bool on);
    /// Writes "%1s"; the member follows when the store reports the value back.
    void setMarkAsReadTimeout(int seconds);
    /// Writes "default" for -1 and 0, whole minutes as "%1m", else "%1s".
    void setAutoSavePeriod(int seconds);
    /// Keeps the valid tags of @p tags as the custom list and saves it.
    void setCustomMessageTags(const QVector<MessageTag>& tags);
    void removeCustomMessageTags(const QVector<MessageTag>& tags);

    static DeleteMethod DeleteMethodFromString(const QString& text);
    static QString DeleteMethodToString(DeleteMethod method);
    static QString DeleteMethodToTranslatedString(DeleteMethod method);
    static QDateTime DownloadIntervalToDateTime(DownloadInterval interval);
    /// A period text ("30s", "5m") of "MarkAsReadTimeout" or "AutoSavePeriod" in seconds.
    static int secondsFrom(const QString& name, const QString& value, int defaultValue);
    /// The folder that a special-folder preference names when the server has no value for it:
    /// "Sent" for "SentBox", "Drafts" for "DraftsBox", "Trash" for "TrashBox", "Junk" for
    /// "JunkBox"; empty for any other name.
    static QString defaultFolderName(const QString& preference);

Q_SIGNALS:
    void defaultMessageTagsChanged();
    void customMessageTagsChanged();
    void autoSavePeriodChanged(int value);

public Q_SLOTS:
    /// Lists the signature file on the server (connected accounts only).
    void loadHTMLSignatureAtributes();
    void downloadHTMLSignature();

private:
    void saveCustomMessageTags();
    void fillDefaults();
    void processSignatreFileInfo(QSharedPointer<InMsg_FileInfo> info);
    void onSignatureFileTransactionFinish(Transaction* transaction);
    void finishDownload(FileDownloadManager* downloader, const QString& path, const QString& errorText);

    mutable QRecursiveMutex m_lock;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_inboxViewName;
    QString m_sentBox;
    QString m_trashBox;
    QString m_draftsBox;
    QString m_junkBox;
    QString m_plainSignature;
    QString m_junkClean;
    QString m_trashClean;
    DeleteMethod m_deleteMethod = MoveToTrash;
    int m_maxAttachmentSize = -1;
    int m_downloadInterval = LastMonth;
    bool m_useHtmlCompose = false;
    QString m_htmlSignature;
    bool m_forwardInline = true;
    bool m_notifyRead = false;
    bool m_notifyDelivered = false;
    bool m_sendSigned = false;
    bool m_signatureAfterReply = false;
    int m_markAsReadTimeout = -1;
    bool m_markAsSeenWhenReplying = false;
    QVector<MessageTag> m_customTags;
    QVector<MessageTag> m_defaultTags;
    QString m_replyHeader;
    int m_autoSavePeriod = -1;
};

/// The tag on several lines: "", "MessageTag", "Name:  <name>", "Color: #rrggbb", "Title: <title>".
QDebug operator<<(QDebug debug, const MessageTag& tag);

} // namespace Kestrune::Mail
