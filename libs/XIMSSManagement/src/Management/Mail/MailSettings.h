#pragma once

#include "Mail/MessageTag.h"

#include <QMutex>
#include <QString>
#include <QVector>

namespace Kestrune::Mail {

/// The account's mail settings.
///
/// This form holds what the mail model reads: the special folder names, the
/// inbox's display name and the tags; the mail service's settings replace it.
class MailSettings
{
public:
    MailSettings();

    QString getInboxViewName() const;
    void setInboxViewName(const QString& name);
    QString sentFolder() const;
    QString draftsFolder() const;
    QString trashFolder() const;
    QString junkFolder() const;
    void setSpecialFolders(const QString& sent, const QString& drafts, const QString& trash, const QString& junk);

    QVector<MessageTag> builtInTags() const;
    QVector<MessageTag> userTags() const;
    /// Keeps only the valid tags.
    void setUserTags(const QVector<MessageTag>& tags);
    /// The built-in tag with this name, else the user's, else a null tag.
    MessageTag messageTagBy(const QString& keyword) const;

private:
    mutable QMutex m_lock;
    QString m_inboxViewName;
    QString m_sent;
    QString m_drafts;
    QString m_trash;
    QString m_junk;
    QVector<MessageTag> m_builtIn;
    QVector<MessageTag> m_user;
};

} // namespace Kestrune::Mail
