#include "Mail/RuleService/MailRuleCommand.h"

#include "Mail/RuleService/MailRuleTables.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QCoreApplication>

using Kestrune::Environment::ObjectState;

namespace {

/// A refusal of the client itself, not of the network: the replay does not retry it.
constexpr int UnreadableCode = 400;

} // namespace

MailRuleCommand::MailRuleCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
    QSharedPointer<MailRule> rule, QObject* parent)
    : AbstractCommand(agent, database, parent)
    , m_rule(std::move(rule))
{
    setOfflineProvider(new MailRulesOfflineChangesDbProvider(database));
}

MailRuleCommand::MailRuleCommand(
    Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : MailRuleCommand(agent, database, QSharedPointer<MailRule>(), parent)
{
}

MailRuleCommand::~MailRuleCommand() = default;

qint64 MailRuleCommand::iid() const
{
    return m_rule ? m_rule->id() : -1;
}

bool MailRuleCommand::updateRecord(const ObjectState& state)
{
    if (!m_rule) {
        return true;
    }
    if (m_rule->objectState() == Kestrune::Environment::osNew && state == Kestrune::Environment::osChanged) {
        return true;
    }
    m_rule->setObjectState(state);
    MailRulesDbProvider rules(database());
    if (!rules.updateObjectState(m_rule->id(), state)) {
        const DBErrorInfo info(rules.lastError());
        KLOG_CRITICAL(Kestrune::LoggerRegistry::instance()->defaultLogger(), "{}", info.toQString());
        Q_EMIT error(createDefaultNotificationError(info));
        return false;
    }
    return true;
}

NotificationError MailRuleCommand::createDefaultNotificationError(
    const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const
{
    const QString header = QCoreApplication::translate("MailRuleCommand", "Failed to ")
        + QCoreApplication::translate("MailRuleCommand", command().toUtf8().constData());
    NotificationError notice(header, NotificationError::detailsToString(details), details);
    if (m_rule) {
        notice = NotificationError(header, m_rule->name(), details);
    }
    return notice;
}

void MailRuleCommand::failUnreadable()
{
    KLOG_CRITICAL(
        Kestrune::LoggerRegistry::instance()->defaultLogger(), "The parameters of {} cannot be read.", command());
    emitFailure(TransactionErrorInfo(UnreadableCode, QStringLiteral("The queued change cannot be read"), command()));
}

bool MailRuleCommand::isDoneOnServer() const
{
    if (!m_doneOnServer || !m_doneOnServer()) {
        return false;
    }
    KLOG_INFO(Kestrune::LoggerRegistry::instance()->defaultLogger(),
        "The queued {} is on the server already; not sent again.", command());
    return true;
}
