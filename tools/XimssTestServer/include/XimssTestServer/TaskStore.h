#pragma once

#include <QDateTime>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace XimssTest {

class ServerState;
struct Mailbox;

/// The message text that holds one task in a task list (a mailbox of class "IPF.Task"):
/// a text/calendar part whose body is the task's iCalendar XML ("<iCalendar>..."); with
/// @p attachments (each a part's headers and body) a multipart/mixed message whose first part
/// is that text/calendar part and the others the attachments.
QByteArray taskMessageText(const QString& icalendarXml, const QList<QByteArray>& attachments = {});
/// The attachment parts (headers and body) of a stored task message.
QList<QByteArray> taskAttachments(const QByteArray& raw);

/// Stores a task in @p login's list @p mailbox: a new object when @p origUid is 0, else a new
/// version (new UID) of the object with that origUID, which it replaces. Open views of the
/// list are notified. @p attachments are the new version's files; unset keeps those of the
/// version it replaces. Returns the new UID, or 0 when the list or the object is not there.
int putTask(ServerState& state, const QString& login, const QString& mailbox, const QString& icalendarXml,
    int origUid = 0, const std::optional<QList<QByteArray>>& attachments = std::nullopt);
/// Makes @p login's task list @p mailbox new and empty (a mailbox of class "IPF.Task"),
/// replacing any mailbox of that name.
void resetTaskList(ServerState& state, const QString& login, const QString& mailbox);

/// Removes the object with that origUID; false when there is none.
bool removeTask(ServerState& state, const QString& login, const QString& mailbox, int origUid);

/// Fills @p mailbox with @p count generated tasks (subjects, deadlines, priorities,
/// attendees and progress vary), the same for the same seed. The first is made at @p from (by
/// default 1 January 2024, 09:00 UTC), the next ones an hour apart; deadlines fall 1 to 60 days
/// after each task's making.
void generateTasks(
    Mailbox& mailbox, int count, quint32 seed, const QString& domain, const QDateTime& from = QDateTime());

} // namespace XimssTest
