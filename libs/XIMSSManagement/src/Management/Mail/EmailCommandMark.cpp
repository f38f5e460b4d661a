/*
 * Collects flag and tag changes for one message in two word lists, one to apply and one to remove,
 * and sends them as at most two requests. The add and remove methods and the journal reader all
 * feed queueApplied() and queueRemoved(), which keep a word from standing in both lists. exec()
 * merges in what earlier journalled marks still hold, serverCommand() sends the applied words, and
 * the finish handler follows up with the removals. Changes must be queued before exec(), because
 * the journal text and the requests are built from these lists.
 */
#include "Mail/EmailCommandMark.h"

#include "Agent/XIMSSAgent.h"
#include "Database/OfflineChangesDbProvider.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Mail/MailTransactions.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>

using namespace Kestrune::Mail;

namespace {

/// The word that undoes @p word ("Seen" and "Unseen"); empty for a tag.
QString oppositeWord(const QString& word)
{
    // Both directions are looked up, so "Seen" gives "Unseen" and "Unseen" gives "Seen". A flag
    // without a negative word is passed over and ends in the empty result, just as a tag does.
    for (const EMailFlag flag : allFlags()) {
        const QString positive = flagToString(flag);
        const QString negative = flagToNegativeString(flag);
        if (negative.isEmpty()) {
            continue;
        }
        if (word == positive) {
            return negative;
        }
        if (word == negative) {
            return positive;
        }
    }
    return QString();
}

/// Access-right letters of a folder that is not shared.

} // namespace

EmailCommandMark::EmailCommandMark(
    Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QSharedPointer<EMail> email, QObject* parent)
    : EmailCommand(agent, db, std::move(email), parent)
{
}

void EmailCommandMark::queueApplied(const QString& word)
{
    // Must run before the word is added: with "Seen" queued, queuing "Unseen" leaves "Unseen"
    // alone, so one request never asks for both states. A word queued twice keeps its first
    // position.
    const QString opposite = oppositeWord(word);
    if (!opposite.isEmpty()) {
        m_words.removeAll(opposite);
    }
    m_removed.removeAll(word);
    if (!m_words.contains(word)) {
        m_words.append(word);
    }
}

void EmailCommandMark::queueRemoved(const QString& word)
{
    // No opposite is looked up here, because this list holds tags, which have none. Clearing a
    // standard flag goes through queueApplied() with its negative word instead.
    m_words.removeAll(word);
    if (!m_removed.contains(word)) {
        m_removed.append(word);
    }
}

void EmailCommandMark::addFlag(EMailFlag flag)
{
    if (flag == EMailFlag::Recent || flag == EMailFlag::Empty) {
        return;
    }
    if (!email()->getFlags().testFlag(flag)) {
        queueApplied(flagToString(flag));
    }
}

void EmailCommandMark::addFlags(EMailFlags flags)
{
    // The combined value is taken apart flag by flag, so addFlag() can leave out those the message
    // has already. The words are queued in the order of allFlags().
    for (const EMailFlag flag : allFlags()) {
        if (flags.testFlag(flag)) {
            addFlag(flag);
        }
    }
}

void EmailCommandMark::removeFlag(EMailFlag flag)
{
    if (flag == EMailFlag::Recent || flag == EMailFlag::Empty) {
        return;
    }
    // RECALL has no negative word: clearing it is not something the server offers.
    const QString negative = flagToNegativeString(flag);
    if (!negative.isEmpty() && email()->getFlags().testFlag(flag)) {
        queueApplied(negative);
    }
}

void EmailCommandMark::removeFlags(EMailFlags flags)
{
    for (const EMailFlag flag : allFlags()) {
        if (flags.testFlag(flag)) {
            removeFlag(flag);
        }
    }
}

void EmailCommandMark::addCustomFlag(const MessageTag& tag)
{
    LIB_ASSERT(tag.isValid(), "Current message tag is not valid!");
    if (!tag.isValid()) {
        return;
    }
    m_removalMode = false;
    queueApplied(tag.name());
}

void EmailCommandMark::addCustomFlags(const QVector<MessageTag>& tags)
{
    // An empty list returns before the mode is touched, so removalMode() still tells of the last
    // change that named a tag.
    if (tags.isEmpty()) {
        return;
    }
    m_removalMode = false;
    for (const MessageTag& tag : tags) {
        if (tag.isValid()) {
            queueApplied(tag.name());
        }
    }
}

void EmailCommandMark::removeCustomFlag(const MessageTag& tag)
{
    LIB_ASSERT(tag.isValid(), "Current message tag is not valid!");
    if (!tag.isValid()) {
        return;
    }
    m_removalMode = true;
    queueRemoved(tag.name());
}

void EmailCommandMark::removeCustomFlags(const QVector<MessageTag>& tags)
{
    if (tags.isEmpty()) {
        return;
    }
    m_removalMode = true;
    for (const MessageTag& tag : tags) {
        if (tag.isValid()) {
            queueRemoved(tag.name());
        }
    }
}

void EmailCommandMark::setParams(const QString& text)
{
    m_words.clear();
    m_removed.clear();
    m_removalMode = false;
    // Inverse of params(): "Seen,$label2,-$label1" gives the applied words Seen and $label2, the
    // removed tag $label1 and removal mode on. Empty parts and a lone "-" are dropped. The round
    // trip relies on words that contain no comma and do not begin with "-".
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('-'))) {
            if (part.size() > 1) {
                m_removalMode = true;
                queueRemoved(part.mid(1));
            }
        } else {
            queueApplied(part);
        }
    }
}

QString EmailCommandMark::params() const
{
    // Works on a copy, so building the journal text leaves the queued words unchanged and can be
    // repeated.
    QStringList parts = m_words;
    for (const QString& word : m_removed) {
        parts.append(QLatin1Char('-') + word);
    }
    return parts.join(QLatin1Char(','));
}

bool EmailCommandMark::hasEnoughACLRights(QSharedPointer<Mailbox> mailbox, EMailFlags flags)
{
    if (!mailbox) {
        LibAssertion::warnInputArgument("mailbox", "' is null!");
        return false;
    }
    using Kestrune::Environment::ACLType;
    // An own folder grants every right; a shared one only what its owner gave.
    const auto rights = mailbox->sharedRights();
    // The first match decides, so the order of the tests matters: a value holding Seen and Flagged
    // is judged by the Seen right, and the Write right is reached only when neither Seen nor
    // Deleted is set.
    if (flags.testFlag(EMailFlag::Seen)) {
        return rights.testFlag(ACLType::Seen);
    }
    if (flags.testFlag(EMailFlag::Deleted)) {
        return rights.testFlag(ACLType::Delete);
    }
    return rights.testFlag(ACLType::Write);
}

void EmailCommandMark::exec()
{
    // Merging is left out when the command already has a journal entry, when there is no provider,
    // or when the message has no positive id to look rows up by.
    if (offlineChange().isNull() && offlineProvider() && iid() > 0) {
        // An earlier mark of this message that has not reached the server is replaced by
        // this one's journal row: take its words in first, so that they are not lost.
        const auto earlier = offlineProvider()->selectUnique(iid(), command());
        if (!earlier.isEmpty()) {
            // The lists are copied and emptied so that the journalled words can be queued first
            // and this command's words last, since the later call wins. With "Seen,$label1" in the
            // journal and Unseen plus a removal of $label1 queued here, the result is
            // "Unseen,-$label1".
            const QStringList newer = m_words;
            const QStringList newerRemoved = m_removed;
            const bool mode = m_removalMode;
            m_words.clear();
            m_removed.clear();
            for (const auto& row : earlier) {
                // Rows in journal order: a later row's choice wins over an earlier one's.
                for (const QString& part : row->param().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    if (part.startsWith(QLatin1Char('-'))) {
                        if (part.size() > 1) {
                            queueRemoved(part.mid(1));
                        }
                    } else {
                        queueApplied(part);
                    }
                }
            }
            for (const QString& word : newer) {
                queueApplied(word);
            }
            for (const QString& word : newerRemoved) {
                queueRemoved(word);
            }
            m_removalMode = mode;
        }
    }
    // Has to follow the merge, because the journal row that replaces the earlier ones takes its
    // text from params().
    EmailCommand::exec();
}

void EmailCommandMark::serverCommand()
{
    // With nothing to change no request is sent, and the command reports success itself, since no
    // transaction will finish and do so.
    if (m_words.isEmpty() && m_removed.isEmpty()) {
        const auto info = agent() ? agent()->getConnectionInfo() : nullptr;
        KLOG_INFO(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info ? info->getUserName() : QString()),
            "Internal variable '{}': empty!", QStringLiteral("_flags"));
        Q_EMIT succeeded();
        return;
    }
    if (m_words.isEmpty()) {
        startDelete();
        return;
    }
    // The server takes additions and removals in separate requests. This remembers that a removal
    // is due once the first request has succeeded.
    m_deleteAfterApply = !m_removed.isEmpty();
    start(new tran_MessageMark(viewName(), m_words.join(QLatin1Char(',')), tran_MessageMark::Apply, email()->uid(),
        this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandMark::startDelete()
{
    // Cleared before the request starts; otherwise the success of the removal would start the same
    // removal again.
    m_deleteAfterApply = false;
    start(new tran_MessageMark(viewName(), m_removed.join(QLatin1Char(',')), tran_MessageMark::Delete, email()->uid(),
        this, [this](Transaction* t) { onInternalTransactionFinish(t); }));
}

void EmailCommandMark::onInternalTransactionFinish(Transaction* transaction)
{
    const bool ok = dynamic_cast<tran_MessageMark*>(transaction) != nullptr;
    LIB_ASSERT(ok, "Unexpected transaction type!");
    if (!ok) {
        return;
    }
    // Only a successful first request leads on to the removal. If it fails, the removal is not
    // sent and the failure becomes the result, so the two requests together report one result.
    if (transaction->isSuccess() && m_deleteAfterApply) {
        startDelete();
        return;
    }
    emitResult(transaction);
}
