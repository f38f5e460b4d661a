#pragma once

// What each offline task action needs for its server work, as plain values: the views fill
// one, the action keeps it, stores it in its table and removes it when the work is done; at
// start-up the stored payloads are read back and the actions made again.
//
// `uuid` is the action's identity and its row key: a random UUID without braces. A
// `mailbox` is a task list's folder name, a `uid` a task's message UID inside its list.

#include "Forms/Tasks/OfflineActions/ActionFiles.h"
#include "Tasks/Task.h"
#include "Types/Calendar/Attendee.h"
#include "Types/Mail/Address.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>
#include <variant>

namespace TasksUi {

/// An accepted task already stored in a task list.
struct AcceptExistingObjectData
{
    QString mailbox;
    quint32 uid = 0;
    /// Percent complete to set, 0 to 100.
    int completion = 0;
    /// The task's iCalendar UID; empty in rows stored before it was kept.
    QString taskUid;
};

/// An attendee answers a task assigned to them, or changes their own status on it.
struct AcceptActionPayload
{
    using ExistingObjectData = AcceptExistingObjectData;

    QString uuid;
    /// The list that receives an invited task, or the list that holds a stored one.
    QString mailbox;
    /// ACCEPTED or TENTATIVE for an invitation; COMPLETED or NEEDS-ACTION for done and reopened.
    Kestrune::Calendars::Partstat partstat = Kestrune::Calendars::NeedsAction;
    bool sendReply = true;
    std::optional<QString> replyComment;
    /// The task as received in an invitation (its XML text), or a stored one.
    std::variant<QString, ExistingObjectData> object;
    /// Parts of the invitation mail to copy into the task as its attachments.
    std::optional<QList<CopyFile>> files;
};

/// The organiser cancels a task.
struct CancelActionPayload
{
    QString uuid;
    QString mailbox;
    quint32 uid = 0;
    /// Whether the attendees get cancellation notices; absent means yes.
    std::optional<bool> sendRequests;
    /// The iCalendar UID and the sequence of the version the user removed; empty and absent
    /// in rows stored before they were kept.
    QString taskUid = QString();
    std::optional<quint32> sequence = std::nullopt;
};

/// A decline of a request that arrived by mail.
struct DeclineIncomingRequestData
{
    /// The sender's address and display name.
    QString userName;
    QString realName;
    QString subject;
    /// The iCalendar UID of the requested task.
    QString itemUid;
    bool isCounterDecline = false;
};

/// A decline of a task already stored in a task list.
struct DeclineExistingObjectData
{
    QString mailbox;
    quint32 uid = 0;
};

/// An attendee declines a task, or the organiser declines an attendee's counter-proposal.
struct DeclineActionPayload
{
    using IncomingRequestData = DeclineIncomingRequestData;
    using ExistingObjectData = DeclineExistingObjectData;

    QString uuid;
    std::variant<IncomingRequestData, ExistingObjectData> object;
    std::optional<QString> comment;
    std::optional<bool> sendReply;
};

/// A task moves to another task list.
struct MoveActionPayload
{
    QString uuid;
    QString sourceMailbox;
    QString targetMailbox;
    /// The task's message UID in the source list.
    quint32 uid = 0;
    /// The iCalendar UID of the task moved; empty when the move was made before it was kept.
    /// The task keeps it when a change of it is stored under a new message UID.
    QString taskUid = QString();
};

/// The organiser creates a task or changes one.
struct PublishActionPayload
{
    /// The assignee's answer in the task an edit starts from, with the assignee and deadline it
    /// was given for. Participation is about who does the task and by when: an edit that
    /// leaves both as they were keeps the answer instead of asking again.
    struct Participation
    {
        QString assignee;
        Kestrune::Calendars::Partstat partstat = Kestrune::Calendars::NeedsAction;
        QDateTime deadline;
    };

    QString uuid;
    QString mailbox;
    QString subject;
    QString description;
    std::optional<Tasks::Priority> priority;
    /// Stored in UTC.
    std::optional<QDateTime> deadline;
    Kestrune::Mail::Address organizer { QLatin1String(""), QLatin1String("") };
    std::optional<Kestrune::Mail::Address> assignee;
    std::optional<QList<LocalFile>> localFiles;
    std::optional<QList<CloudFile>> cloudFiles;
    std::optional<QList<CopyFile>> copyFiles;
    /// Both present only when an existing task is edited.
    std::optional<QString> itemUid;
    std::optional<quint32> sequence;
    std::optional<quint8> completion;
    /// Set by ConstructForEdit() when the task has an assignee.
    std::optional<Participation> participation;

    bool isEdit() const { return itemUid && sequence; }
    /// The assignee's status the published task keeps: the edited task's, when the payload
    /// still names its assignee (same address) and its deadline (same instant); none otherwise.
    std::optional<Kestrune::Calendars::Partstat> keptPartstat() const;

    /// The payload of an edit of @p task with every field the edit keeps: subject,
    /// description, priority, deadline (set, also when the task has none: then invalid),
    /// organiser, assignee (the first participant; set but empty without one), iCalendar UID,
    /// sequence and completion (0 when the task has none), the assignee's participation, and a
    /// new uuid. The mailbox is left
    /// empty and the file lists unset, so the task keeps its files; callers fill in what they
    /// change. A task without a sequence gets 0: the payload stays an edit of that task
    /// instead of publishing a copy under a new UID.
    static PublishActionPayload ConstructForEdit(const Tasks::Task& task);
};

} // namespace TasksUi

Q_DECLARE_METATYPE(TasksUi::AcceptActionPayload)
Q_DECLARE_METATYPE(TasksUi::CancelActionPayload)
Q_DECLARE_METATYPE(TasksUi::DeclineActionPayload)
Q_DECLARE_METATYPE(TasksUi::MoveActionPayload)
Q_DECLARE_METATYPE(TasksUi::PublishActionPayload)
