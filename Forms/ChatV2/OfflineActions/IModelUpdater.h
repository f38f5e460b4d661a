#pragma once

// The optimistic view changes of the user's message operations: each updater knows how to show
// one change in the in-memory models and how to take it back. They never touch the database or
// the server. Created, applied, reverted and destroyed on the GUI thread; destroying one leaves
// the models as they are.

class ChatItemModel;
class MessageItemModel;

class IModelUpdater
{
public:
    virtual ~IModelUpdater() = default;
    /// Shows the change.
    virtual void apply() = 0;
    /// Takes the change back. Never removes or rewrites a row the updater did not make or save.
    virtual void revert() = 0;

protected:
    IModelUpdater() = default;
    IModelUpdater(const IModelUpdater&) = delete;
    IModelUpdater& operator=(const IModelUpdater&) = delete;
};

/// An updater of the message model of one chat; the model is not owned and outlives it.
class IMessageModelUpdater : public IModelUpdater
{
protected:
    explicit IMessageModelUpdater(MessageItemModel& model)
        : m_model(model)
    {
    }
    MessageItemModel& m_model;
};

/// An updater of the account's chat list model; the model is not owned and outlives it.
class IChatModelUpdater : public IModelUpdater
{
protected:
    explicit IChatModelUpdater(ChatItemModel& model)
        : m_model(model)
    {
    }
    ChatItemModel& m_model;
};
