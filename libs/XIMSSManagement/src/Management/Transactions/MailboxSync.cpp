/*
 * Asks the server for the changes of one folder since a synchronisation identifier and turns each
 * answer into a typed report. The request is written straight into the output text, while a
 * report's node is turned back into XML text and read with a stream reader. The transaction passes
 * each report on to its callback and keeps none. The syncID and hasMore of a report are only
 * stored here, so continuing from them is up to the caller.
 */
#include "Transactions/MailboxSync.h"

#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessageDelivery.h"
#include "Transactions/XmlElementWriter.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <LibAssertion/Assert.h>
#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

/// An unsigned decimal number; 0 when the text is none.
int unsignedNumber(const QString& text)
{
    // Parsing as unsigned keeps numbers above the int range, which come out negative: "4294967295"
    // gives -1, while "4294967296" no longer fits 32 bits and gives 0.
    return static_cast<int>(text.toUInt());
}

} // namespace

void registerMailboxSyncMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_MailboxSyncReport>(QStringLiteral("mailboxSyncReport"));
}

OutMsg_MailboxSync::OutMsg_MailboxSync(const QString& folder, const QString& clientId, const QString& syncId)
    : OutMessageBase(QStringLiteral("mailboxSync"))
    , m_folder(folder)
    , m_clientId(clientId)
    , m_syncId(syncId)
{
}

void OutMsg_MailboxSync::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    // Must come before the attributes, which QXmlStreamWriter accepts only directly after a start
    // element. Being declared after the writer, it is also destroyed before it.
    XmlElementWriter root(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("folder"), m_folder);
    writer.writeAttribute(QStringLiteral("syncID"), m_syncId);
    writer.writeAttribute(QStringLiteral("clientID"), m_clientId);
}

InMsg_MailboxSyncReport::InMsg_MailboxSyncReport(const QString& id)
    : InMessageBase(id, QStringLiteral("mailboxSyncReport"))
{
}

void InMsg_MailboxSyncReport::fillFrom(XMLNode element)
{
    QXmlStreamReader reader(XmlNodeUtils::toXmlString(element, true));
    // atEnd() is also true after a parse error, so broken XML ends the loop and the fields read so
    // far stay set.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.name() == QLatin1String("mailboxSyncReport")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            m_folder = attributes.value(QLatin1String("folder")).toString();
            // A missing attribute yields an empty text, which takes the unknown-word path and
            // gives Info.
            m_mode = ModeFromString(attributes.value(QLatin1String("mode")).toString());
            m_origUid = unsignedNumber(attributes.value(QLatin1String("origUID")).toString());
            m_hasMore = attributes.value(QLatin1String("hasMore")) == QLatin1String("yes");
            m_syncId = attributes.value(QLatin1String("syncID")).toString();
        } else if (reader.name() == QLatin1String("UID")) {
            // Leaves the reader on the closing tag, so the loop goes on behind the element. Text
            // of nested elements is included instead of raising an error; with several UID
            // elements the last one wins, with none the value stays 0.
            m_uid = unsignedNumber(reader.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
}

InMsg_MailboxSyncReport::Mode InMsg_MailboxSyncReport::ModeFromString(const QString& text)
{
    if (text == QLatin1String("info")) {
        return Info;
    }
    if (text == QLatin1String("added")) {
        return Added;
    }
    if (text == QLatin1String("updated")) {
        return Updated;
    }
    if (text == QLatin1String("removed")) {
        return Removed;
    }
    if (text == QLatin1String("flagsUpdated")) {
        return FlagsUpdated;
    }
    if (text == QLatin1String("attrUpdated")) {
        return AttrUpdated;
    }
    // The text comes from the server: an unknown word is bad data, not a broken invariant.
    qWarning().noquote() << QStringLiteral("mailboxSyncReport: unknown mode \"%1\" read as info").arg(text);
    return Info;
}

QString InMsg_MailboxSyncReport::ModeToString(Mode mode)
{
    // There is no default branch, so compilers can warn when a new mode lacks its word here. Keep
    // the words in step with ModeFromString.
    switch (mode) {
    case Info:
        return QStringLiteral("info");
    case Added:
        return QStringLiteral("added");
    case Updated:
        return QStringLiteral("updated");
    case Removed:
        return QStringLiteral("removed");
    case FlagsUpdated:
        return QStringLiteral("flagsUpdated");
    case AttrUpdated:
        return QStringLiteral("attrUpdated");
    }
    LIB_ASSERT_NOT_REACHED("Verify not reached");
    return QString();
}

tran_MailboxSync::tran_MailboxSync(const QString& folder, const QString& clientId, const QString& syncId,
    ReportCallback onReport, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_MailboxSync(folder, clientId, syncId))
    , m_onReport(std::move(onReport))
{
}

void tran_MailboxSync::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    // The typed message that deliver returns is ignored, because this transaction collects nothing
    // itself.
    MessageDelivery::deliver<InMsg_MailboxSyncReport>(*this, message, m_onReport);
}
