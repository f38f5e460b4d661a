#pragma once

#include "Mail/EMail.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QByteArray>
#include <QSharedPointer>

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace Kestrune::Mail {

/// Builds the message that recalls a sent (or scheduled) message: addressed to
/// the same To recipients, with X-Special-Delivery naming the sent Message-ID.
///
/// The recall goes out from the account that sent the message: callers pass the
/// agent whose folder holds it, never simply the current account.
class RecallMail
{
public:
    RecallMail() = delete;

    /// The complete recall message of @p sent from the account of @p sendingAgent;
    /// null without an agent or its connection record.
    static QSharedPointer<EMail> createEmail(
        QSharedPointer<EMail> sent, Kestrune::Environment::XIMSSAgent* sendingAgent);
    /// The recall message without its body; null for a null sender.
    static QSharedPointer<EMail> prepareEmail(QSharedPointer<EMail> sent, QSharedPointer<XIMSSConnectionInfo> account);
    /// "Recall: %1" with the sent message's subject.
    static QString subjectText(QSharedPointer<EMail> sent);
    /// The body text, signed with the account's display name (else its user name), as UTF-8.
    static QByteArray mailText(QSharedPointer<XIMSSConnectionInfo> account);
};

} // namespace Kestrune::Mail
