/*
 * Checks, compares and stores one archiving rule. registerType() ties the two stream operators to
 * the type's name, which lets Qt save and load a rule held in a QVariant, so both operators have
 * to agree on stream format, field order and field widths.
 */
#include "Mail/Archiving/MailboxArchivationSettings.h"

#include <QDebugStateSaver>

MailboxArchivationSettings::MailboxArchivationSettings(
    const QString& from, const QString& to, unsigned int interval, bool subfolders)
    : m_from(from)
    , m_to(to)
    , m_interval(interval)
    , m_subfolders(subfolders)
{
}

bool MailboxArchivationSettings::isNull() const
{
    return m_from.isEmpty() && m_to.isEmpty() && m_interval == 0;
}

bool MailboxArchivationSettings::isValid() const
{
    // Not the opposite of isNull(): INBOX with an empty target and 30 days is neither null nor
    // valid. The names are compared case-sensitively.
    return !m_from.isEmpty() && !m_to.isEmpty() && m_interval != 0 && m_from != m_to;
}

bool MailboxArchivationSettings::operator==(const MailboxArchivationSettings& other) const
{
    return m_from == other.m_from && m_to == other.m_to && m_interval == other.m_interval
        && m_subfolders == other.m_subfolders;
}

void MailboxArchivationSettings::registerType()
{
    qRegisterMetaType<MailboxArchivationSettings>("MailboxArchivationSettings");
    qRegisterMetaTypeStreamOperators<MailboxArchivationSettings>("MailboxArchivationSettings");
}

QDataStream& operator<<(QDataStream& stream, const MailboxArchivationSettings& rule)
{
    stream.setVersion(QDataStream::Qt_5_6);
    // Rules already saved depend on this order and these types; a change here would misread them.
    stream << rule.m_from << rule.m_to << rule.m_interval << rule.m_subfolders;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, MailboxArchivationSettings& rule)
{
    stream.setVersion(QDataStream::Qt_5_6);
    stream >> rule.m_from >> rule.m_to >> rule.m_interval >> rule.m_subfolders;
    return stream;
}

QDebug operator<<(QDebug debug, const MailboxArchivationSettings& rule)
{
    // noquote() changes the caller's stream, so the saver puts its settings back on return.
    QDebugStateSaver saver(debug);
    debug.noquote() << "MailboxArchivationSettings { from: " << rule.from() << ", to: " << rule.to()
                    << ", interval: " << rule.interval() << ", subfolders: " << (rule.subfolders() ? "true" : "false")
                    << " }";
    return debug;
}
