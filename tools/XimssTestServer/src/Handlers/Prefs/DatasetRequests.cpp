/*
 * Answers dataset requests from a map kept in the account: dataset name to entry name to keys and
 * values. The handlers pass the request's dataset name through one shared helper, then read or
 * change the map and report through the context; listing the datasets compares the name itself
 * instead. They use the account directly, so the request needs a session with a known account. The
 * fixture loader fills the same map, so loaded and stored entries read alike.
 */
#include "Handlers/Prefs/DatasetRequests.h"

#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"

namespace XimssTest {

namespace {

/// A dataset is named by its name, or by "~<account>/<name>".
QString datasetName(RequestContext& context)
{
    // For the user "anna", "~anna/Filters" becomes "Filters". "~bob/Filters" keeps its prefix and
    // is looked up as a plain name in anna's own map, so it never reaches bob's datasets.
    QString name = context.request().attribute(QStringLiteral("dataset"));
    const QString own = QStringLiteral("~%1/").arg(context.account()->userName);
    if (name.startsWith(own)) {
        name = name.mid(own.size());
    }
    return name;
}

/// "datasetListSubsets dataset=~<account>/": one "datasetSubset" per dataset.
void datasetListSubsets(RequestContext& context)
{
    const QString path = context.request().attribute(QStringLiteral("dataset"));
    // The match is exact: "~anna" without the slash is refused too.
    if (path != QStringLiteral("~%1/").arg(context.account()->userName)) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not your datasets"));
        return;
    }
    for (auto it = context.account()->datasets.cbegin(); it != context.account()->datasets.cend(); ++it) {
        context.addData(XmlElement(QStringLiteral("datasetSubset")).setAttribute(QStringLiteral("dataset"), it.key()));
    }
}

/// "datasetList dataset=…": one "datasetData" per entry, its values as "subKey" children.
void datasetList(RequestContext& context)
{
    // constFind leaves the map alone, where operator[] would make a dataset out of a mere read.
    const auto dataset = context.account()->datasets.constFind(datasetName(context));
    if (dataset == context.account()->datasets.constEnd()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown dataset"));
        return;
    }
    // A dataset without entries succeeds with no data, unlike an unknown one.
    for (auto entry = dataset->cbegin(); entry != dataset->cend(); ++entry) {
        XmlElement data(QStringLiteral("datasetData"));
        data.setAttribute(QStringLiteral("name"), entry.key());
        for (auto value = entry->cbegin(); value != entry->cend(); ++value) {
            data.addChild(
                XmlElement(QStringLiteral("subKey")).setAttribute(QStringLiteral("key"), value.key()).setText(*value));
        }
        context.addData(data);
    }
}

/// "datasetSet dataset=…" with one "datasetData name=…": stores the entry (the dataset is
/// made when it is missing).
void datasetSet(RequestContext& context)
{
    const XmlElement* data = context.request().firstChild(QStringLiteral("datasetData"));
    const QString dataset = datasetName(context);
    // Checked before operator[] below can make a dataset, so a refused request changes nothing.
    // "~anna/" is refused here as well, since stripping the prefix leaves an empty name.
    if (!data || dataset.isEmpty() || data->attribute(QStringLiteral("name")).isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no entry"));
        return;
    }
    // The values sent replace the whole entry: with "a" and "b" stored, a request holding just "a"
    // drops "b". Of a repeated key the last one counts.
    QMap<QString, QString> values;
    for (const XmlElement& child : data->children()) {
        if (child.name() == QLatin1String("subKey")) {
            values.insert(child.attribute(QStringLiteral("key")), child.text());
        }
    }
    context.account()->datasets[dataset].insert(data->attribute(QStringLiteral("name")), values);
}

/// "datasetDelete dataset=… name=…".
void datasetDelete(RequestContext& context)
{
    auto dataset = context.account()->datasets.find(datasetName(context));
    // The end test comes first, as remove() needs a valid iterator; it returns 0 for an entry that
    // isn't there. A dataset whose last entry goes stays in the map and is still listed.
    if (dataset == context.account()->datasets.end()
        || dataset->remove(context.request().attribute(QStringLiteral("name"))) == 0) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown entry"));
    }
}

/// "datasetRemove dataset=… [ifExists=yes]".
void datasetRemove(RequestContext& context)
{
    // "RepliedAddresses" is where the auto-reply keeps the senders it answered.
    if (datasetName(context) == QLatin1String("RepliedAddresses")) {
        // The addresses live outside the map, so they are cleared even when no dataset of that
        // name exists and the request then fails.
        context.account()->repliedAddresses.clear();
    }
    const bool removed = context.account()->datasets.remove(datasetName(context)) > 0;
    if (!removed && context.request().attribute(QStringLiteral("ifExists")) != QLatin1String("yes")) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("unknown dataset"));
    }
}

} // namespace

void registerDatasetRequests(HandlerTable& table)
{
    table.add(QStringLiteral("datasetListSubsets"), datasetListSubsets);
    table.add(QStringLiteral("datasetList"), datasetList);
    table.add(QStringLiteral("datasetSet"), datasetSet);
    table.add(QStringLiteral("datasetDelete"), datasetDelete);
    table.add(QStringLiteral("datasetRemove"), datasetRemove);
}

// Merges into what the account already holds: a key read here overwrites its old value, other keys
// stay.
void loadDatasetFixture(const QJsonObject& object, Account& account)
{
    const QJsonObject datasets = object.value(QStringLiteral("datasets")).toObject();
    for (auto dataset = datasets.constBegin(); dataset != datasets.constEnd(); ++dataset) {
        // operator[] makes the dataset even from an empty object, while an entry comes into being
        // with its first value.
        QMap<QString, QMap<QString, QString>>& entries = account.datasets[dataset.key()];
        const QJsonObject list = dataset.value().toObject();
        for (auto entry = list.constBegin(); entry != list.constEnd(); ++entry) {
            const QJsonObject values = entry.value().toObject();
            for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
                // toString() gives an empty string for a JSON number or boolean, so fixture values
                // must be written as strings.
                entries[entry.key()].insert(value.key(), value.value().toString());
            }
        }
    }
}

} // namespace XimssTest
