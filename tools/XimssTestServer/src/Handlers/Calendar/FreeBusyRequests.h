#pragma once

class QTimeZone;

namespace XimssTest {

struct Account;
class HandlerTable;

/// The zone in which the account's wall-clock times are meant: its "TimeZone" preference when
/// it names a zone, else the machine's zone (as "HostOS" does).
QTimeZone serverZone(const Account& account);

/// "freeBusyRead": the busy periods of a user ("userName", a login or mail address) between
/// "timeFrom" and "timeTill", read from the events stored in that user's calendars and
/// answered with one "freeBusyData" element before the response.
void registerFreeBusyRequests(HandlerTable& table);

} // namespace XimssTest
