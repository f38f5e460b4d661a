/*
 * Answers requests about an account's status, preferences and presence, and about the values a
 * client may offer. Preferences sit in two maps keyed by element name, the server's defaults and
 * the account's own: reading lays the second over the first, storing touches only the second and
 * then queues a notice to the account's live sessions. Presence belongs to the session, not to the
 * account. The status mixes fixture JSON with figures taken from the account as it stands.
 */
#include "Handlers/Prefs/PrefsRequests.h"

#include "Handlers/Contacts/RosterRequests.h"

#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QJsonArray>

namespace XimssTest {

namespace {

XmlElement textElement(const QString& name, const QString& text)
{
    return XmlElement(name).setText(text);
}

// The cast to an integer keeps large limits out of exponent form: 1000000 gives "1000000", where a
// plain double would print as "1e+06". Fractions are cut off, and values that are neither number
// nor string give an empty text.
QString jsonText(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(static_cast<qint64>(value.toDouble())) : value.toString();
}

// The fixture decides which optional elements appear; "messageStore" and "PasswordRecovery" are in
// the answer whatever it holds.
void readStatus(RequestContext& context)
{
    const Account* account = context.account();
    const QJsonObject& status = account->status;
    XmlElement element(QStringLiteral("currentStatus"));
    if (status.contains(QStringLiteral("hiddenModules"))) {
        element.addChild(
            textElement(QStringLiteral("hiddenModules"), status.value(QStringLiteral("hiddenModules")).toString()));
    }
    // A missing "options" reads as an empty array, so no check is needed.
    for (const QJsonValue& option : status.value(QStringLiteral("options")).toArray()) {
        element.addChild(textElement(QStringLiteral("option"), option.toString()));
    }
    for (const char* name : { "RulesAllowed", "PWDAllowed", "MaxPostponeDelay" }) {
        const QString key = QString::fromLatin1(name);
        if (status.contains(key)) {
            element.addChild(textElement(key, jsonText(status.value(key))));
        }
    }
    XmlElement messageStore(QStringLiteral("messageStore"));
    // The used size is computed from the mail at each request and so follows every change to it;
    // the limit is just the fixture's figure.
    messageStore.setAttribute(QStringLiteral("used"), QString::number(account->mail.totalSize()));
    if (status.contains(QStringLiteral("messageStoreLimit"))) {
        messageStore.setAttribute(QStringLiteral("limit"), jsonText(status.value(QStringLiteral("messageStoreLimit"))));
    }
    element.addChild(messageStore);
    if (status.contains(QStringLiteral("fileStore"))) {
        const QJsonObject files = status.value(QStringLiteral("fileStore")).toObject();
        XmlElement fileStore(QStringLiteral("fileStore"));
        for (const char* name : { "limit", "fileSizeLimit", "fileLimit" }) {
            if (files.contains(QString::fromLatin1(name))) {
                fileStore.setAttribute(QString::fromLatin1(name), jsonText(files.value(QString::fromLatin1(name))));
            }
        }
        element.addChild(fileStore);
    }
    // A string in the fixture wins. Without one the answer follows the recovery address: "YES"
    // when there is one, "NO" when it is empty.
    const QString recovery
        = status.value(QStringLiteral("PasswordRecovery"))
              .toString(account->recoveryEmail.isEmpty() ? QStringLiteral("NO") : QStringLiteral("YES"));
    element.addChild(textElement(QStringLiteral("PasswordRecovery"), recovery));
    context.addData(element);
}

// Replaced when preferences are read, not when they are loaded or stored, so the stored text keeps
// the mark.
const QString ServerUrlMark = QStringLiteral("{serverUrl}");

void prefsRead(RequestContext& context)
{
    const QString type = context.request().attribute(QStringLiteral("type"));
    if (!type.isEmpty() && type != QLatin1String("default") && type != QLatin1String("custom")) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown preference type"));
        return;
    }
    // Without a type: the effective preferences, the account's over the defaults.
    QMap<QString, XmlElement> prefs;
    // A copy of the shared defaults, so the inserts below stay within this answer.
    if (type != QLatin1String("custom")) {
        prefs = context.state().defaultPrefs;
    }
    if (type != QLatin1String("default")) {
        const Account* account = context.account();
        // The recovery address is the account's own preference, as a server keeps it.
        if (!account->recoveryEmail.isEmpty()) {
            // Inserted before the stored preferences, so a "RecoverPassword" among those replaces
            // the address.
            prefs.insert(QStringLiteral("RecoverPassword"),
                textElement(QStringLiteral("RecoverPassword"), account->recoveryEmail));
        }
        const QMap<QString, XmlElement>& own = account->prefs;
        for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
            // Replaces a default of the same name as a whole element; nested children are not
            // merged.
            prefs.insert(it.key(), it.value());
        }
    }
    XmlElement element(QStringLiteral("prefs"));
    if (!type.isEmpty()) {
        element.setAttribute(QStringLiteral("type"), type);
    }
    const QString ownUrl = context.state().baseUrl;
    // Taken by value, since setText() must change the answer and not the map's element. Only
    // elements without children have the mark replaced; inside nested ones it stays as written.
    for (XmlElement pref : qAsConst(prefs)) {
        if (pref.children().isEmpty() && pref.text().contains(ServerUrlMark)) {
            pref.setText(QString(pref.text()).replace(ServerUrlMark, ownUrl));
        }
        element.addChild(pref);
    }
    context.addData(element);
}

// Works as a patch: preferences the request doesn't name keep their values. A childless element
// with the text "default" removes the account's own value, so the server's default shows through
// at the next read.
void prefsStore(RequestContext& context)
{
    Account* account = context.account();
    QMap<QString, XmlElement> prefs = account->prefs;
    for (const XmlElement& child : context.request().children()) {
        if (child.children().isEmpty() && child.text() == QLatin1String("default")) {
            prefs.remove(child.name());
        } else {
            prefs.insert(child.name(), child);
        }
    }
    // Written back once all children are applied; if a name comes twice, the later child decides.
    account->prefs = prefs;
    // Every live session of the account hears of the change, the saving one too: a client
    // counts its own saves and takes that many notices as theirs.
    for (Session& session : context.state().sessions) {
        // Each request queues one notice per session, even if it changed nothing, which keeps the
        // client's count in step. Sessions are matched by login, so two live sessions of one
        // account both get it.
        if (session.live && session.login == account->login) {
            session.queued.append(XmlElement(QStringLiteral("prefsModified")));
        }
    }
}

void presenceSet(RequestContext& context)
{
    const XmlElement* presence = context.request().firstChild(QStringLiteral("presence"));
    static const QStringList words { QStringLiteral("offline"), QStringLiteral("dnd"), QStringLiteral("on-phone"),
        QStringLiteral("be-back"), QStringLiteral("busy"), QStringLiteral("in-meeting"), QStringLiteral("out-lunch"),
        QStringLiteral("away"), QStringLiteral("online"), QStringLiteral("mobile") };
    // The comparison is exact, so "Online" is refused while "online" passes. The session keeps its
    // old presence after a refusal.
    if (!presence || !words.contains(presence->text())) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid presence"));
        return;
    }
    // Stored before the announcement, because announcePresence() is handed just the context and
    // not the new word.
    context.session()->presence = presence->text();
    announcePresence(context);
}

// The answer is the same for every account. Listing a rule condition or action here only offers it
// to the client; to take effect it needs its own branch in MailRules.cpp.
void listKnownValues(RequestContext& context)
{
    XmlElement values(QStringLiteral("knownValues"));
    const auto named = [](const QString& tag, const QString& name) {
        return XmlElement(tag).setAttribute(QStringLiteral("name"), name);
    };
    for (const char* charset : { "utf-8", "iso-8859-1", "iso-8859-15", "windows-1252", "koi8-r", "shift_jis" }) {
        values.addChild(named(QStringLiteral("charset"), QString::fromLatin1(charset)));
    }
    for (const char* zone : { "Europe/Berlin", "Europe/London", "America/New_York", "Asia/Tokyo", "UTC" }) {
        values.addChild(named(QStringLiteral("tzid"), QString::fromLatin1(zone)));
    }
    for (const char* allowed : { "No", "Filter Only", "Any" }) {
        values.addChild(named(QStringLiteral("mailRuleAllowed"), QString::fromLatin1(allowed)));
    }
    for (const char* condition : { "From", "To", "Subject", "Message Size", "Any Recipient", "Header Field" }) {
        values.addChild(named(QStringLiteral("mailRuleCondition"), QString::fromLatin1(condition)));
    }
    for (const char* action : { "Store in", "Mark", "Forward to", "Reply with", "Discard", "Stop Processing" }) {
        values.addChild(named(QStringLiteral("mailRuleAction"), QString::fromLatin1(action))
                            .setAttribute(QStringLiteral("allowedSet"), QStringLiteral("Filter Only")));
    }
    context.addData(values);
}

} // namespace

void registerPrefsRequests(HandlerTable& table)
{
    table.add(QStringLiteral("readStatus"), readStatus);
    table.add(QStringLiteral("prefsRead"), prefsRead);
    table.add(QStringLiteral("prefsStore"), prefsStore);
    table.add(QStringLiteral("presenceSet"), presenceSet);
    table.add(QStringLiteral("listKnownValues"), listKnownValues);
}

} // namespace XimssTest
