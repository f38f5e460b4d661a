#pragma once

// Edits the text, text objects and attachments of one message the server has. Shown at once;
// ends when the server accepts the edit (the server's own event confirms the view). A refusal
// ends it for good: the record goes, the message shows its previous content with the error;
// a failure of the transport is tried again after a growing pause.

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/OfflinePayloads.h"
#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"

#include <QPointer>

#include <memory>

class EditMessageUpdater;
class MessageItemModel;

class EditMessageOfflineAction : public IOfflineAction
{
    Q_OBJECT

public:
    EditMessageOfflineAction(
        ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent);
    EditMessageOfflineAction(ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent);
    ~EditMessageOfflineAction() override;

    static EditMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const ChatManagerBridge::EditMessagePayload& payload, QObject* parent);
    static EditMessageOfflineAction* Create(
        ChatManagerBridge* bridge, const EditMessageOfflineActionData& record, QObject* parent);

    void exec() override;
    /// Does nothing.
    void cancel() override;
    void applyViewFirst() override;
    void saveToDatabase() override;
    void removeFromDatabase() override;

    const EditMessageOfflineActionData& record() const { return m_record; }
    /// Refused for good: exec() sends nothing more.
    bool isRefused() const { return m_refused; }

private:
    void onAccepted();
    void onRefused(const ChatV2::ResponseException& error);
    /// Whether the change is shown; drops the updater when its chat went.
    bool isShown();

    std::unique_ptr<EditMessageUpdater> m_updater;
    EditMessageOfflineActionData m_record;
    /// The message model the updater works on; null once its chat is gone.
    QPointer<MessageItemModel> m_model;
    /// Accepted or refused: nothing more is sent.
    bool m_ended = false;
    bool m_refused = false;
};
