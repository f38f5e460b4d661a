#pragma once

// The command factory of MailRuleManager, a template that needs the mail manager whole.

#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"

#include "LibAssertion/Assert.h"

#include <QMutexLocker>

template <typename T>
T* MailRuleManager::createMailRuleCommand(QSharedPointer<MailRule> rule)
{
    QMutexLocker locker(&m_lock);
    auto* command = new T(m_mailManager->agent(), m_database, std::move(rule), this);
    LIB_ASSERT(command, "");
    connect(command, &AbstractCommand::error, m_mailManager, &FolderManager::error);
    return command;
}
