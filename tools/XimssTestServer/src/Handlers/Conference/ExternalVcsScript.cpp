/*
 * Answers the runScript request from the account's fixture: runScript picks the operation by file
 * name and dictionary entry, and the one operation it knows builds its result from JSON.
 */
#include "Handlers/Conference/ExternalVcsScript.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"

#include <QJsonArray>

namespace XimssTest {

namespace {

// Looks at direct children and returns the first match. A missing key gives a null string, which
// runScript then fails as an unknown script.
QString dictionaryValue(const XmlElement& request, const QString& key)
{
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("subKey") && child.attribute(QStringLiteral("key")) == key) {
            return child.text();
        }
    }
    return QString();
}

void getSupportedVcs(RequestContext& context)
{
    const QJsonObject& fixture = context.account()->fixture;
    // Read before the list, so a fixture that holds both fails the request. A missing or non-text
    // value reads as empty and means no error.
    const QString error = fixture.value(QStringLiteral("externalVcsError")).toString();
    if (!error.isEmpty()) {
        context.fail(ServerErrors::BadRequest, error);
        return;
    }
    XmlElement array(QStringLiteral("array"));
    // A missing "externalVcs" reads as an empty array, so the request succeeds with an empty list.
    for (const QJsonValue& system : fixture.value(QStringLiteral("externalVcs")).toArray()) {
        array.addChild(XmlElement(QStringLiteral("subValue")).setText(system.toString()));
    }
    XmlElement result(QStringLiteral("scriptResult"));
    result.addChild(array);
    context.addData(result);
}

void runScript(RequestContext& context)
{
    const QString fileName = context.request().attribute(QStringLiteral("fileName"));
    const QString operation = dictionaryValue(context.request(), QStringLiteral("operation"));
    if (fileName == QLatin1String("vchandler") && operation == QLatin1String("getSupportedVCS")) {
        getSupportedVcs(context);
        return;
    }
    context.fail(ServerErrors::BadRequest, QStringLiteral("unknown script"));
}

} // namespace

void registerConferenceScripts(HandlerTable& table)
{
    table.add(QStringLiteral("runScript"), runScript);
}

} // namespace XimssTest
