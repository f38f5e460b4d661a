#pragma once

// The messenger's settings that an account keeps on the server: the active chats
// ("ActiveChats") and the conference servers ("ConferenceServers"), each a small XML
// document in one preference value.

#include "Chat/Dialog.h"
#include "Settings/Preferences/PrefsObserver.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QStringList>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The lock guards the two collections only: it is never held while a preference is stored
/// or a signal is emitted, so the store and the dialogs manager, which call in under their
/// own locks, can never wait for each other through it.
class ChatSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    ChatSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);
    ~ChatSettings() override;

    QMap<QString, ChatType> activeChats() const;
    QStringList multichatServers() const;

    void addActiveChat(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void removeActiveChat(QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    void addMultichatServer(const QString& server);
    void removeMultichatServer(const QString& server);

    /// Store the whole collection in its preference.
    void setActiveChats();
    void setMultichatServers();

    void update(const QString& name) override;

    /// The preference values of the two collections.
    static QString activeChatsValue(const QMap<QString, ChatType>& chats);
    static QString serversValue(const QStringList& servers);

Q_SIGNALS:
    void activeChatsChanged();
    void conferenceServersChanged();

private:
    void store(const QString& name, const QString& value);

    QMap<QString, ChatType> _activeChats;
    QStringList _multichatServers;
    mutable QRecursiveMutex _lock;
    Kestrune::Environment::XIMSSAgent* _agent;
};
