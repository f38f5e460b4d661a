/*
 * Stores a transfer's state or progress before emitting the matching signal, so a slot that reads
 * it back sees the new value.
 */
#include "Forms/ChatV2/DataClasses/File/IAttachment.h"

IAttachment::IAttachment() = default;

IAttachment::~IAttachment() = default;

void IAttachment::markFailed(FileError::Value error)
{
    setState(State::Fail);
    setError(error);
}

void IAttachment::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

void IAttachment::setProgress(qint64 progress)
{
    m_progress = progress;
    Q_EMIT progressChanged(progress);
}
