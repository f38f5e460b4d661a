/*
 * Searches a folder on the server by a filter text or a pair of dates, and reads back the matching
 * message numbers. The transaction gets the folder's view name from the mailbox and builds the
 * request, which limits the search to a range of UIDs or indexes. The reply is parsed into a list
 * of numbers and handed to the result callback.
 */
#include "Transactions/FolderSearch.h"

#include "Transactions/FolderViewRequests.h"
#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessageDelivery.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QXmlStreamReader>

void registerFolderSearchMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_FolderSearchResult>(QStringLiteral("folderSearchResult"));
}

OutMsg_FolderSearch::OutMsg_FolderSearch(const QString& folder, const QString& filter, bool byUid, int from, int till)
    : AttributeRequest(QStringLiteral("folderSearch"))
    , m_byUid(byUid)
    , m_from(from)
    , m_till(till)
{
    addAttribute("folder", folder);
    addAttribute("filter", filter);
}

// filterFrom() runs before any member is set, so it must depend on its arguments alone.
OutMsg_FolderSearch::OutMsg_FolderSearch(
    const QString& folder, const QDate& since, const QDate& before, bool byUid, int from, int till)
    : OutMsg_FolderSearch(folder, filterFrom(since, before), byUid, from, till)
{
}

// The range is a child element, not an attribute, so it is kept in members until there is an
// element to add it to. With m_byUid true, 1 and 500 give a "UID" child with from="1" and
// till="500"; otherwise the child is named "index".
void OutMsg_FolderSearch::applyToXML(XMLNode element) const
{
    AttributeRequest::applyToXML(element);
    XMLNode range = element.addChild(m_byUid ? "UID" : "index");
    addAttribute(range, "from", QString::number(m_from));
    addAttribute(range, "till", QString::number(m_till));
}

// An invalid QDate leaves its side of the range open. Two invalid dates give an empty filter,
// which the constructor still sends as an attribute.
QString OutMsg_FolderSearch::filterFrom(const QDate& since, const QDate& before)
{
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    QString filter;
    if (since.isValid()) {
        filter += QStringLiteral("SINCE %1 ").arg(since.toString(pattern));
    }
    if (before.isValid()) {
        filter += QStringLiteral("BEFORE %1").arg(before.toString(pattern));
    }
    return filter;
}

InMsg_FolderSearchResult::InMsg_FolderSearchResult(const QString& id)
    : InMessageBase(id, QStringLiteral("folderSearchResult"))
{
}

void InMsg_FolderSearchResult::fillFrom(XMLNode element)
{
    QXmlStreamReader reader(XmlNodeUtils::toXmlString(element, true));
    // The first start element is the reply's own root, and the inner loop then visits its
    // children. Unwanted elements must be skipped whole, or the next read would descend into them.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("folderSearchResult")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("UID") || reader.name() == QLatin1String("index")) {
                // UIDs and indexes share one list in document order, so the caller must know which
                // kind it asked for. Text that is not a number becomes 0.
                m_numbers.append(reader.readElementText(QXmlStreamReader::IncludeChildElements).toInt());
            } else {
                reader.skipCurrentElement();
            }
        }
    }
}

// The mailbox is used only to work out the folder name and is not kept by this class.
tran_FolderSearch::tran_FolderSearch(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& filter, bool byUid,
    int from, int till, ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : Transaction(
        Normal, receiver, std::move(finish), new OutMsg_FolderSearch(folderViewOf(mailbox), filter, byUid, from, till))
    , m_onResult(std::move(onResult))
{
}

tran_FolderSearch::tran_FolderSearch(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QDate& since,
    const QDate& before, bool byUid, int from, int till, ResultCallback onResult, QObject* receiver,
    FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish),
        new OutMsg_FolderSearch(folderViewOf(mailbox), since, before, byUid, from, till))
    , m_onResult(std::move(onResult))
{
}

void tran_FolderSearch::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_FolderSearchResult>(*this, message, m_onResult);
}
