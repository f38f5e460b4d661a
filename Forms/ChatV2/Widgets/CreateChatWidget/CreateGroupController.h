#pragma once

#include "Forms/UtilityClasses/BasePageController.h"
#include "Types/Contacts/Peer.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class ChatManagerBridge;

/// Group creation in two pages over the conversation area: the members, then name,
/// description and photo. "Done" emits createGroup with everything collected and ends the
/// flow; the chat page sends the request.
class CreateGroupController : public BasePageController
{
    Q_OBJECT

public:
    CreateGroupController(ChatManagerBridge* bridge, QWidget* host, const QList<QString>& userNames, QWidget* parent);

Q_SIGNALS:
    void createGroup(const QString& subject, const QList<QString>& userNames, const QString& photoPath,
        std::optional<QString> description);

private:
    void createContactPicker(const QList<QString>& userNames);
    void createGroupCreator(const QList<Peer>& peers);

    ChatManagerBridge* m_bridge;
    QWidget* m_host;
    QWidget* m_parent;
    bool m_done = false;
};
