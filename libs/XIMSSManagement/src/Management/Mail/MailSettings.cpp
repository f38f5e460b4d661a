#include "Mail/MailSettings.h"

#include <QMutexLocker>

namespace Kestrune::Mail {

MailSettings::MailSettings()
    : m_inboxViewName(QStringLiteral("Inbox"))
    , m_sent(QStringLiteral("Sent Items"))
    , m_drafts(QStringLiteral("Drafts"))
    , m_trash(QStringLiteral("Trash"))
    , m_junk(QStringLiteral("Junk"))
{
    m_builtIn = { MessageTag(QStringLiteral("$label1"), QColor(0xe5, 0x39, 0x35), QStringLiteral("Important")),
        MessageTag(QStringLiteral("$label2"), QColor(0xfb, 0x8c, 0x00), QStringLiteral("Work")),
        MessageTag(QStringLiteral("$label3"), QColor(0x43, 0xa0, 0x47), QStringLiteral("Personal")),
        MessageTag(QStringLiteral("$label4"), QColor(0x1e, 0x88, 0xe5), QStringLiteral("To Do")),
        MessageTag(QStringLiteral("$label5"), QColor(0x8e, 0x24, 0xaa), QStringLiteral("Later")) };
}

QString MailSettings::getInboxViewName() const
{
    QMutexLocker locker(&m_lock);
    return m_inboxViewName;
}

void MailSettings::setInboxViewName(const QString& name)
{
    QMutexLocker locker(&m_lock);
    m_inboxViewName = name;
}

QString MailSettings::sentFolder() const
{
    QMutexLocker locker(&m_lock);
    return m_sent;
}

QString MailSettings::draftsFolder() const
{
    QMutexLocker locker(&m_lock);
    return m_drafts;
}

QString MailSettings::trashFolder() const
{
    QMutexLocker locker(&m_lock);
    return m_trash;
}

QString MailSettings::junkFolder() const
{
    QMutexLocker locker(&m_lock);
    return m_junk;
}

void MailSettings::setSpecialFolders(
    const QString& sent, const QString& drafts, const QString& trash, const QString& junk)
{
    QMutexLocker locker(&m_lock);
    m_sent = sent;
    m_drafts = drafts;
    m_trash = trash;
    m_junk = junk;
}

QVector<MessageTag> MailSettings::builtInTags() const
{
    QMutexLocker locker(&m_lock);
    return m_builtIn;
}

QVector<MessageTag> MailSettings::userTags() const
{
    QMutexLocker locker(&m_lock);
    return m_user;
}

void MailSettings::setUserTags(const QVector<MessageTag>& tags)
{
    QMutexLocker locker(&m_lock);
    m_user.clear();
    for (const MessageTag& tag : tags) {
        if (tag.isValid()) {
            m_user.append(tag);
        }
    }
}

MessageTag MailSettings::messageTagBy(const QString& keyword) const
{
    QMutexLocker locker(&m_lock);
    if (keyword.isEmpty()) {
        return MessageTag();
    }
    for (const MessageTag& tag : m_builtIn) {
        if (tag.name() == keyword) {
            return tag;
        }
    }
    for (const MessageTag& tag : m_user) {
        if (tag.name() == keyword) {
            return tag;
        }
    }
    return MessageTag();
}

} // namespace Kestrune::Mail
