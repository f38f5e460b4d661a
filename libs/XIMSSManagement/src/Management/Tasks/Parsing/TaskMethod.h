#pragma once

// The iTIP method of a calendar object, as far as the task forms need it.

#include <QString>
#include <QStringView>

namespace Tasks {

/// The iTIP methods a vCalendar carries, in their wire order.
enum class Method : int { Publish = 0, Request = 1, Reply = 2, Cancel = 3, Counter = 4 };

/// The upper-case wire name ("PUBLISH", ...).
QString methodToString(Method method);
/// Compares the five names ignoring case; any other text is Publish.
Method methodFromString(QStringView text);

} // namespace Tasks
