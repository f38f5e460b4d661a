#pragma once

// The text the mail reader shows for a task mail (and an inline forward quotes): the task's
// subject, then a table of organiser, start, deadline, attendees and description. Every text
// of the task is escaped: it comes from other people.

#include "EmailTextFactories.h"

#include <QObject>

namespace TasksUi {

class TaskTextFactory : public QObject, public EmailTextFactory::Factory
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool canHandle(const QByteArray& body, Context& context) const override;
    QString create(Context context) const override;
};

} // namespace TasksUi
