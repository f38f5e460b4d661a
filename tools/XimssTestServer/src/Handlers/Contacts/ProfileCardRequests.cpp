/*
 * Stores one vCard per account as XML text and parses it again when it is asked for. Both handlers
 * go through the same check first, which reports a refusal itself, and then meet only in the
 * account's files under one key. A later write therefore replaces the earlier card, and a read
 * before the first write ends in "file not found".
 */
#include "Handlers/Contacts/ProfileCardRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/XmlElement.h"

#include <QDateTime>

namespace XimssTest {

namespace {

const QString ProfilePath = QStringLiteral("private/profile.vcf");

// Has already failed the request when it returns false, so a caller must return without a second
// answer.
bool isProfileCard(RequestContext& context)
{
    const XmlElement& request = context.request();
    if (request.attribute(QStringLiteral("type")) != QLatin1String("vcard")
        || request.attribute(QStringLiteral("fileName")) != QLatin1String("profile.vcf")) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("only the vcard file profile.vcf is served"));
        return false;
    }
    return true;
}

void profileWrite(RequestContext& context)
{
    if (!isProfileCard(context))
        return;
    // The first "vCard" child wins; further ones are ignored.
    for (const XmlElement& child : context.request().children()) {
        if (child.name() == QLatin1String("vCard")) {
            context.account()->files.insert(ProfilePath, StoredFile { child.toXml(), QDateTime::currentDateTimeUtc() });
            return;
        }
    }
    context.fail(ServerErrors::BadRequest, QStringLiteral("no vCard to write"));
}

void profileRead(RequestContext& context)
{
    if (!isProfileCard(context))
        return;
    // A lookup with constFind leaves the files as they are when no card exists.
    const auto stored = context.account()->files.constFind(ProfilePath);
    if (stored == context.account()->files.constEnd()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("file not found"));
        return;
    }
    XmlElement data(QStringLiteral("fileData"));
    data.setAttribute(QStringLiteral("type"), QStringLiteral("vcard"));
    data.setAttribute(QStringLiteral("fileName"), QStringLiteral("profile.vcf"));
    // Parsed back so that the card nests as an element of "fileData" rather than as escaped text.
    data.addChild(XmlElement::parse(stored->contents()));
    context.addData(data);
}

} // namespace

void registerProfileCardRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileWrite"), profileWrite);
    table.add(QStringLiteral("fileRead"), profileRead);
}

} // namespace XimssTest
