/*
 * Sorts a failed command by the runtime type of its exception and turns a refusal's text into the
 * mark for the message.
 */
#include "Forms/ChatV2/OfflineActions/RefusalErrors.h"

namespace OfflineActionErrors {

MessageError::Value messageError(const QString& serverText)
{
    // The whole text must match, case included: "File is not found" would end as UnknownError.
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

Failure failureOf(const QException* error)
{
    // A null error fails both casts and so ends as Other.
    if (dynamic_cast<const ChatV2::TransportException*>(error)) {
        return Failure::Transient;
    }
    if (dynamic_cast<const ChatV2::ResponseException*>(error)) {
        return Failure::Refusal;
    }
    return Failure::Other;
}

const ChatV2::ResponseException* refusalOf(const QException* error)
{
    if (failureOf(error) != Failure::Refusal) {
        return nullptr;
    }
    // The static_cast relies on failureOf() having just proved the type, which also rules out
    // null.
    return static_cast<const ChatV2::ResponseException*>(error);
}

} // namespace OfflineActionErrors
