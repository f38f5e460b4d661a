#pragma once

#include "ACL/DomainType.h"

#include <QString>
#include <QStringList>

/// The account's sender of the notice mail about shared access to a folder. The mail
/// plug-in implements it; the folder managers of every module find it among the agent's
/// plug-ins (under the name "MailManager") after a change of a folder's access list.
class IAccessNoticeSender
{
public:
    virtual ~IAccessNoticeSender() = default;
    virtual void sendACLMail(
        Kestrune::Environment::DomainType type, const QString& folderName, const QStringList& receivers)
        = 0;
};
