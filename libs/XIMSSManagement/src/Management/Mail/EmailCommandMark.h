#pragma once

#include "Mail/EMailFlag.h"
#include "Mail/EmailCommand.h"
#include "Mail/MessageTag.h"
#include "Types/Mail/Mailbox.h"

#include <QStringList>
#include <QVector>

/// "mark": sets and clears flags and tags of the message.
///
/// Standard flags travel as words ("Seen", "Unseen", ...) that the server applies; tags to
/// add travel the same way; tags to remove need the server's delete mode and go in a
/// request of their own. The journal text lists the applied words and then the removed
/// tags, each with a leading "-" ("Seen,$label2,-$label1"), so that a replay removes what
/// the user removed. A mark journalled while an earlier one of the same message still
/// waits takes the earlier one's words in, the newer choice winning for each flag or tag,
/// so that marking Seen and then Flagged offline sends both.
class EmailCommandMark : public EmailCommand
{
public:
    EmailCommandMark(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db,
        QSharedPointer<Kestrune::Mail::EMail> email, QObject* parent = nullptr);

    /// Queues the flag's word unless the message has the flag already; Recent is never queued.
    void addFlag(Kestrune::Mail::EMailFlag flag);
    void addFlags(Kestrune::Mail::EMailFlags flags);
    /// Queues the flag's negative word when the message has the flag; Recent and RECALL never.
    void removeFlag(Kestrune::Mail::EMailFlag flag);
    void removeFlags(Kestrune::Mail::EMailFlags flags);
    void addCustomFlag(const Kestrune::Mail::MessageTag& tag);
    void addCustomFlags(const QVector<Kestrune::Mail::MessageTag>& tags);
    void removeCustomFlag(const Kestrune::Mail::MessageTag& tag);
    void removeCustomFlags(const QVector<Kestrune::Mail::MessageTag>& tags);
    /// Replaces everything queued by a journal text (see the class comment).
    void setParams(const QString& text);

    /// The words the server applies and the tags it removes, in the order they were queued.
    QStringList appliedWords() const { return m_words; }
    QStringList removedWords() const { return m_removed; }
    /// True when the last tag change queued was a removal.
    bool removalMode() const { return m_removalMode; }

    /// Whether the rights on @p mailbox allow changing @p flags: Seen needs "s", else
    /// Deleted needs "d", else "w".
    static bool hasEnoughACLRights(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, Kestrune::Mail::EMailFlags flags);

    void exec() override;
    QString command() const override { return QStringLiteral("mark"); }
    QString params() const override;
    void onInternalTransactionFinish(Transaction* transaction);

protected:
    void serverCommand() override;

private:
    /// Queues @p word to be applied: its opposite and a pending removal of it are dropped.
    void queueApplied(const QString& word);
    /// Queues @p word to be removed: a pending application of it is dropped.
    void queueRemoved(const QString& word);
    void startDelete();

    QStringList m_words;
    QStringList m_removed;
    bool m_removalMode = false;
    bool m_deleteAfterApply = false;
};
