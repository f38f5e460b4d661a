#pragma once

#include <QByteArray>
#include <QStringList>

namespace XimssTest {

class ServerState;
struct Account;

/// What the account's rules make of a message delivered to it.
struct RuleOutcome
{
    QString mailbox; ///< where the message goes ("Store in" may change it)
    QStringList flags; ///< with the flags of "Mark" added
    bool discarded = false; ///< "Discard"
};

/// Runs the account's active rules (priority above 0, highest first) over the message:
/// the header conditions ("Subject", "From", "To", "Cc", "Sender", "Reply-To", "Any To or
/// Cc") with "is", "is not", "in", "not in" ("*" matches any text, "in" takes a list
/// separated by commas), "Human Generated" (mail that no program sent; it takes no operator),
/// "Current Date" and "Message Size". A rule
/// whose conditions all hold carries out "Store in", "Mark", "Discard", "Stop Processing",
/// "Remember 'From' in" and "Reply with" (one auto-reply per sender, delivered to senders
/// with an account here and kept among the sent messages); other conditions make a rule
/// fail, other actions are passed over.
RuleOutcome applyMailRules(
    ServerState& state, Account& account, const QByteArray& raw, const QString& mailbox, const QStringList& flags);

} // namespace XimssTest
