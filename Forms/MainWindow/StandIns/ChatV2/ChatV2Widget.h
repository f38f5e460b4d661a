#pragma once

// Stand-in of the Chats page until the chat module (second generation) provides it: the module's name, undockable.

#include "ModulePageStandIn.h"

#include "Types/Contacts/Peer.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtGui/QPixmap>

#include <functional>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class ChatV2Widget : public ModulePageStandIn
{
    Q_OBJECT

public:
    explicit ChatV2Widget(QWidget* parent = nullptr)
        : ModulePageStandIn(tr("Chats"), MainSidebar::WidgetType::None, parent)
    {
        setObjectName(QStringLiteral("ChatV2Widget"));
    }

    /// Opens the direct chat with @p address; the stand-in only remembers it.
    void startChat(const QString& address) { m_lastChat = address; }
    void startGroup(const QList<QPair<QString, QString>>& peers) { m_lastGroup = peers; }
    QString lastChat() const { return m_lastChat; }
    QList<QPair<QString, QString>> lastGroup() const { return m_lastGroup; }

Q_SIGNALS:
    void startCall(const QString& peer, const QString& name);
    void callNumber(const QString& number);
    void requestVisibility();
    void notification(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text,
        const QPixmap& image, std::function<void()> callback);

private:
    QString m_lastChat;
    QList<QPair<QString, QString>> m_lastGroup;
};
