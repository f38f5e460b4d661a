/*
 * Reads and saves the server preferences. The transactions hand a nested request object to
 * Transaction, and that request's element hook fills in the XML when the request is written. An
 * incoming "prefs" message keeps its element as it is, and tran_PrefsRead copies the tree out of
 * it, while "prefsModified" is a bare signal whose type is all it tells.
 */
#include "Transactions/PreferenceRequests.h"

#include "Transactions/InMessageStorage.tpp"

#include <QDebug>
#include <QSet>

void registerPreferenceMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_PrefsModified>(QStringLiteral("prefsModified"));
    storage.registerMessage<InMsg_Prefs>(QStringLiteral("prefs"));
}

InMsg_Prefs::InMsg_Prefs(const QString& id)
    : InMessageBase(id, QStringLiteral("prefs"))
{
}

void InMsg_Prefs::fillFrom(XMLNode element)
{
    // An XMLNode assignment shares the reference-counted tree instead of copying it, so a change
    // made through rawXml() would show in every other holder of the element.
    m_rawXml = element;
}

InMsg_PrefsModified::InMsg_PrefsModified(const QString& id)
    : InMessageBase(id, QStringLiteral("prefsModified"))
{
}

void InMsg_PrefsModified::fillFrom(XMLNode /*element*/)
{
}

tran_PrefsRead::OutMsg_PrefsRead::OutMsg_PrefsRead(bool isDefault)
    : OutMessageBase(QStringLiteral("prefsRead"))
    , m_isDefault(isDefault)
{
}

void tran_PrefsRead::OutMsg_PrefsRead::applyToXML(XMLNode element) const
{
    element.addAttribute("type", m_isDefault ? "default" : "custom");
}

tran_PrefsRead::tran_PrefsRead(bool isDefault, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_PrefsRead(isDefault))
    , m_isDefault(isDefault)
{
}

// Messages of other types are passed over, and a null message fails the cast as well. Should a
// second "prefs" arrive, its tree replaces the first.
void tran_PrefsRead::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto* prefs = dynamic_cast<const InMsg_Prefs*>(message.data())) {
        // The deep copy separates the result from the message, whose tree is shared with its other
        // holders.
        m_rawXml = prefs->rawXml().deepCopy();
    }
}

tran_PrefsSave::OutMsg_PrefsStore::OutMsg_PrefsStore(const QList<PrefSettings>& entries)
    : OutMessageBase(QStringLiteral("prefsStore"))
    , m_entries(entries)
{
}

void tran_PrefsSave::OutMsg_PrefsStore::applyToXML(XMLNode element) const
{
    static const QSet<QString> xmlValued { QStringLiteral("WorkDays"), QStringLiteral("CalendarMailboxes"),
        QStringLiteral("ActiveChats"), QStringLiteral("ConferenceServers"), QStringLiteral("UserFroms"),
        QStringLiteral("presence"), QStringLiteral("MessageTags"), QStringLiteral("TasksMailboxes") };
    for (const PrefSettings& entry : m_entries) {
        const QByteArray name = entry.name().toUtf8();
        // Tested before the XML-valued names, so "WorkDays" at its default is sent as the text
        // "default" and its value is never parsed.
        if (entry.isDefault()) {
            element.addChild(name.constData()).addText("default");
        } else if (xmlValued.contains(entry.name())) {
            XMLResults results;
            // The temporary UTF-8 buffer lives until the end of this statement, which is enough
            // because the parser copies what it keeps.
            const XMLNode value = XMLNode::parseString(entry.value().toUtf8().constData(), nullptr, &results);
            if (value.isEmpty()) {
                qWarning() << "Preference" << entry.name()
                           << "is not well-formed XML and is not saved:" << XMLNode::getError(results.error)
                           << "at line" << results.nLine << "column" << results.nColumn;
                // Only this entry is dropped; the ones after it are still written.
                continue;
            }
            // The parsed element brings its own tag, so it is attached directly and not wrapped in
            // a child named after the entry.
            element.addChild(value);
        } else {
            element.addChild(name.constData()).addText(entry.value().toUtf8().constData());
        }
    }
}

tran_PrefsSave::tran_PrefsSave(const QList<PrefSettings>& entries)
    : Transaction(High, new OutMsg_PrefsStore(entries))
{
}

tran_PrefsSave::tran_PrefsSave(const QList<PrefSettings>& entries, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_PrefsStore(entries))
{
}

tran_SaveCurrentStatus::OutMsg_PrefsStore::OutMsg_PrefsStore(const QString& statusWord, const QString& statusMessage)
    : OutMessageBase(QStringLiteral("prefsStore"))
    , m_statusWord(statusWord)
    , m_statusMessage(statusMessage)
{
}

void tran_SaveCurrentStatus::OutMsg_PrefsStore::applyToXML(XMLNode element) const
{
    XMLNode presence = element.addChild("presence");
    XMLNode word = presence.addChild("subKey");
    word.addAttribute("key", "presence");
    word.addText(m_statusWord.toUtf8().constData());
    // Written even when the message is empty, so the request has both "subKey" entries every time.
    XMLNode message = presence.addChild("subKey");
    message.addAttribute("key", "status");
    message.addText(m_statusMessage.toUtf8().constData());
}

tran_SaveCurrentStatus::tran_SaveCurrentStatus(
    XIMSS::PeerStatus status, const QString& statusMessage, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_PrefsStore(statusWord(status), statusMessage))
{
}

// Online (8), Mobile (9) and Null (-1) all fall outside 0 to 7 and are saved as "online"; Away (7)
// is the last status saved under its own word.
QString tran_SaveCurrentStatus::statusWord(XIMSS::PeerStatus status)
{
    const int value = static_cast<int>(status);
    return value >= 0 && value <= 7 ? XIMSS::peerStatusWord(status) : QStringLiteral("online");
}
