#pragma once

#include "Transactions/TransactionErrorInfo.h"

#include <QString>

/// One journalled change of a server object, waiting for the server: the row's
/// own key, the object's local key ("IID" of its table), the command's name and
/// parameters, and the server's error of the last attempt (empty while none).
class OfflineChange
{
public:
    int id() const { return _id; }
    void setId(int id) { _id = id; }
    /// The object's local key, 64 bits wide as SQLite's keys are.
    qint64 iid() const { return _iid; }
    void setIid(qint64 iid) { _iid = iid; }
    QString command() const { return _command; }
    void setCommand(const QString& command) { _command = command; }
    QString param() const { return _param; }
    void setParam(const QString& param) { _param = param; }
    TransactionErrorInfo errorInfo() const { return _errorInfo; }
    void setErrorInfo(const TransactionErrorInfo& errorInfo) { _errorInfo = errorInfo; }

    /// True when the command is empty, whatever the other fields hold.
    bool isEmpty() const { return _command.isEmpty(); }

private:
    int _id = -1;
    qint64 _iid = -1;
    QString _command;
    QString _param;
    TransactionErrorInfo _errorInfo;
};
