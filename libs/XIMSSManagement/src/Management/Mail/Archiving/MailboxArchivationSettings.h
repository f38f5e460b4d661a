#pragma once

#include <QDataStream>
#include <QDebug>
#include <QMetaType>
#include <QString>

/// One automatic-archiving rule of an account: the mail of the server folder from() (and,
/// with subfolders(), of the folders below it) dated interval() days ago or earlier goes to
/// the local folder to(). Stored in the core settings as a variant of the user type
/// "MailboxArchivationSettings" (registerType() must have run before it is written or read).
class MailboxArchivationSettings
{
public:
    MailboxArchivationSettings() = default;
    MailboxArchivationSettings(const QString& from, const QString& to, unsigned int interval, bool subfolders);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    unsigned int interval() const { return m_interval; }
    bool subfolders() const { return m_subfolders; }

    /// Both names empty and no age (the subfolder flag is not looked at).
    bool isNull() const;
    /// Both names set and different, and an age.
    bool isValid() const;

    bool operator==(const MailboxArchivationSettings& other) const;
    bool operator!=(const MailboxArchivationSettings& other) const { return !(*this == other); }

    /// Registers the meta-type and its stream operators; safe to call more than once.
    static void registerType();

private:
    QString m_from;
    QString m_to;
    quint32 m_interval = 0;
    bool m_subfolders = false;

    friend QDataStream& operator<<(QDataStream& stream, const MailboxArchivationSettings& rule);
    friend QDataStream& operator>>(QDataStream& stream, MailboxArchivationSettings& rule);
};

Q_DECLARE_METATYPE(MailboxArchivationSettings)

/// The stored form: the stream is set to the Qt 5.6 format (and left so), then from, to,
/// interval (32-bit) and subfolders (one byte).
QDataStream& operator<<(QDataStream& stream, const MailboxArchivationSettings& rule);
QDataStream& operator>>(QDataStream& stream, MailboxArchivationSettings& rule);
/// "MailboxArchivationSettings { from: INBOX , to: ... , interval: 30 , subfolders: false }".
QDebug operator<<(QDebug debug, const MailboxArchivationSettings& rule);
