/*
 * Feeds typed mail settings from the preference store: update() receives a preference's name,
 * fetches its text from the store, converts it and caches it in a member that the getters return.
 * The setters go the other way and write text to the store, some of them changing the member at
 * once as well. The HTML signature has its own path: a listing gives the server file's time, a
 * newer time starts a download into a temporary file, and the finished text goes into both the
 * member and the store. The getters and the signature steps share one recursive lock, because
 * several methods call others that lock again.
 */
#include "Mail/MailSettings.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/FileDownloadManager.h"
#include "Storage/FileListTransaction.h"
#include "Transactions/FileMessages.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/DateUtils.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTextDocument>

namespace Kestrune::Mail {

namespace {

// Names the preference that holds the server's modification time of the signature file last chosen
// for download. processSignatreFileInfo() both reads and writes it.
const QString kLastModified = QStringLiteral("LastModifiedHTMLSignature");
// The format has no zone, so writer and reader must both treat the text as UTC.
const QString kTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// The match is exact and case-sensitive: "NO", "yes" and an empty value all give false.
bool yes(const QString& value)
{
    return value == QLatin1String("YES");
}

/// The tags the list starts with until the server's default of "MessageTags" arrives.
QVector<MessageTag> builtInTags()
{
    return { MessageTag(QStringLiteral("$label1"), QColor(0xe5, 0x39, 0x35), QStringLiteral("Important")),
        MessageTag(QStringLiteral("$label2"), QColor(0xfb, 0x8c, 0x00), QStringLiteral("Work")),
        MessageTag(QStringLiteral("$label3"), QColor(0x43, 0xa0, 0x47), QStringLiteral("Personal")),
        MessageTag(QStringLiteral("$label4"), QColor(0x1e, 0x88, 0xe5), QStringLiteral("To Do")),
        MessageTag(QStringLiteral("$label5"), QColor(0x8e, 0x24, 0xaa), QStringLiteral("Later")) };
}

/// A special folder's name: the preference's value, or its default folder while it has none.
QString orDefault(const QString& value, const QString& preference)
{
    return value.isEmpty() ? MailSettings::defaultFolderName(preference) : value;
}

// Renders the tag through the stream operator at the end of the file, so a warning built with it
// spans several lines.
QString tagText(const MessageTag& tag)
{
    QString text;
    QDebug(&text).noquote().nospace() << tag;
    return text;
}

} // namespace

// The getters give usable values before the first update(): the inbox is "INBOX", the default tags
// are the built-in ones, and the other members start from the header's initializers.
MailSettings::MailSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_inboxViewName(QStringLiteral("INBOX"))
    , m_defaultTags(builtInTags())
{
    // Each name has a branch in update() except the signature's modification time, which is read
    // from the store directly. A new preference needs both an entry here and a branch there.
    m_parameters = QStringList { QStringLiteral("InboxDisplay"), QStringLiteral("SentBox"), QStringLiteral("TrashBox"),
        QStringLiteral("JunkBox"), QStringLiteral("DraftsBox"), QStringLiteral("Signature"),
        QStringLiteral("SignatureAfterReply"), QStringLiteral("EmptyTrash"), QStringLiteral("EmptyJunk"),
        QStringLiteral("DeleteMode"), QStringLiteral("LimitAttachSize"), QStringLiteral("EmailDownloadInterval"),
        QStringLiteral("UseHTMLCompose"), QStringLiteral("HTMLSignatureData"), kLastModified,
        QStringLiteral("MarkAsReadTimeout"), QStringLiteral("MarkAsSeenWhenReplyingOrForwarding"),
        QStringLiteral("ForwardMessagesInline"), QStringLiteral("AutoNotifyWhenRead"),
        QStringLiteral("AutoNotifyWhenDelivered"), QStringLiteral("MessageTags"), QStringLiteral("SendMailSigned"),
        QStringLiteral("ReplyHeader"), QStringLiteral("AutoSavePeriod") };
    // Once the store has read the custom settings, the signature file is checked against the
    // server and absent preferences are filled in. Without an agent or a store neither happens.
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        connect(
            store, &PrefSettingsManager::readCustomSettingsCompleted, this, &MailSettings::loadHTMLSignatureAtributes);
        connect(store, &PrefSettingsManager::readCustomSettingsCompleted, this, &MailSettings::fillDefaults);
    }
}

MailSettings::~MailSettings() = default;

// Only the name arrives, so the current value is fetched from the store. A name without a branch
// changes nothing, and a missing store leaves the members as they were.
void MailSettings::update(const QString& name)
{
    QMutexLocker locker(&m_lock);
    auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    LIB_ASSERT(store, "settings");
    if (!store) {
        return;
    }
    const QString value = store->value(name);
    if (name == QLatin1String("UseHTMLCompose")) {
        m_useHtmlCompose = yes(value);
        // Each "YES" triggers a new look at the server's signature file, even when HTML composing
        // was already on. The nested call locks m_lock again, which the recursive mutex permits.
        if (m_useHtmlCompose) {
            loadHTMLSignatureAtributes();
        }
    } else if (name == QLatin1String("InboxDisplay")) {
        m_inboxViewName = value;
    } else if (name == QLatin1String("SentBox")) {
        m_sentBox = value;
    } else if (name == QLatin1String("TrashBox")) {
        m_trashBox = value;
    } else if (name == QLatin1String("JunkBox")) {
        m_junkBox = value;
    } else if (name == QLatin1String("DraftsBox")) {
        m_draftsBox = value;
    } else if (name == QLatin1String("Signature")) {
        m_plainSignature = value;
    } else if (name == QLatin1String("EmptyTrash")) {
        m_trashClean = value;
    } else if (name == QLatin1String("EmptyJunk")) {
        m_junkClean = value;
    } else if (name == QLatin1String("DeleteMode")) {
        m_deleteMethod = DeleteMethodFromString(value);
    } else if (name == QLatin1String("LimitAttachSize")) {
        bool ok = false;
        const int size = value.toInt(&ok, 10);
        // An empty or non-numeric text gives -1 and a warning; "10" gives 10.
        m_maxAttachmentSize = ok ? size : -1;
        if (!ok) {
            qWarning().noquote() << QStringLiteral("Pref '%1': conversion of value '%2' to '%3' has failed!")
                                        .arg(name, value, QStringLiteral("int"));
        }
    } else if (name == QLatin1String("ForwardMessagesInline")) {
        m_forwardInline = yes(value);
    } else if (name == QLatin1String("AutoNotifyWhenRead")) {
        m_notifyRead = yes(value);
    } else if (name == QLatin1String("AutoNotifyWhenDelivered")) {
        m_notifyDelivered = yes(value);
    } else if (name == QLatin1String("SendMailSigned")) {
        m_sendSigned = yes(value);
    } else if (name == QLatin1String("EmailDownloadInterval")) {
        bool ok = false;
        const int interval = value.toInt(&ok, 10);
        // Text that is no number falls back to LastMonth. A number outside the enum is kept here
        // and handled by DownloadIntervalToDateTime(), which treats it as one month.
        m_downloadInterval = ok ? interval : LastMonth;
    } else if (name == QLatin1String("HTMLSignatureData")) {
        m_htmlSignature = value;
    } else if (name == QLatin1String("SignatureAfterReply")) {
        m_signatureAfterReply = yes(value);
    } else if (name == QLatin1String("MarkAsReadTimeout")) {
        m_markAsReadTimeout = secondsFrom(name, value, -1);
    } else if (name == QLatin1String("MarkAsSeenWhenReplyingOrForwarding")) {
        m_markAsSeenWhenReplying = yes(value);
    } else if (name == QLatin1String("MessageTags")) {
        // The default list comes from the store's default for the preference, not from its value.
        // It is refreshed first because the test for custom tags below compares against it.
        const QVector<MessageTag> defaults = MessageTag::messageTagsFromXml(store->defaultValue(name));
        if (!MessageTag::equal(m_defaultTags, defaults)) {
            m_defaultTags = defaults;
            Q_EMIT defaultMessageTagsChanged();
        }
        const QVector<MessageTag> current = MessageTag::messageTagsFromXml(value);
        // A value equal to the default list is not taken as custom tags; otherwise
        // allMessageTags() would return every default tag twice. A list equal to the current
        // custom one is skipped too, so no signal goes out without a change.
        if (!MessageTag::equal(current, m_defaultTags) && !MessageTag::equal(current, m_customTags)) {
            m_customTags = current;
            Q_EMIT customMessageTagsChanged();
        }
    } else if (name == QLatin1String("ReplyHeader")) {
        m_replyHeader = value;
    } else if (name == QLatin1String("AutoSavePeriod")) {
        m_autoSavePeriod = secondsFrom(name, value, -1);
        // Emitted at each report of the preference, even if the number of seconds is the same as
        // before.
        Q_EMIT autoSavePeriodChanged(m_autoSavePeriod);
    }
}

// The values written match what the members hold without them: "-1" is the initial attachment
// limit and "0" is LastMonth.
void MailSettings::fillDefaults()
{
    auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (!store) {
        return;
    }
    if (!store->contains(QStringLiteral("LimitAttachSize"))) {
        store->setValue(QStringLiteral("LimitAttachSize"), QStringLiteral("-1"), true);
    } else if (!store->contains(QStringLiteral("EmailDownloadInterval"))) {
        store->setValue(QStringLiteral("EmailDownloadInterval"), QStringLiteral("0"), true);
    }
}

// Each getter returns a copy made while the lock is held. The member argument may be any
// expression, which lets the folder getters pass orDefault(): an empty m_sentBox comes out as
// "Sent".
#define MAIL_SETTINGS_GETTER(type, name, member)                                                                       \
    type MailSettings::name() const                                                                                    \
    {                                                                                                                  \
        QMutexLocker locker(&m_lock);                                                                                  \
        return member;                                                                                                 \
    }

// Unlike the special folders below, the inbox name has no fallback, so it is returned exactly as
// the preference last gave it.
MAIL_SETTINGS_GETTER(QString, getInboxViewName, m_inboxViewName)
MAIL_SETTINGS_GETTER(QString, getSentboxName, orDefault(m_sentBox, QStringLiteral("SentBox")))
MAIL_SETTINGS_GETTER(QString, getTrashboxName, orDefault(m_trashBox, QStringLiteral("TrashBox")))
MAIL_SETTINGS_GETTER(QString, getDraftsboxName, orDefault(m_draftsBox, QStringLiteral("DraftsBox")))
MAIL_SETTINGS_GETTER(QString, getJunkboxName, orDefault(m_junkBox, QStringLiteral("JunkBox")))
MAIL_SETTINGS_GETTER(QString, getCleanTrash, m_trashClean)
MAIL_SETTINGS_GETTER(QString, getCleanJunk, m_junkClean)
MAIL_SETTINGS_GETTER(MailSettings::DeleteMethod, deleteMethod, m_deleteMethod)
MAIL_SETTINGS_GETTER(int, maxAttachmentSize, m_maxAttachmentSize)
MAIL_SETTINGS_GETTER(int, downloadInterval, m_downloadInterval)
MAIL_SETTINGS_GETTER(int, markAsReadTimeout, m_markAsReadTimeout)
MAIL_SETTINGS_GETTER(int, autoSavePeriod, m_autoSavePeriod)
MAIL_SETTINGS_GETTER(bool, forwardInline, m_forwardInline)
MAIL_SETTINGS_GETTER(bool, notifyRead, m_notifyRead)
MAIL_SETTINGS_GETTER(bool, notifyDelivered, m_notifyDelivered)
MAIL_SETTINGS_GETTER(bool, sendMailSigned, m_sendSigned)
MAIL_SETTINGS_GETTER(bool, signatureAfterReply, m_signatureAfterReply)
MAIL_SETTINGS_GETTER(bool, hasHTMLSignature, m_useHtmlCompose)
MAIL_SETTINGS_GETTER(bool, hasMarkAsSeenWhenReplyingOrForwarding, m_markAsSeenWhenReplying)
MAIL_SETTINGS_GETTER(QString, replyHeader, m_replyHeader)
MAIL_SETTINGS_GETTER(QVector<MessageTag>, customMessageTags, m_customTags)
MAIL_SETTINGS_GETTER(QVector<MessageTag>, defaultMessageTags, m_defaultTags)

#undef MAIL_SETTINGS_GETTER

QString MailSettings::defaultFolderName(const QString& preference)
{
    if (preference == QLatin1String("SentBox")) {
        return QStringLiteral("Sent");
    }
    if (preference == QLatin1String("DraftsBox")) {
        return QStringLiteral("Drafts");
    }
    if (preference == QLatin1String("TrashBox")) {
        return QStringLiteral("Trash");
    }
    if (preference == QLatin1String("JunkBox")) {
        return QStringLiteral("Junk");
    }
    return QString();
}

// Without a plain signature, the text is derived from the HTML one by letting QTextDocument drop
// the markup: "<b>Regards</b>" becomes "Regards". If both are empty, the result is empty.
QString MailSettings::plainSignature() const
{
    QMutexLocker locker(&m_lock);
    if (!m_plainSignature.isEmpty()) {
        return m_plainSignature;
    }
    QTextDocument document;
    document.setHtml(m_htmlSignature);
    return document.toPlainText();
}

// The mirror image of plainSignature(): without an HTML signature, the plain one is used with its
// line feeds turned into breaks, so "A\nB" becomes "A<br/>B".
QString MailSettings::htmlSignature() const
{
    QMutexLocker locker(&m_lock);
    if (!m_htmlSignature.isEmpty()) {
        return m_htmlSignature;
    }
    // replace() edits in place, so it works on a copy and leaves the member unchanged.
    QString text = m_plainSignature;
    return text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

QString MailSettings::signature() const
{
    QMutexLocker locker(&m_lock);
    // Both calls lock m_lock again while it is held here; a non-recursive mutex would deadlock.
    // Each also falls back to the other form, so the result is empty only if neither signature
    // yields text.
    return m_useHtmlCompose ? htmlSignature() : plainSignature();
}

QVector<MessageTag> MailSettings::allMessageTags() const
{
    QMutexLocker locker(&m_lock);
    return m_defaultTags + m_customTags;
}

MessageTag MailSettings::messageTagBy(const QString& name) const
{
    QMutexLocker locker(&m_lock);
    if (name.isEmpty()) {
        return MessageTag();
    }
    // The order decides duplicates: a custom tag named like a default one, in whatever case, is
    // not found here.
    for (const QVector<MessageTag>* list : { &m_defaultTags, &m_customTags }) {
        for (const MessageTag& tag : *list) {
            if (tag.name().compare(name, Qt::CaseInsensitive) == 0) {
                return tag;
            }
        }
    }
    return MessageTag();
}

// Computed from the current time at each call, so the date moves on although the setting stays the
// same.
QDateTime MailSettings::downloadIntervalDate() const
{
    return DownloadIntervalToDateTime(static_cast<DownloadInterval>(downloadInterval()));
}

bool MailSettings::hasAutoSavePeriod() const
{
    return autoSavePeriod() != -1;
}

bool MailSettings::hasMarkAsReadEnabled() const
{
    QMutexLocker locker(&m_lock);
    auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    // A preference still at its default counts as enabled whatever the member holds; the member
    // starts at -1, which on its own would read as disabled.
    if (store && store->isDefault(QStringLiteral("MarkAsReadTimeout"))) {
        return true;
    }
    return m_markAsReadTimeout != -1;
}

void MailSettings::setMarkAsSeenWhenReplyingOrForwarding(bool on)
{
    // The member changes before the store is written, so the getter gives the new value without
    // waiting for update().
    QMutexLocker locker(&m_lock);
    m_markAsSeenWhenReplying = on;
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        store->setValue(QStringLiteral("MarkAsSeenWhenReplyingOrForwarding"),
            on ? QStringLiteral("YES") : QStringLiteral("NO"), true);
    }
}

void MailSettings::setMarkAsReadTimeout(int seconds)
{
    QMutexLocker locker(&m_lock);
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        // The unit is needed, as secondsFrom() rejects a bare number: 30 is written as "30s".
        // Disabling works through the same path, since -1 becomes "-1s" and is parsed back to -1.
        store->setValue(QStringLiteral("MarkAsReadTimeout"), QStringLiteral("%1s").arg(seconds), true);
    }
}

void MailSettings::setAutoSavePeriod(int seconds)
{
    QMutexLocker locker(&m_lock);
    m_autoSavePeriod = seconds;
    QString text;
    if (seconds == -1 || seconds == 0) {
        // "default" ends in neither "m" nor "s", so secondsFrom() turns it into -1, meaning no
        // period.
        text = QStringLiteral("default");
    } else if (seconds / 60 != 0) {
        // For example, 300 gives 300 / 60 = 5 and is written as "5m", while 45 gives 0 and is
        // written below as "45s".
        text = QStringLiteral("%1m").arg(seconds / 60);
    } else {
        text = QStringLiteral("%1s").arg(seconds);
    }
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        store->setValue(QStringLiteral("AutoSavePeriod"), text, true);
    }
    Q_EMIT autoSavePeriodChanged(seconds);
}

// Takes no lock itself: both callers hold m_lock while it reads m_customTags. The signal is
// therefore emitted under the lock, and a slot called directly on the same thread can still use
// the getters.
void MailSettings::saveCustomMessageTags()
{
    if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
        store->setValue(QStringLiteral("MessageTags"), MessageTag::messageTagsToXml(m_customTags, false), true);
    }
    Q_EMIT customMessageTagsChanged();
}

void MailSettings::setCustomMessageTags(const QVector<MessageTag>& tags)
{
    QMutexLocker locker(&m_lock);
    // This test must precede the equality test: clearing a list that is already empty is still
    // written to the store and announced, while any other unchanged list returns without a write.
    if (m_customTags.isEmpty() && tags.isEmpty()) {
        saveCustomMessageTags();
        return;
    }
    if (MessageTag::equal(m_customTags, tags)) {
        return;
    }
    m_customTags.clear();
    // Invalid tags are dropped with a warning and the rest keep their order. If none is valid, an
    // empty list is saved.
    for (const MessageTag& tag : tags) {
        if (tag.isValid()) {
            m_customTags.append(tag);
        } else {
            qWarning().noquote() << "Current message tag " + tagText(tag) + " is not valid!";
        }
    }
    saveCustomMessageTags();
}

void MailSettings::removeCustomMessageTags(const QVector<MessageTag>& tags)
{
    QMutexLocker locker(&m_lock);
    if (tags.isEmpty()) {
        return;
    }
    if (m_customTags.isEmpty()) {
        qWarning() << "Custom message tags are empty!";
        return;
    }
    for (const MessageTag& tag : tags) {
        // A tag that is not in the list only causes a warning, and the loop goes on with the
        // others. One save after the loop covers all removals, so listeners get a single signal.
        const int index = m_customTags.indexOf(tag);
        if (index < 0) {
            qWarning().noquote() << "Failed to remove custom message tag! " + tagText(tag);
        } else {
            m_customTags.remove(index);
        }
    }
    saveCustomMessageTags();
}

// Any text other than the two exact ones, including an empty one, means MoveToTrash, so an unknown
// value never selects immediate deletion.
MailSettings::DeleteMethod MailSettings::DeleteMethodFromString(const QString& text)
{
    if (text == QLatin1String("Mark")) {
        return Mark;
    }
    if (text == QLatin1String("Immediately")) {
        return Immediately;
    }
    return MoveToTrash;
}

// The texts convert back through DeleteMethodFromString(): "Move To Trash" is not compared there
// but reaches the same method as its fallback.
QString MailSettings::DeleteMethodToString(DeleteMethod method)
{
    switch (method) {
    case Mark:
        return QStringLiteral("Mark");
    case MoveToTrash:
        return QStringLiteral("Move To Trash");
    case Immediately:
        return QStringLiteral("Immediately");
    }
    return QString();
}

// For display only: DeleteMethodFromString() compares with the untranslated texts, so these must
// not be stored.
QString MailSettings::DeleteMethodToTranslatedString(DeleteMethod method)
{
    switch (method) {
    case Mark:
        return tr("Mark for removal");
    case MoveToTrash:
        return tr("Move to Trash");
    case Immediately:
        return tr("Delete completely");
    }
    return QString();
}

// Counts back in calendar months, and Qt shortens the day where needed: one month before 31 March
// is the last day of February.
QDateTime MailSettings::DownloadIntervalToDateTime(DownloadInterval interval)
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (interval) {
    case LastThreeMonths:
        return now.addMonths(-3);
    case LastSixMonths:
        return now.addMonths(-6);
    case LastYear:
        return now.addMonths(-12);
    case AllEmails:
        return QDate(1970, 1, 1).startOfDay(Qt::LocalTime);
    // Leaves the switch to share the final return with numbers outside the enum, such as a stored
    // 9.
    case LastMonth:
        break;
    }
    return now.addMonths(-1);
}

// Splits the text into a number and a one-letter unit: "5m" gives 5 * 60 = 300 and "30s" gives 30.
// A missing unit, a non-numeric rest or any other preference name gives defaultValue.
int MailSettings::secondsFrom(const QString& name, const QString& value, int defaultValue)
{
    const bool markAsRead = name == QLatin1String("MarkAsReadTimeout");
    if (!markAsRead && name != QLatin1String("AutoSavePeriod")) {
        return defaultValue;
    }
    if (markAsRead && value == QLatin1String("-1")) {
        return defaultValue;
    }
    // An unset mark-as-read period means two seconds. This must come before the unit test, where
    // an empty text would end as defaultValue. For "AutoSavePeriod" an empty text does give
    // defaultValue.
    if (markAsRead && value.isEmpty()) {
        return 2;
    }
    const bool minutes = value.endsWith(QLatin1Char('m'));
    if (!minutes && !value.endsWith(QLatin1Char('s'))) {
        return defaultValue;
    }
    bool ok = false;
    const int number = value.left(value.size() - 1).toInt(&ok, 10);
    if (!ok) {
        return defaultValue;
    }
    return minutes ? number * 60 : number;
}

// Only starts the listing. The outcome arrives later through the callbacks, and the downloaded
// signature is compared and replaced in the steps that follow from them.
void MailSettings::loadHTMLSignatureAtributes()
{
    QMutexLocker locker(&m_lock);
    if (!m_agent || m_agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        return;
    }
    m_agent->startTransaction(new Kestrune::Storage::tran_FileList(
        signaturePath(), QString(),
        [this](QSharedPointer<InMsg_FileInfo> info) {
            onOwnThread(this, [this, info]() { processSignatreFileInfo(info); });
        },
        this, [this](Transaction* transaction) { onSignatureFileTransactionFinish(transaction); }));
}

// Success needs no work here because the file's details go through the other callback. A failure
// is logged and leaves the current signature in place.
void MailSettings::onSignatureFileTransactionFinish(Transaction* transaction)
{
    if (!transaction->isSuccess()) {
        qCritical().noquote() << TransactionErrorInfo(transaction).toQString();
    }
}

// Decides from the listed file's time whether the local copy is out of date, and starts a download
// only if the server's file is newer.
void MailSettings::processSignatreFileInfo(QSharedPointer<InMsg_FileInfo> info)
{
    PrefSettingsManager* store = nullptr;
    {
        QMutexLocker locker(&m_lock);
        // Entries with another name and entries that are not plain files are ignored.
        if (!info || info->filename() != signaturePath() || info->type() != QLatin1String("file")) {
            return;
        }
        store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr;
    }
    // The listing's report is handed here from the account's worker. The preference store
    // announces its reads under its own lock, and what it tells asks these settings for their
    // values: its lock is never taken while ours is held, or two threads would wait for each
    // other.
    if (!store) {
        return;
    }
    QDateTime stored = QDateTime::fromString(store->value(kLastModified), kTimeFormat);
    // The parsed text counts as local time at first. This relabels it as UTC without shifting the
    // clock, as it was written in UTC; otherwise the comparison would be off by the local offset.
    stored.setTimeSpec(Qt::UTC);
    const QDateTime server
        = AppUtils::Date::ConvertFromXIMSSDate(info->timeModified(), store->serverTimeZone()).toUTC();
    // A missing or unreadable stored time is invalid and leads to a download, as on first use.
    // Equal times do not, and an invalid server time leaves everything as it is.
    if (server.isValid() && (!stored.isValid() || stored < server)) {
        store->setValue(kLastModified, server.toString(kTimeFormat), false);
        // Runs at once on this object's own thread and is queued from any other. The method is
        // looked up by its name as text, so renaming the slot requires changing this string too.
        QMetaObject::invokeMethod(this, "downloadHTMLSignature", Qt::AutoConnection);
    }
}

// Fetches the signature file into a temporary file and returns right after the start;
// finishDownload() takes over on completion or error.
void MailSettings::downloadHTMLSignature()
{
    QMutexLocker locker(&m_lock);
    const auto info = m_agent ? m_agent->getConnectionInfo() : nullptr;
    // A child: a download still running when the settings go ends with them.
    auto* downloader = new FileDownloadManager(this);
    downloader->setDownloadUrl(XIMSS::Urls::downloadFileUrl(info, signaturePath()));
    downloader->setServerFileName(signaturePath());
    const QString path = AppUtils::FileSystem::getTemporaryFilePath(
        AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("signature"), QStringLiteral(".html")),
        QByteArray());
    downloader->setTargetFilePath(path, 0);
    // However the download ends (also never, when the settings go first), the file reserved for
    // it and the part file it writes go with the downloader: nothing resumes this download.
    downloader->setResumable(false);
    // This connection has no receiver object, so disconnecting the settings from the downloader
    // does not remove it. The lambda holds its own copy of the path and needs nothing from the
    // settings.
    connect(downloader, &QObject::destroyed, [path]() { QFile::remove(path); });
    // The null error text marks success for finishDownload().
    connect(downloader, &HttpFileDownloader::complete, this,
        [this, downloader, path]() { finishDownload(downloader, path, QString()); });
    connect(downloader, &HttpFileDownloader::exceptionReceived, this,
        [this, downloader, path](const QString& text) { finishDownload(downloader, path, text); });
    // A stopped download bypasses finishDownload(): the signature stays as it was and only the
    // downloader is deleted.
    connect(downloader, &HttpFileDownloader::stopped, downloader, &QObject::deleteLater);
    if (!downloader->start()) {
        qCritical().noquote() << "Start download file '" + downloader->serverFileName() + "' failed!";
        // After a failed start, neither completion nor error may reach finishDownload() any more.
        // The deletion below still triggers the removal of the temporary file.
        downloader->disconnect(this);
        downloader->deleteLater();
    }
}

void MailSettings::finishDownload(FileDownloadManager* downloader, const QString& path, const QString& errorText)
{
    QMutexLocker locker(&m_lock);
    // Deferred deletion is needed because this runs inside a signal of the downloader itself.
    downloader->deleteLater();
    // Tests for null, not for empty, so an error reported with an empty but non-null text still
    // counts as a failure.
    if (!errorText.isNull()) {
        qCritical().noquote() << "Download failed! Error text: " + errorText;
    } else {
        // The file must be read before it is removed below. An empty file leaves the member empty,
        // and htmlSignature() then builds its result from the plain signature.
        m_htmlSignature = AppUtils::FileSystem::textFileContent(path);
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        qWarning().noquote() << "Remove temporary file '" + path + "' failed!";
    }
    // Only a successful download reaches the store; after an error both the member and the stored
    // signature keep their previous content.
    if (errorText.isNull()) {
        if (auto* store = m_agent ? m_agent->getPlugin<PrefSettingsManager>() : nullptr) {
            store->setValue(QStringLiteral("HTMLSignatureData"), m_htmlSignature, false);
        }
    }
}

QDebug operator<<(QDebug debug, const MessageTag& tag)
{
    // The leading empty string makes the output start on a new line. The built-in "$label1" prints
    // its colour as "#e53935".
    const QStringList lines { QString(), QStringLiteral("MessageTag"), QStringLiteral("Name:  %1").arg(tag.name()),
        QStringLiteral("Color: %1").arg(tag.color().name()), QStringLiteral("Title: %1").arg(tag.title()) };
    // Restores the caller's quoting and spacing when it goes out of scope, so the changes made on
    // the next line do not affect what is streamed afterwards.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << lines.join(QLatin1Char('\n'));
    return debug;
}

} // namespace Kestrune::Mail
