#pragma once

// A task (or an iCalendar text already written) as the object a calendar request embeds.

#include "Mail/MIME.h"
#include "Tasks/Parsing/TaskMethod.h"
#include "Tasks/Task.h"
#include "Transactions/XimssSerializableObject.h"

#include <optional>

namespace Tasks {

/// Writes the task's VTODO (WriteTaskToXml) and its attachment parts into a request.
/// Everything is copied in, so the object outlives the task and may be written on
/// another thread than the one that built it.
class TaskSerializable : public XimssSerializableObject
{
public:
    /// Method PUBLISH, no attachment collection.
    explicit TaskSerializable(const Task& task);
    TaskSerializable(const Task& task, Method method);
    TaskSerializable(const Task& task, const std::optional<Kestrune::Mail::MimeCollection>& files);
    TaskSerializable(const Task& task, Method method, const std::optional<Kestrune::Mail::MimeCollection>& files);
    /// Wraps an iCalendar text already written; its line feeds are dropped.
    TaskSerializable(QString xml, std::optional<Kestrune::Mail::MimeCollection> files);
};

} // namespace Tasks
