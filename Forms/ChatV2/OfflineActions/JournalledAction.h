#pragma once

// The journal row of an offline action: the record that the action is rebuilt from at the next
// start, stored (insert or replace by its "uid") and removed through the chat database of the
// action's bridge with the database's pair of calls for that record (@p Save and @p Remove).
// The record's "uid" is the action's identifier. What an action does with its record besides
// (show it, send it) is its own; an action that keeps more than the row (a send's moved files)
// removes that in its own removeFromDatabase() beside this one.
//
// An action class derives from an alias of this template over its base (IOfflineAction or one
// derived from it):
//
//     using EditJournal = JournalledAction<MessageChangeAction, EditMessageOfflineActionData,
//         &DatabaseService::saveOfflineEditMessage, &DatabaseService::removeOfflineEditMessage>;
//     class EditMessageOfflineAction : public EditJournal { Q_OBJECT ... };

#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/DatabaseService.h"

#include <QFuture>
#include <QObject>

#include <utility>

template <class Base, class Record, QFuture<bool> (DatabaseService::*Save)(const Record&),
    QFuture<bool> (DatabaseService::*Remove)(const Record&)>
class JournalledAction : public Base
{
public:
    const Record& record() const { return m_record; }

    void saveToDatabase() override
    {
        if (ChatManagerBridge* bridge = this->bridge()) {
            (bridge->database().*Save)(m_record);
        }
    }
    void removeFromDatabase() override
    {
        if (ChatManagerBridge* bridge = this->bridge()) {
            (bridge->database().*Remove)(m_record);
        }
    }

protected:
    /// On @p bridge, under the identifier of @p record (which it must have), as a child of
    /// @p parent.
    JournalledAction(ChatManagerBridge* bridge, Record record, QObject* parent)
        : Base(record.uid, parent)
        , m_record(std::move(record))
    {
        this->setBridge(bridge);
    }

    /// A new action made of @p args: shown, and its record stored.
    template <class Action, class... Args>
    static Action* created(Args&&... args)
    {
        Action* action = restored<Action>(std::forward<Args>(args)...);
        action->saveToDatabase();
        return action;
    }
    /// An action rebuilt from its stored record (in @p args): shown, not stored again.
    template <class Action, class... Args>
    static Action* restored(Args&&... args)
    {
        auto* action = new Action(std::forward<Args>(args)...);
        action->applyViewFirst();
        return action;
    }

    Record m_record;
};
