#pragma once

// The mail list's preview line of a task mail: the task's deadline, or its description when
// it has none.

#include "EmailTextFactories.h"

namespace TasksUi {

class TaskPreviewFactory : public EmailPreviewFactory::Factory
{
public:
    bool canHandle(const QByteArray& body, Context& context) const override;
    QString create(Context context) const override;
};

} // namespace TasksUi
