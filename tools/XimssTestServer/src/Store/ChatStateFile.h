#pragma once

class QDataStream;

namespace XimssTest {

struct Chat;
struct ChatStore;

/// The durable part of the chat service in the state file: the settings, chats with their
/// messages, the files, the users' preferences and the invitation links. Chat sessions,
/// meetings and kept answers are not kept: a restarted server has none.
void writeChatStore(QDataStream& out, const ChatStore& store);
/// Reads what writeChatStore() wrote into @p store's durable part.
void readChatStore(QDataStream& in, ChatStore& store);
/// A copy of @p chat that shares no data with it, for a reader on another thread.
Chat detachedCopy(const Chat& chat);
/// Takes the durable part of @p from into @p into.
void takeDurableChatStore(ChatStore& into, const ChatStore& from);

} // namespace XimssTest
