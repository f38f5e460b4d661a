/*
 * Decides what becomes of a message delivered to an account. The active rules are sorted and
 * copied, their conditions tested against the parsed headers and the raw size, and their actions
 * gathered in an outcome that starts as the caller's mailbox and flags. Two actions reach further:
 * one remembers the sender in the account, the other records a reply and may deliver it to a local
 * account, whose own rules can then run. Conditions read the remembered senders live, so one rule
 * can change how a later one turns out.
 */
#include "Handlers/Rules/MailRules.h"

#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MimeEntity.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/ServerState.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace XimssTest {

namespace {

const QStringList HeaderConditions { QStringLiteral("Subject"), QStringLiteral("From"), QStringLiteral("To"),
    QStringLiteral("Cc"), QStringLiteral("Sender"), QStringLiteral("Reply-To") };

/// "*" matches any text; the comparison ignores case.
bool matches(const QString& value, const QString& pattern)
{
    // Everything is escaped first and only the star turned back, so other special characters stay
    // literal: "a.b*" becomes "a\.b.*".
    const QString expression
        = QRegularExpression::escape(pattern.trimmed()).replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    // Anchored at both ends: "Re" doesn't match "Re: hello", but "Re*" does.
    return QRegularExpression(
        QRegularExpression::anchoredPattern(expression), QRegularExpression::CaseInsensitiveOption)
        .match(value.trimmed())
        .hasMatch();
}

/// The values a header condition compares: the whole header, and each address of it.
QStringList valuesOf(const MimeEntity& headers, const QString& condition)
{
    QStringList names { condition };
    if (condition == QLatin1String("Any To or Cc")) {
        names = QStringList { QStringLiteral("To"), QStringLiteral("Cc") };
    }
    QStringList values;
    for (const QString& name : names) {
        const QString value = headers.decodedHeader(name.toLatin1());
        // A header that yields null adds nothing, so "Any To or Cc" can still match on the other
        // one.
        if (value.isNull()) {
            continue;
        }
        values << value;
        // With the bare addresses added, a pattern can name an address without allowing for the
        // display name around it. A subject is no address list and is compared only whole.
        if (name != QLatin1String("Subject")) {
            for (const MailAddress& address : parseAddressList(value)) {
                values << address.address;
            }
        }
    }
    return values;
}

bool compareText(const QStringList& values, const QString& op, const QString& text, const QStringList& list)
{
    // For "in" and "not in", "a, b" makes two patterns, and matches() trims the blank. For "is"
    // and "is not" a comma is part of the one pattern.
    const QStringList patterns = op == QLatin1String("in") || op == QLatin1String("not in")
        ? text.split(QLatin1Char(','), Qt::SkipEmptyParts)
        : QStringList { text };
    const auto hit = [&](const QString& value) {
        // A text starting with "#" stands for the list passed in, whatever name follows. The value
        // is lowered because the list holds the senders in lower case.
        if (text.startsWith(QLatin1Char('#'))) {
            return list.contains(value.toLower());
        }
        return std::any_of(
            patterns.cbegin(), patterns.cend(), [&](const QString& pattern) { return matches(value, pattern); });
    };
    // One matching value is enough. The negated operators hold only if no value matches, so for a
    // missing header "is" fails and "is not" holds.
    const bool any = std::any_of(values.cbegin(), values.cend(), hit);
    if (op == QLatin1String("is") || op == QLatin1String("in")) {
        return any;
    }
    if (op == QLatin1String("is not") || op == QLatin1String("not in")) {
        return !any;
    }
    return false;
}

bool holds(const XmlElement& condition, const MimeEntity& headers, qint64 size, const Account& account)
{
    const QString kind = condition.attribute(QStringLiteral("opCode"));
    const QString op = condition.attribute(QStringLiteral("operator"));
    const QString text = condition.text();
    if (HeaderConditions.contains(kind) || kind == QLatin1String("Any To or Cc")) {
        return compareText(valuesOf(headers, kind), op, text, account.repliedAddresses);
    }
    if (kind == QLatin1String("Human Generated")) {
        // Missing headers count as human, and so does "Auto-Submitted: no". The replies built by
        // autoReply() carry "auto-replied" and fail here, which keeps two accounts whose rules use
        // this condition from answering each other endlessly.
        const QString autoSubmitted = QString::fromLatin1(headers.header("Auto-Submitted")).trimmed().toLower();
        const QString precedence = QString::fromLatin1(headers.header("Precedence")).trimmed().toLower();
        const bool human = (autoSubmitted.isEmpty() || autoSubmitted == QLatin1String("no"))
            && precedence != QLatin1String("bulk") && precedence != QLatin1String("list")
            && precedence != QLatin1String("junk");
        // The condition takes no operator: whatever the client writes with it, it holds for
        // mail a person wrote.
        return human;
    }
    if (kind == QLatin1String("Current Date")) {
        // The month name is read as English whatever the system's language is. A text that doesn't
        // parse fails the condition under any operator.
        const QDate date = QLocale(QLocale::English).toDate(text.trimmed(), QStringLiteral("dd MMM yyyy"));
        const QDate today = QDate::currentDate();
        if (!date.isValid()) {
            return false;
        }
        // Both bounds include the day itself, so a pair of conditions covers a period from its
        // first day through its last. The size comparisons below are strict: with a limit of 1000,
        // a message of 1000 bytes meets neither.
        if (op == QLatin1String("greater than")) {
            return today >= date;
        }
        if (op == QLatin1String("less than")) {
            return today <= date;
        }
        return op == QLatin1String("is") ? today == date : today != date;
    }
    if (kind == QLatin1String("Message Size")) {
        bool numeric = false;
        // The text must be a plain whole number; "10K" doesn't parse and the condition fails. The
        // size compared is that of the raw message, headers included.
        const qint64 limit = text.trimmed().toLongLong(&numeric);
        if (!numeric) {
            return false;
        }
        if (op == QLatin1String("less than")) {
            return size < limit;
        }
        if (op == QLatin1String("greater than")) {
            return size > limit;
        }
        return op == QLatin1String("is") ? size == limit : size != limit;
    }
    return false;
}

QByteArray autoReply(const Account& account, const QString& to, const QString& subject, const QString& text)
{
    const QString from = account.userName.isEmpty() ? account.login : account.userName;
    // The multi-argument arg() fills all places in one pass, so a "%1" inside the subject or text
    // is not replaced in turn.
    return QStringLiteral("From: %1\r\nTo: %2\r\nSubject: Re: %3\r\nAuto-Submitted: auto-replied\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\n%4\r\n")
        .arg(from, to, subject, text)
        .toUtf8();
}

} // namespace

RuleOutcome applyMailRules(
    ServerState& state, Account& account, const QByteArray& raw, const QString& mailbox, const QStringList& flags)
{
    RuleOutcome outcome { mailbox, flags, false };
    QVector<const XmlElement*> active;
    for (const XmlElement& rule : qAsConst(account.mailRules)) {
        // A missing or unreadable priority converts to 0 and leaves the rule inactive.
        if (rule.attribute(QStringLiteral("priority")).toInt() > 0) {
            active << &rule;
        }
    }
    // Stable, so rules of equal priority keep the account's order: priorities 5, 9, 5 run as 9,
    // the first 5, the second 5.
    std::stable_sort(active.begin(), active.end(), [](const XmlElement* a, const XmlElement* b) {
        return a->attribute(QStringLiteral("priority")).toInt() > b->attribute(QStringLiteral("priority")).toInt();
    });
    const MimeEntity headers = MimeEntity::parseHeaders(raw);
    const QVector<MailAddress> senders = parseAddressList(headers.decodedHeader("From"));
    // Only the first "From" address counts. If there is none, both remembering and replying are
    // skipped.
    const QString sender = senders.isEmpty() ? QString() : senders.first().address.toLower();
    // Copies: a reply delivered to a local sender may run that account's rules meanwhile.
    QVector<XmlElement> rules;
    for (const XmlElement* rule : qAsConst(active)) {
        rules << *rule;
    }
    for (const XmlElement& rule : qAsConst(rules)) {
        // A rule without conditions keeps this true and applies to every message that reaches it.
        bool all = true;
        for (const XmlElement& child : rule.children()) {
            if (child.name() == QLatin1String("condition") && !holds(child, headers, raw.size(), account)) {
                all = false;
                break;
            }
        }
        if (!all) {
            continue;
        }
        // Ends the run after this rule; the rule's remaining actions are still carried out.
        bool stop = false;
        for (const XmlElement& action : rule.children()) {
            if (action.name() != QLatin1String("action")) {
                continue;
            }
            const QString kind = action.attribute(QStringLiteral("opCode"));
            // A mailbox the account doesn't have leaves the target as it was. If several rules
            // store the message, the last one to run decides.
            if (kind == QLatin1String("Store in") && account.mail.find(action.text())) {
                outcome.mailbox = action.text();
            } else if (kind == QLatin1String("Mark")) {
                for (const QString& flag : action.text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    // With "Seen" already set, "Seen, Flagged" adds just "Flagged".
                    if (!outcome.flags.contains(flag.trimmed())) {
                        outcome.flags << flag.trimmed();
                    }
                }
            } else if (kind == QLatin1String("Discard")) {
                // Only marks the outcome: later actions and rules still run, so a discarded
                // message can still be answered.
                outcome.discarded = true;
            } else if (kind == QLatin1String("Stop Processing")) {
                stop = true;
            } else if (kind == QLatin1String("Remember 'From' in") && !sender.isEmpty()
                && !account.repliedAddresses.contains(sender)) {
                account.repliedAddresses << sender;
            } else if (kind == QLatin1String("Reply with") && !sender.isEmpty()) {
                // This branch replies each time it is reached. Answering a sender just once takes
                // a "From" condition "not in" a "#" list, which fails after "Remember 'From' in"
                // has stored the address.
                const QByteArray reply = autoReply(account, sender, headers.decodedHeader("Subject"), action.text());
                // Recorded for every reply, whether or not the sender has an account here.
                state.sentMessages.append(SentMessage { account.login, { sender }, reply });
                if (Account* local = accountForAddress(state, sender)) {
                    // A reply to the account itself is recorded but not delivered, so it can't set
                    // off the same rules again.
                    if (local != &account) {
                        deliverMessage(state, *local, reply, {}, QStringLiteral("INBOX"));
                    }
                }
            }
        }
        if (stop) {
            break;
        }
    }
    return outcome;
}

} // namespace XimssTest
