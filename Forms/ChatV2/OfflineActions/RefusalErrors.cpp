#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"

namespace OfflineActionErrors {

MessageError::Value messageError(const QString& serverText)
{
    if (serverText == QLatin1String("operation prohibited")) {
        return MessageError::Value::OperationProhibited;
    }
    if (serverText == QLatin1String("file is not found")) {
        return MessageError::Value::FileDoesNotExists;
    }
    if (serverText == QLatin1String("message text is too large")) {
        return MessageError::Value::CharacterLimit;
    }
    return MessageError::Value::UnknownError;
}

bool isTransient(const ChatV2::ResponseException& error)
{
    return dynamic_cast<const ChatV2::TransportException*>(&error) != nullptr;
}

} // namespace OfflineActionErrors
