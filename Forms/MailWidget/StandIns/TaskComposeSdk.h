#pragma once

// Stand-in of the task-compose extension point until the tasks bridge provides it: a payload and
// one registered factory that receives it.

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>

namespace TaskComposeSdk {

struct Payload
{
    QString subject;
    QString description;
    QVector<Kestrune::Mail::Address> participants;
    QString folderName;
    int uid = -1;
    QVector<Kestrune::Mail::MIME> attachments;
};

/// Registers the factory that opens the task composer; an empty function unregisters.
void Register(std::function<void(const Payload&)> factory);
/// Hands @p payload to the registered factory; nothing when none is registered.
void Compose(const Payload& payload);

} // namespace TaskComposeSdk
