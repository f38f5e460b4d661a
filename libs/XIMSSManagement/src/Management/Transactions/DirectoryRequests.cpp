/*
 * Builds the requests that search the server's directory and list, inspect or remove the account's
 * datasets, and reads their replies. Each transaction creates its request and gives it to
 * Transaction at Low priority, along with the receiver and finish callback. The reply classes take
 * what they need from the XML in fillFrom(), and the transactions then see them in
 * processInMessageCore(). Directory and dataset entries go out one by one through a callback,
 * while subset names gather in the transaction itself.
 */
#include "Transactions/DirectoryRequests.h"

#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessageDelivery.h"
#include "Types/Xml/XmlNodeUtils.h"

// Each name is the same text that the class passes to InMessageBase in its constructor, so a
// change to one must be made in both places.
void registerDirectoryMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_DirectoryData>(QStringLiteral("directoryData"));
    storage.registerMessage<InMsg_DatasetSubset>(QStringLiteral("datasetSubset"));
    storage.registerMessage<InMsg_DatasetData>(QStringLiteral("datasetData"));
}

InMsg_DirectoryData::InMsg_DirectoryData(const QString& id)
    : InMessageBase(id, QStringLiteral("directoryData"))
{
}

void InMsg_DirectoryData::fillFrom(XMLNode element)
{
    // The entry is kept as text and not split into fields, so the attributes found are left for
    // the callback to pick out of xml().
    m_xml = XmlNodeUtils::toXmlString(element, true);
}

InMsg_DatasetData::InMsg_DatasetData(const QString& id)
    : InMessageBase(id, QStringLiteral("datasetData"))
{
}

void InMsg_DatasetData::fillFrom(XMLNode element)
{
    m_name = XmlNodeUtils::attribute(element, "name");
    const int children = element.nChildNode();
    for (int i = 0; i < children; ++i) {
        const XMLNode child = element.getChildNode(i);
        const char* key = child.getAttribute("key");
        // getAttribute() returns null when the child has no "key". Such a child is skipped, and
        // the remaining children are still read.
        if (key == nullptr) {
            continue;
        }
        // QLatin1String only points at the attribute's characters, which belong to the node, so
        // keyText must not outlive child. The comparisons below are exact and case-sensitive.
        const QLatin1String keyText(key);
        // Both spellings fill the same field. If an entry carries both, the later child wins:
        // "addressbook.Email" with a followed by "addressbook.EMail" with b leaves b.
        if (keyText == QLatin1String("addressbook.Email") || keyText == QLatin1String("addressbook.EMail")) {
            m_email = XmlNodeUtils::text(child);
        } else if (keyText == QLatin1String("modtime")) {
            m_modTime = XmlNodeUtils::text(child);
        } else if (keyText == QLatin1String("addressbook.CommonName")) {
            m_displayName = XmlNodeUtils::text(child);
        }
    }
}

InMsg_DatasetSubset::InMsg_DatasetSubset(const QString& id)
    : InMessageBase(id, QStringLiteral("datasetSubset"))
{
}

void InMsg_DatasetSubset::fillFrom(XMLNode element)
{
    m_datasetName = XmlNodeUtils::attribute(element, "dataset");
}

tran_ListDirectory::OutMsg_ListDirectory::OutMsg_ListDirectory(const QString& baseDN)
    : OutMsg_ListDirectory(baseDN, 1000U, QString(), false, QString())
{
}

tran_ListDirectory::OutMsg_ListDirectory::OutMsg_ListDirectory(
    const QString& baseDN, unsigned int limit, const QString& filter)
    : OutMsg_ListDirectory(baseDN, limit, QString(), false, filter)
{
}

// Passes hasCookie as true whatever the cookie holds, so an empty cookie is still sent, unlike in
// the overloads that take none.
tran_ListDirectory::OutMsg_ListDirectory::OutMsg_ListDirectory(
    const QString& baseDN, unsigned int limit, const QString& cookie, const QString& filter)
    : OutMsg_ListDirectory(baseDN, limit, cookie, true, filter)
{
}

// All the other constructors end here. The separate hasCookie flag is needed because an empty
// QString alone cannot tell "no cookie" from "an empty cookie": ("", false) writes no attribute,
// ("", true) writes an empty "cookie".
tran_ListDirectory::OutMsg_ListDirectory::OutMsg_ListDirectory(
    const QString& baseDN, unsigned int limit, const QString& cookie, bool hasCookie, const QString& filter)
    : AttributeRequest(QStringLiteral("listDirectory"))
{
    addAttribute("limit", QString::number(limit));
    addAttribute("baseDN", baseDN);
    addAttribute("scope", QStringLiteral("sub"));
    if (hasCookie) {
        addAttribute("cookie", cookie);
    }
    // An empty filter is left out altogether, not sent as an empty attribute.
    if (!filter.isEmpty()) {
        addAttribute("filter", filter);
    }
}

void tran_ListDirectory::OutMsg_ListDirectory::applyToXML(XMLNode element) const
{
    // The base class does its part first; the wanted fields are then appended as children of the
    // same element.
    AttributeRequest::applyToXML(element);
    static const char* const fields[]
        = { "cn", "mail", "o", "ou", "telephoneNumber", "mobile", "homePhone", "jpegPhoto", "thumbnailPhoto", "title" };
    for (const char* field : fields) {
        // addChild() returns the new node, so the text lands inside it. The result is ten sibling
        // "field" elements, the first containing cn and the last title, in the order of the array.
        element.addChild("field").addText(field);
    }
}

// The public constructors differ only in the request they create and all delegate here. The
// request pointer goes straight on to Transaction and is not kept in this class.
tran_ListDirectory::tran_ListDirectory(
    OutMsg_ListDirectory* request, ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), request)
    , m_onResult(std::move(onResult))
{
}

tran_ListDirectory::tran_ListDirectory(
    const QString& baseDN, ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : tran_ListDirectory(new OutMsg_ListDirectory(baseDN), std::move(onResult), receiver, std::move(finish))
{
}

tran_ListDirectory::tran_ListDirectory(const QString& baseDN, unsigned int limit, const QString& filter,
    ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : tran_ListDirectory(
        new OutMsg_ListDirectory(baseDN, limit, filter), std::move(onResult), receiver, std::move(finish))
{
}

tran_ListDirectory::tran_ListDirectory(const QString& baseDN, unsigned int limit, const QString& cookie,
    const QString& filter, ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : tran_ListDirectory(
        new OutMsg_ListDirectory(baseDN, limit, cookie, filter), std::move(onResult), receiver, std::move(finish))
{
}

void tran_ListDirectory::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_DirectoryData>(*this, message, m_onResult);
}

tran_DatasetList::OutMsg_DatasetList::OutMsg_DatasetList(const QString& dataset)
    : AttributeRequest(QStringLiteral("datasetList"))
{
    addAttribute("dataset", dataset);
}

// The dataset name is stored as well as sent, because InMsg_DatasetData reads only the entry's own
// name; the callback could not otherwise tell which dataset the entry came from.
tran_DatasetList::tran_DatasetList(
    const QString& dataset, EntryCallback onEntry, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_DatasetList(dataset))
    , m_onEntry(std::move(onEntry))
    , m_dataset(dataset)
{
}

void tran_DatasetList::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto entry = message.dynamicCast<InMsg_DatasetData>();
    // The cast gives null for any other message type, which is then ignored. The receiver is
    // checked again for every entry, since it may go away between two of them.
    if (entry && m_onEntry && checkFinishReceiver()) {
        m_onEntry(m_dataset, entry);
    }
}

tran_DatasetListSubsets::OutMsg_DatasetListSubsets::OutMsg_DatasetListSubsets(const QString& dataset)
    : AttributeRequest(QStringLiteral("datasetListSubsets"))
{
    // The name is wrapped here, so callers pass it bare: "Contacts" is sent as "~Contacts/".
    // tran_DatasetList sends its name as given.
    addAttribute("dataset", QStringLiteral("~%1/").arg(dataset));
}

tran_DatasetListSubsets::tran_DatasetListSubsets(const QString& dataset, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_DatasetListSubsets(dataset))
{
}

void tran_DatasetListSubsets::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    if (const auto subset = message.dynamicCast<InMsg_DatasetSubset>()) {
        // No callback runs here, so no receiver check is needed. Names are appended without
        // looking for duplicates, and getDatasets() returns those that have arrived so far.
        m_datasets.append(subset->datasetName());
    }
}

tran_DatasetRemove::OutMsg_DatasetRemove::OutMsg_DatasetRemove(const QString& dataset)
    : AttributeRequest(QStringLiteral("datasetRemove"))
{
    // The name is sent as given, without the "~" and "/" that the subset listing adds.
    addAttribute("dataset", dataset);
    addAttribute("ifExists", QStringLiteral("yes"));
}

tran_DatasetRemove::tran_DatasetRemove(const QString& dataset, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_DatasetRemove(dataset))
{
}
