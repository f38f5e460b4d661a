#include "Transactions/ReportScriptMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Transactions/MessageDelivery.h"
#include "Transactions/XmlElementWriter.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QXmlStreamReader>

void registerReportScriptMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_MailRuleList>(QStringLiteral("rule"));
    storage.registerMessage<InMsg_CalendarReport>(QStringLiteral("calendarReport"));
    storage.registerMessage<InMsg_FreeBusyData>(QStringLiteral("freeBusyData"));
    storage.registerMessage<InMsg_ScriptResult>(QStringLiteral("scriptResult"));
}

InMsg_CalendarReport::InMsg_CalendarReport(const QString& id)
    : InMessageBase(id, QStringLiteral("calendarReport"))
{
}

void InMsg_CalendarReport::fillFrom(XMLNode element)
{
    QXmlStreamReader reader(XmlNodeUtils::toXmlString(element, true));
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("calendarReport")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("calendar")) {
                m_calendar = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (reader.name() == QLatin1String("mode")) {
                if (reader.readElementText(QXmlStreamReader::IncludeChildElements) == QLatin1String("notify")) {
                    m_reportMode = 1;
                }
            } else {
                reader.skipCurrentElement();
            }
        }
    }
}

InMsg_FreeBusyData::InMsg_FreeBusyData(const QString& id)
    : InMessageBase(id, QStringLiteral("freeBusyData"))
{
}

void InMsg_FreeBusyData::fillFrom(XMLNode element)
{
    m_rawXml = element;
}

InMsg_MailRuleList::InMsg_MailRuleList(const QString& id)
    : InMessageBase(id, QStringLiteral("rule"))
    , m_rule(QSharedPointer<MailRule>::create())
{
}

void InMsg_MailRuleList::fillFrom(XMLNode element)
{
    const QString text = XmlNodeUtils::toXmlString(element, true);
    if (!text.isEmpty()) {
        m_rule->fromXml(text);
    }
}

InMsg_ScriptResult::InMsg_ScriptResult(const QString& id)
    : InMessageBase(id, QStringLiteral("scriptResult"))
{
}

void InMsg_ScriptResult::fillFrom(XMLNode element)
{
    m_xml = element;
}

OutMsg_RunScript::OutMsg_RunScript(const QString& fileName, const QString& entryName, ParameterWriter parameters)
    : OutMessageBase(QStringLiteral("runScript"))
    , m_fileName(fileName)
    , m_entryName(entryName)
    , m_parameters(std::move(parameters))
{
}

void OutMsg_RunScript::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    XmlElementWriter root(writer, name);
    writer.writeAttribute(QStringLiteral("id"), id);
    writer.writeAttribute(QStringLiteral("fileName"), m_fileName);
    if (!m_entryName.isEmpty()) {
        writer.writeAttribute(QStringLiteral("name"), m_entryName);
    }
    if (m_parameters) {
        m_parameters(writer);
    }
}

tran_RunScript::tran_RunScript(const QString& fileName, const QString& entryName,
    OutMsg_RunScript::ParameterWriter parameters, ResultCallback onResult, QObject* receiver, FinishCallback finish)
    : Transaction(Normal, receiver, std::move(finish), new OutMsg_RunScript(fileName, entryName, std::move(parameters)))
    , m_onResult(std::move(onResult))
{
}

void tran_RunScript::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    MessageDelivery::deliver<InMsg_ScriptResult>(*this, message, m_onResult);
}
