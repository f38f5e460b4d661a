#pragma once

#include <QString>

namespace XimssTest {

class ServerState;

/// Delivers a scheduling message about a task to @p login's @p mailbox, as the server's
/// calendar delivery does: a mail from @p from whose text/calendar part holds the task's
/// iCalendar XML with the scheduling @p method ("REQUEST", "COUNTER", "REPLY", "CANCEL") on its
/// "vCalendar" element. @p vtodoXml is the "vtodo" element. Open views are notified. Returns the
/// new message's UID, or 0 when the mailbox is not there.
int putTaskMail(ServerState& state, const QString& login, const QString& mailbox, const QString& from,
    const QString& method, const QString& vtodoXml);

} // namespace XimssTest
