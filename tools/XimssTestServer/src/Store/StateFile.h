#pragma once

#include <QString>

namespace XimssTest {

class ServerState;

/// The durable part of the server's state in a file, so that a restarted server knows what
/// it had done: the settings, the accounts with their mail, preferences, files and roster, the
/// messages sent, the next UID validity, the session counter, the chat service's chats (see
/// ChatStateFile.h), the accounts' call logs and the calls under way. Sessions, handlers,
/// scripts, faults and the request log are not kept: a restarted server has ended every
/// session, chat sessions included, and so every call: a call kept under way is logged at the
/// load as the server cut it, ended when the state was last saved.
///
/// Large contents (messages, files, chat files) lie in a blob file beside it, each written
/// once (StateBlobs.h); the state file itself, small, is written whole to a temporary file
/// beside it that then replaces it, so that a server killed while writing leaves the previous
/// state.
namespace StateFile {

/// Writes the durable state of @p state to @p path.
bool save(const ServerState& state, const QString& path, QString* error = nullptr);
/// Replaces the durable state of @p state by the one kept in @p path; on failure @p state is
/// unchanged.
bool load(const QString& path, ServerState& state, QString* error = nullptr);

} // namespace StateFile

} // namespace XimssTest
