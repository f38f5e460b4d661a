#pragma once

namespace XimssTest {

class HandlerTable;

/// "freeBusyRead": the busy periods of a user ("userName", a login or mail address) between
/// "timeFrom" and "timeTill", read from the events stored in that user's calendars and
/// answered with one "freeBusyData" element before the response.
void registerFreeBusyRequests(HandlerTable& table);

} // namespace XimssTest
