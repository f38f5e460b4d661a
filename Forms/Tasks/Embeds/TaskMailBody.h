#pragma once

// Reading the task that a task mail carries, for the mail list's preview and the reader's text.

#include "Tasks/Task.h"

#include <QByteArray>
#include <QVariantList>

namespace TasksUi {

/// The text of @p body up to its first zero byte, decoded as UTF-8.
QString TextUntilZero(const QByteArray& body);

/// Appends the task that @p body holds (the XML form of an iCalendar object with a to-do) to
/// @p data and answers true; answers false and leaves @p data as it was otherwise.
bool AppendTaskOfBody(const QByteArray& body, QVariantList& data);

/// The task AppendTaskOfBody() put first into @p data; an empty task when there is none.
Tasks::Task FirstTaskOf(const QVariantList& data);

} // namespace TasksUi
