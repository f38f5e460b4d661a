#pragma once

// Server operations reached through the server's command-line interface.

#include "Transactions/CliCommand.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>

/// "cliExecute" (High): runs one command line; the outcome is the response
/// code and text.
class tran_CliExecute : public Transaction
{
public:
    /// Written whole: "report"="xml", then "id", then the command line as
    /// character data.
    class OutMsg_CliExecute : public OutMessageBase
    {
    public:
        explicit OutMsg_CliExecute(QSharedPointer<CliCommand> command);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QSharedPointer<CliCommand> m_command;
    };

    tran_CliExecute(QSharedPointer<CliCommand> command, QObject* receiver, FinishCallback finish);

    /// The command, so that the finish callback can tell which command was answered.
    QSharedPointer<CliCommand> command() const { return m_command; }

private:
    QSharedPointer<CliCommand> m_command;
};
