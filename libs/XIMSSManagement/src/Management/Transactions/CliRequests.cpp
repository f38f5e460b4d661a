#include "Transactions/CliRequests.h"

#include "Transactions/XmlElementWriter.h"

#include <QXmlStreamWriter>

tran_CliExecute::OutMsg_CliExecute::OutMsg_CliExecute(QSharedPointer<CliCommand> command)
    : OutMessageBase(QStringLiteral("cliExecute"))
    , m_command(std::move(command))
{
}

void tran_CliExecute::OutMsg_CliExecute::applyToXML(const QString& name, const QString& id, QString& out) const
{
    QXmlStreamWriter writer(&out);
    XmlElementWriter root(writer, name);
    writer.writeAttribute(QStringLiteral("report"), QStringLiteral("xml"));
    writer.writeAttribute(QStringLiteral("id"), id);
    if (m_command) {
        writer.writeCharacters(m_command->toXml());
    }
}

tran_CliExecute::tran_CliExecute(QSharedPointer<CliCommand> command, QObject* receiver, FinishCallback finish)
    : Transaction(High, receiver, std::move(finish), new OutMsg_CliExecute(command))
    , m_command(std::move(command))
{
}
