/*
 * Answers the requests about the session itself: its description, a dictionary of named data,
 * options and the server's features. Data written by setSessionData() is wrapped in a holder
 * element in the session's map, and getSessionData() unwraps it again. Both go through
 * copyContent(), so text and child elements make the round trip while the attributes of the
 * request stay out.
 */
#include "Handlers/Session/SessionRequests.h"

#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QRandomGenerator>

namespace XimssTest {

namespace {

const QString NameAttribute = QStringLiteral("name");

// A datum's content (text or elements) copied into @p target.
void copyContent(const XmlElement& holder, XmlElement& target)
{
    target.setText(holder.text());
    for (const XmlElement& child : holder.children()) {
        target.addChild(child);
    }
}

void getSessionData(RequestContext& context)
{
    XmlElement reply(QStringLiteral("sessionData"));
    const QMap<QString, XmlElement>& data = context.session()->data;
    // The presence of "name" decides, not its value. An empty name finds nothing, as
    // setSessionData() stores none, and gives an empty reply rather than the whole dictionary.
    if (context.request().hasAttribute(NameAttribute)) {
        // One datum: its content directly inside the reply (nothing when unset).
        const auto it = data.constFind(context.request().attribute(NameAttribute));
        if (it != data.constEnd()) {
            copyContent(it.value(), reply);
        }
    } else {
        // The whole dictionary, one keyed "subKey" per datum.
        for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
            XmlElement entry(QStringLiteral("subKey"));
            entry.setAttribute(QStringLiteral("key"), it.key());
            copyContent(it.value(), entry);
            reply.addChild(entry);
        }
    }
    context.addData(reply);
}

void setSessionData(RequestContext& context)
{
    const XmlElement& request = context.request();
    // "delete" wins over "name", and any content sent along is ignored. Deleting a key that is not
    // set succeeds silently.
    if (request.hasAttribute(QStringLiteral("delete"))) {
        context.session()->data.remove(request.attribute(QStringLiteral("delete")));
        return;
    }
    const QString name = request.attribute(NameAttribute);
    if (name.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("name or delete attribute required"));
        return;
    }
    // The holder's own name is never sent. With "red" stored under "color", a read by name puts
    // "red" straight into "sessionData", and a read of everything gives a "subKey" with key
    // "color" around it.
    XmlElement holder(QStringLiteral("value"));
    copyContent(request, holder);
    context.session()->data.insert(name, holder);
}

void setSessionOption(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString name = request.attribute(NameAttribute);
    // An empty value is accepted, since only the presence of the attribute is tested.
    if (name.isEmpty() || !request.hasAttribute(QStringLiteral("value"))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("name and value attributes required"));
        return;
    }
    context.session()->options.insert(name, request.attribute(QStringLiteral("value")));
}

// Uses only the server state and never the session, which is what lets it run before login.
void listFeatures(RequestContext& context)
{
    const ServerState& state = context.state();
    XmlElement features(QStringLiteral("features"));
    features.setAttribute(QStringLiteral("domain"), state.domain);
    for (const QString& mechanism : state.sasl) {
        features.addChild(XmlElement(QStringLiteral("sasl")).setText(mechanism));
    }
    // A new 64-bit random number for each reply, in hexadecimal without leading zeros, so its
    // length varies up to 16 digits.
    const QString nonce = QString::number(QRandomGenerator::global()->generate64(), 16);
    features.addChild(XmlElement(QStringLiteral("nonce")).setText(nonce));
    context.addData(features);
}

} // namespace

void registerSessionRequests(HandlerTable& table)
{
    table.add(QStringLiteral("noop"), [](RequestContext&) {});
    table.add(QStringLiteral("bye"), [](RequestContext& context) { context.endSessionAfterReply(); });
    table.add(QStringLiteral("readSession"),
        [](RequestContext& context) { context.addData(context.state().sessionElement(*context.session())); });
    table.add(QStringLiteral("getSessionData"), getSessionData);
    table.add(QStringLiteral("setSessionData"), setSessionData);
    table.add(QStringLiteral("setSessionOption"), setSessionOption);
    table.add(QStringLiteral("listFeatures"), listFeatures);
    // The same handler is registered a second time for the scope without a session; the line above
    // covers requests inside one.
    table.add(QStringLiteral("listFeatures"), listFeatures, HandlerScope::PreSession);
}

} // namespace XimssTest
