#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

/// The changes that the crash-consistency harness has the client queue while offline, and
/// that the server must show exactly once at the end: flags on messages of the inbox, moves
/// of them to "Archive", copies of them to "Junk", removals (into "Trash", the server's
/// default), and new messages sent, saved as drafts and saved into "Saved". A new message is known by its subject,
/// which is unique within a plan; a message of the inbox by its Message-ID. Some inbox messages
/// get a chain of two or three changes, one after the other (a copy then a move, a copy then a
/// removal, a flag then a copy then a move, two copies, a move then a flag): the server must
/// show each, in that order (the flag of a moved message on its moved copy).
///
/// A plan travels from the harness to the client as a JSON file.
struct CrashPlan
{
    enum class Kind { Flag, Move, Remove, Send, Draft, Save, Copy };

    struct Change
    {
        Kind kind = Kind::Flag;
        QString messageId; ///< the inbox message changed (Flag, Move, Remove, Copy)
        QString subject; ///< the new message (Send, Draft, Save)
    };

    static inline const QString Inbox = QStringLiteral("INBOX");
    static inline const QString Archive = QStringLiteral("Archive");
    static inline const QString Junk = QStringLiteral("Junk");
    static inline const QString Trash = QStringLiteral("Trash");
    static inline const QString Sent = QStringLiteral("Sent");
    static inline const QString Drafts = QStringLiteral("Drafts");
    static inline const QString Saved = QStringLiteral("Saved");

    QVector<Change> changes;

    /// @p count changes, in an order and a mix drawn from @p seed: each inbox message (taken
    /// in order from @p inbox) gets one change or one chain of changes, its changes queued one
    /// after the other; about a third of the changes make new messages.
    static CrashPlan make(const QStringList& inbox, int count, quint32 seed);
    /// How many changes of the plan before the one at @p index change the same inbox message.
    int earlierOfSameMessage(int index) const;
    static QString kindName(Kind kind);

    bool save(const QString& path) const;
    static std::optional<CrashPlan> load(const QString& path);
};
