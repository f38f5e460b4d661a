#pragma once

// What the edit and the delete actions share: a change to messages the server already has,
// shown through one updater on the message model of one chat, sent as one request that the
// server applies once however often it is asked, and ended when the server accepts it. A
// refusal ends it for good: its record goes, its view change is taken back and the messages it
// named carry the error; a failure of the transport is tried again after a growing pause.

#include "Forms/ChatV2/OfflineActions/IOfflineAction.h"

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class IModelUpdater;
class MessageItemModel;

class MessageChangeAction : public IOfflineAction
{
    Q_OBJECT

public:
    ~MessageChangeAction() override;

    /// Does nothing: a change cannot be withdrawn once made.
    void cancel() override;
    /// Refused for good: exec() sends nothing more.
    bool isRefused() const { return m_refused; }
    bool isOver() const override { return m_ended; }

protected:
    using IOfflineAction::IOfflineAction;

    /// Shows the change in @p chatName through the updater that @p makeUpdater builds over the
    /// chat's message model, then refreshes the chat's row; nothing when it is shown already,
    /// when the action has ended, or when the chat is not listed.
    void show(
        const QString& chatName, const std::function<std::unique_ptr<IModelUpdater>(MessageItemModel&)>& makeUpdater);
    /// Sends the request that @p request makes (shown first when it can be now), unless the
    /// action has ended or a request is on its way. @p messageIds are marked on a refusal.
    void send(const QString& chatName, const QList<qint64>& messageIds, const std::function<QFuture<void>()>& request);
    /// Whether the change is shown; drops the updater when its chat went.
    bool isShown();
    /// Accepted (or already done): the record goes, the future ends. The view stays: the
    /// server's own events confirm it.
    void accepted();
    /// The request sent last was accepted (or found done already); by default the whole change
    /// is, and accepted() ends the action.
    virtual void requestAccepted();
    /// Whether the action, given @p refusal, asks again in smaller steps instead of ending
    /// refused; it then sends its next request itself.
    virtual bool askAgainInSteps(const ChatV2::ResponseException& refusal);
    /// Refused for good.
    void refused(const QString& chatName, const QList<qint64>& messageIds, const ChatV2::ResponseException& error);
    bool hasEnded() const { return m_ended; }
    /// Whether @p refusal says that the change is in place already; then it counts as accepted.
    virtual bool isAlreadyDone(const ChatV2::ResponseException& refusal) const;

private:
    std::unique_ptr<IModelUpdater> m_updater;
    /// The message model the updater works on; null once its chat is gone.
    QPointer<MessageItemModel> m_model;
    bool m_ended = false;
    bool m_refused = false;
};
