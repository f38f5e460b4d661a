#pragma once

// How the server's refusal of a message command reads for the user and for the actions.

#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/DataClasses/File/FileEnums.h"

#include <QException>

namespace OfflineActionErrors {

/// The server's text "operation prohibited", "file is not found" or "message text is too
/// large" as the mark of the message; any other text is UnknownError.
MessageError::Value messageError(const QString& serverText);

/// Whether @p error says only that the command never got an answer (the transport gave up):
/// worth trying again later, unlike a refusal by the server.
bool isTransient(const ChatV2::ResponseException& error);

} // namespace OfflineActionErrors
