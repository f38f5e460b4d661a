#pragma once

#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>
#include <QString>

/// What the folder dialogs ask of a module's folder manager.
class IFolderManager
{
public:
    virtual ~IFolderManager() = default;
    virtual void createMailbox(const QString& name) = 0;
    virtual void renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> folder, const QString& newName) = 0;
};
