#include "Transactions/CallSignalRequests.h"

#include "Transactions/AttributeRequest.h"
#include "Transactions/InMessageStorage.tpp"
#include "Transactions/XmlElementWriter.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

/// Appends `<subKey key="key"/>` to @p element.
XMLNode addSubKey(XMLNode& element, const char* key)
{
    XMLNode subKey = element.addChild("subKey");
    subKey.addAttribute("key", key);
    return subKey;
}

/// Moves the reader, which stands on a start element, to the next start
/// element named @p name inside it, at any depth. False when the element ends
/// (the reader then stands on its end) or the input does.
bool findInside(QXmlStreamReader& reader, QLatin1String name, int& depth)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == name) {
                return true;
            }
            ++depth;
        } else if (reader.isEndElement()) {
            if (depth == 0) {
                return false;
            }
            --depth;
        }
    }
    return false;
}

} // namespace

void registerCallSignalMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_BalanceData>(QStringLiteral("balanceData"));
}

tran_SignalBind::OutMsg_SignalBind::OutMsg_SignalBind(const QString& deviceName, bool kill, const SDPObject& sdp)
    : OutMessageBase(QStringLiteral("signalBind"))
    , m_deviceName(deviceName)
    , m_kill(kill)
    , m_sdp(sdp)
{
}

void tran_SignalBind::OutMsg_SignalBind::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    XmlElementWriter root(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("deviceName"), m_deviceName);
    writer.writeAttribute(QStringLiteral("presence"), QStringLiteral("yes"));
    writer.writeAttribute(QStringLiteral("readIM"), QStringLiteral("1"));
    if (m_kill) {
        writer.writeAttribute(QStringLiteral("mode"), QStringLiteral("kill"));
    }
    if (m_sdp.isValid()) {
        m_sdp.toXml(writer);
    }
}

tran_SignalBind::tran_SignalBind(const QString& deviceName, bool kill, QObject* receiver, FinishCallback finish)
    : tran_SignalBind(deviceName, kill, SDPObject(), receiver, std::move(finish))
{
}

tran_SignalBind::tran_SignalBind(
    const QString& deviceName, bool kill, const SDPObject& sdp, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_SignalBind(deviceName, kill, sdp))
    , m_localSdp(sdp)
{
}

OutMsg_SignalUnbind::OutMsg_SignalUnbind()
    : OutMessageBase(QStringLiteral("signalUnbind"))
{
}

OutMsg_BalanceCallLog::OutMsg_BalanceCallLog(const QDateTime& end, int limit)
    : OutMsg_BalanceCallLog(QDateTime(), end, limit)
{
}

OutMsg_BalanceCallLog::OutMsg_BalanceCallLog(const QDateTime& start, const QDateTime& end, int limit)
    : OutMessageBase(QStringLiteral("balance"))
    , m_start(start)
    , m_end(end)
    , m_limit(limit)
{
}

void OutMsg_BalanceCallLog::applyToXML(XMLNode element) const
{
    const QString format = QStringLiteral("yyyyMMdd'T'hhmmss");
    addSubKey(element, "op").addText("calllog");
    if (m_start.isValid()) {
        XMLNode from = addSubKey(element, "timeFrom");
        AttributeRequest::addTextChild(from, "date", m_start.toString(format));
    }
    XMLNode till = addSubKey(element, "timeTill");
    AttributeRequest::addTextChild(till, "date", m_end.toString(format));
    XMLNode limit = addSubKey(element, "limit");
    AttributeRequest::addTextChild(limit, "number", QString::number(m_limit));
}

InMsg_BalanceData::InMsg_BalanceData(const QString& id)
    : InMessageBase(id, QStringLiteral("balanceData"))
{
}

void InMsg_BalanceData::fillFrom(XMLNode element)
{
    QXmlStreamReader reader(XmlNodeUtils::toXmlString(element, true));
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("balanceData")) {
        return;
    }
    // Elements of other names are not skipped: the reader walks into them, so
    // a "subKey" they hold is read by the same rules.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("subKey")) {
            continue;
        }
        const QString key = reader.attributes().value(QLatin1String("key")).toString();
        int depth = 0;
        if (key == QLatin1String("amount")) {
            const int amount = findInside(reader, QLatin1String("number"), depth)
                ? reader.readElementText(QXmlStreamReader::IncludeChildElements).toInt()
                : 0;
            if (amount == 0) {
                return;
            }
            m_calls.reserve(std::clamp(amount, 0, MaxReservedCalls));
        } else if (key == QLatin1String("calllog")) {
            m_dataType = 9;
            while (findInside(reader, QLatin1String("subValue"), depth)) {
                const QSharedPointer<CallHistoryEntry> entry = CallHistoryEntry::fromXml(reader);
                if (entry->dialogApp().isEmpty()) {
                    m_calls.append(entry);
                }
            }
        }
    }
}
