#pragma once

// What the chat widgets need of the process's conference window: whether a conference runs,
// in which chat, and the way to start or join one. The window registers itself here while it
// lives; the chat list and the conversation pane, which sit below the window's library, reach
// it only through this interface.

#include <QtCore/QString>

class ChatItem;

class ConferenceAccess
{
public:
    virtual ~ConferenceAccess();

    /// The registered window of the process, or null.
    static ConferenceAccess* instance();

    virtual bool hasActiveConference() const = 0;
    /// The chat of the running conference; empty when none runs.
    virtual QString chatName() const = 0;
    /// Shows the device selector for a new conference in @p chat (nothing is sent before the
    /// user confirms it).
    virtual void createConference(ChatItem* chat) = 0;
    /// Shows the device selector for joining the conference that runs in @p chat.
    virtual void joinToConference(ChatItem* chat) = 0;

protected:
    /// Makes this the registered window (the last one registered wins).
    void registerAccess();
    /// Forgets this window when it is the registered one.
    void unregisterAccess();
};
