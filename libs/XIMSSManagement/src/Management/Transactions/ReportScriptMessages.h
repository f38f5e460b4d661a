#pragma once

// Calendar reports, free/busy data, mail rules and server scripts.

#include "Mail/Rules/MailRule.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>
#include <QXmlStreamWriter>
#include <functional>
#include <xmlParser/xmlParser.h>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerReportScriptMessages(InMessageStorage& storage);

/// "calendarReport": a calendar (child "calendar") and its report mode (child
/// "mode"; 1 when it is exactly "notify", else 0).
class InMsg_CalendarReport : public InMessageBase
{
public:
    explicit InMsg_CalendarReport(const QString& id);
    void fillFrom(XMLNode element) override;

    QString calendar() const { return m_calendar; }
    int reportMode() const { return m_reportMode; }

private:
    QString m_calendar;
    int m_reportMode = 0;
};

/// "freeBusyData": a free/busy schedule, kept as the element (shared with its reply, read-only).
class InMsg_FreeBusyData : public InMessageBase
{
public:
    explicit InMsg_FreeBusyData(const QString& id);
    void fillFrom(XMLNode element) override;

    XMLNode rawXml() const { return m_rawXml; }

private:
    XMLNode m_rawXml;
};

/// "rule": one server mail rule; the rule exists (empty) from construction on.
class InMsg_MailRuleList : public InMessageBase
{
public:
    explicit InMsg_MailRuleList(const QString& id);
    void fillFrom(XMLNode element) override;

    QSharedPointer<MailRule> rule() const { return m_rule; }

private:
    QSharedPointer<MailRule> m_rule;
};

/// "scriptResult": what a server script returned; the element is shared with
/// the parsed reply, not copied.
class InMsg_ScriptResult : public InMessageBase
{
public:
    explicit InMsg_ScriptResult(const QString& id);
    void fillFrom(XMLNode element) override;

    XMLNode xml() const { return m_xml; }

private:
    XMLNode m_xml;
};

/// "runScript": written whole: "id", "fileName" (always), "name" (when not
/// empty), then whatever the parameter writer adds inside the element.
class OutMsg_RunScript : public OutMessageBase
{
public:
    using ParameterWriter = std::function<void(QXmlStreamWriter&)>;

    OutMsg_RunScript(const QString& fileName, const QString& entryName, ParameterWriter parameters);
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

private:
    QString m_fileName;
    QString m_entryName;
    ParameterWriter m_parameters;
};

/// "runScript" (Normal): each result goes to the result callback while the receiver exists.
class tran_RunScript : public Transaction
{
public:
    using ResultCallback = std::function<void(QSharedPointer<InMsg_ScriptResult>)>;

    tran_RunScript(const QString& fileName, const QString& entryName, OutMsg_RunScript::ParameterWriter parameters,
        ResultCallback onResult, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    ResultCallback m_onResult;
};
