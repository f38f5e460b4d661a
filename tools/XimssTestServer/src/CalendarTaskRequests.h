#pragma once

namespace XimssTest {

class HandlerTable;

/// "calendarOpen", "calendarClose", "calendarPublish" and "calendarCancel" on task lists:
/// a calendar opened on a list publishes VTODO objects into it and cancels them.
void registerCalendarTaskRequests(HandlerTable& table);

} // namespace XimssTest
