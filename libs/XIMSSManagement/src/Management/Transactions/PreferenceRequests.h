#pragma once

// The server preferences: the "prefs" and "prefsModified" messages and the
// "prefsRead" and "prefsStore" requests.

#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/PeerStatus.h"
#include "Transactions/Transaction.h"
#include "Types/Settings/PrefSettings.h"

#include <QList>
#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerPreferenceMessages(InMessageStorage& storage);

/// "prefs": keeps its element (shared with its reply, read-only).
class InMsg_Prefs : public InMessageBase
{
public:
    explicit InMsg_Prefs(const QString& id);
    void fillFrom(XMLNode element) override;
    XMLNode rawXml() const { return m_rawXml; }

private:
    XMLNode m_rawXml;
};

/// "prefsModified": the preferences changed on the server; no fields.
class InMsg_PrefsModified : public InMessageBase
{
public:
    explicit InMsg_PrefsModified(const QString& id);
    void fillFrom(XMLNode element) override;
};

/// "prefsRead" (Normal): the server's defaults ("type"="default") or the
/// user's own preferences ("custom"); keeps a deep copy of the "prefs" reply.
class tran_PrefsRead : public Transaction
{
public:
    class OutMsg_PrefsRead : public OutMessageBase
    {
    public:
        explicit OutMsg_PrefsRead(bool isDefault);
        void applyToXML(XMLNode element) const override;

    private:
        bool m_isDefault;
    };
    tran_PrefsRead(bool isDefault, QObject* receiver, FinishCallback finish);

    bool isDefault() const { return m_isDefault; }
    XMLNode rawXml() const { return m_rawXml; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    bool m_isDefault;
    XMLNode m_rawXml;
};

/// "prefsStore" (High) with one child per preference, in list order: "default"
/// as text for an entry at its default; for the XML-valued preferences
/// ("WorkDays", "CalendarMailboxes", "ActiveChats", "ConferenceServers",
/// "UserFroms", "presence", "MessageTags", "TasksMailboxes") the element parsed
/// from the value (an ill-formed value is left out with a warning, never sent
/// half-parsed); for any other name the value as text.
class tran_PrefsSave : public Transaction
{
public:
    class OutMsg_PrefsStore : public OutMessageBase
    {
    public:
        explicit OutMsg_PrefsStore(const QList<PrefSettings>& entries);
        void applyToXML(XMLNode element) const override;

    private:
        QList<PrefSettings> m_entries;
    };
    explicit tran_PrefsSave(const QList<PrefSettings>& entries);
    tran_PrefsSave(const QList<PrefSettings>& entries, QObject* receiver, FinishCallback finish);
};

/// "prefsStore" (High) of the user's presence: a child "presence" with the
/// "subKey" entries "presence" (the status word) and "status" (the message).
class tran_SaveCurrentStatus : public Transaction
{
public:
    class OutMsg_PrefsStore : public OutMessageBase
    {
    public:
        OutMsg_PrefsStore(const QString& statusWord, const QString& statusMessage);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_statusWord;
        QString m_statusMessage;
    };
    tran_SaveCurrentStatus(
        XIMSS::PeerStatus status, const QString& statusMessage, QObject* receiver, FinishCallback finish);

    /// The saved word: offline ... away for 0 to 7, "online" for anything else.
    static QString statusWord(XIMSS::PeerStatus status);
};
