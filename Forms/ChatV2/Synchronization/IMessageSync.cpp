/*
 * Hands the job to its QObject parent, which deletes it if still alive.
 */
#include "Forms/ChatV2/Synchronization/IMessageSync.h"

IMessageSync::IMessageSync(QObject* parent)
    : QObject(parent)
{
}

IMessageSync::~IMessageSync() = default;
