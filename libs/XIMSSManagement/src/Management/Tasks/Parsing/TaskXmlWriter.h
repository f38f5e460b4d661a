#pragma once

// Writing a task as the XML form of an iCalendar VTODO, for the calendar requests.

#include "Mail/MIME.h"
#include "Tasks/Parsing/TaskMethod.h"
#include "Tasks/Task.h"

#include <QXmlStreamWriter>

#include <optional>

namespace Tasks {

/// Writes "iCalendar" > "vCalendar" (method, version "2.0") > "vtodo" with the task's
/// fields, then the attachment parts (WriteFiles). Invalid date-times, an empty uid and
/// description and absent optional fields are left out; the sequence is written one
/// higher than held; lastModified is never written.
void WriteTaskToXml(QXmlStreamWriter& writer, const Task& task, Method method,
    const std::optional<Kestrune::Mail::MimeCollection>& files);

/// The attachment parts after the "iCalendar" element: nothing without a collection, one
/// empty "noMIME" for an empty one, else every part in order.
void WriteFiles(QXmlStreamWriter& writer, const std::optional<Kestrune::Mail::MimeCollection>& files);

} // namespace Tasks
