#pragma once

// How the server's refusal of a message command reads for the user and for the actions.

#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"

#include <QException>

namespace OfflineActionErrors {

/// The server's text "operation prohibited", "file is not found" or "message text is too
/// large" as the mark of the message; any other text is UnknownError.
MessageError::Value messageError(const QString& serverText);

/// How a command's future failed.
enum class Failure {
    /// Cancelled or an unknown failure: not handled (the action waits for its next exec()).
    Other,
    /// The command never got an answer (the transport gave up): worth trying again later.
    Transient,
    /// The server refused the command.
    Refusal,
};
Failure failureOf(const QException* error);
/// The server's refusal carried by @p error; null for anything else.
const ChatV2::ResponseException* refusalOf(const QException* error);

} // namespace OfflineActionErrors
