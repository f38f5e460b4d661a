#pragma once

// Reading tasks from the XML form of an iCalendar VTODO, as a task list's folder message
// or an invitation in a mail body carries it.

#include "Tasks/Parsing/TaskMethod.h"
#include "Tasks/Task.h"

#include <QStringView>

#include <optional>

namespace Tasks {

/// The task in @p xml: every start element at any depth is matched by name
/// (case-sensitively) against the task's fields, the later of two wins for single fields.
/// Nothing, after a warning on the default logger, when the text is not well-formed, holds
/// no "vtodo" element, or a field's value is malformed (a malformed organiser or attachment
/// is only dropped). The result has an empty mailbox and origUid 0; uid is set from a
/// "folderMessage" element. Date-times before 1980 read as unset.
[[nodiscard]] std::optional<Task> FromFolderMessageXml(QStringView xml);

/// Whether @p text can be the XML of a to-do at all: a "vtodo" start tag appears in it. Mail
/// bodies of every kind pass the task recognisers (plain text, events, bodies not loaded yet);
/// those that cannot hold a task are passed over without FromFolderMessageXml()'s warnings.
[[nodiscard]] bool MayHoldTask(QStringView text);

/// The iTIP method of the first "vCalendar" element (name compared ignoring case) that has
/// an attribute named exactly "method"; nothing when there is none or the text is malformed.
[[nodiscard]] std::optional<Method> GetMethodFromVCalendarXml(QStringView xml);

} // namespace Tasks
