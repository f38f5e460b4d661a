/*
 * Makes the preview string of a task mail: canHandle() parses the task into context.data, and
 * create() reads it back from there and formats it in the default locale and the application's
 * zone.
 */
#include "Forms/Tasks/Embeds/TaskPreviewFactory.h"

#include "Forms/Tasks/Embeds/TaskDay.h"
#include "Forms/Tasks/Embeds/TaskMailBody.h"

#include <QLocale>

namespace TasksUi {

bool TaskPreviewFactory::canHandle(const QByteArray& body, Context& context) const
{
    return AppendTaskOfBody(body, context.data);
}

QString TaskPreviewFactory::create(Context context) const
{
    const Tasks::Task task = FirstTaskOf(context.data);
    if (task.endAt.isValid()) {
        return QLocale().toString(task.endAt.toTimeZone(TaskApplicationZone()), QStringLiteral("d MMMM yyyy, hh:mm"));
    }
    return task.description;
}

} // namespace TasksUi
