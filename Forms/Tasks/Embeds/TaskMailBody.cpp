/*
 * Turns the raw bytes of a mail body into a task and passes it on in a QVariantList, which
 * AppendTaskOfBody() writes and FirstTaskOf() reads back.
 */
#include "Forms/Tasks/Embeds/TaskMailBody.h"

#include "Tasks/Parsing/TaskXmlReader.h"

#include <QMetaType>

namespace TasksUi {

QString TextUntilZero(const QByteArray& body)
{
    const int end = body.indexOf('\0');
    return QString::fromUtf8(end < 0 ? body : body.left(end));
}

bool AppendTaskOfBody(const QByteArray& body, QVariantList& data)
{
    const QString text = TextUntilZero(body);
    // A text turned down here is not parsed at all.
    if (!Tasks::MayHoldTask(text)) {
        return false;
    }
    const std::optional<Tasks::Task> task = Tasks::FromFolderMessageXml(text);
    if (!task) {
        return false;
    }
    qRegisterMetaType<Tasks::Task>("Tasks::Task");
    data.append(QVariant::fromValue(*task));
    return true;
}

Tasks::Task FirstTaskOf(const QVariantList& data)
{
    // canConvert() also covers a first entry of another type; the caller then gets a default task
    // and must cope with its empty fields.
    if (data.isEmpty() || !data.first().canConvert<Tasks::Task>()) {
        return {};
    }
    return data.first().value<Tasks::Task>();
}

} // namespace TasksUi
