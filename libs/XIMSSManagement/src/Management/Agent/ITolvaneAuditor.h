#pragma once

#include <QString>
#include <QtPlugin>

/// The auditor plug-in, loaded from the program's "plugins" folder: it supplies the passphrase
/// of the local databases. An empty passphrase leaves them plain SQLite.
class ITolvaneAuditor
{
public:
    virtual ~ITolvaneAuditor() = default;
    virtual QString databasePassphrase() const = 0;
};

#define ITolvaneAuditor_iid "Tolvane.ITolvaneAuditor"
Q_DECLARE_INTERFACE(ITolvaneAuditor, ITolvaneAuditor_iid)
