#pragma once

// The requests that read and write the attributes of a stored file or directory: the access
// password of its protected link ("accessPwd") and its access-control list ("ACL"). The
// password itself is never logged: the network log masks the content of "accessPwd".

#include "ACL/ACLData.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/StorageInMessages.h"
#include "Transactions/Transaction.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedPointer>
#include <QVector>
#include <functional>

namespace Kestrune::Storage {

/// "fileAttrRead" (Low) of one entry: one "field" child per attribute name, in the given order.
/// Every "fileAttrData" of the answer goes to the callback (when set, while the receiver
/// exists), and the transaction keeps a copy of the last one's attributes.
class tran_FileAttrRead : public Transaction
{
public:
    using AttrDataCallback = std::function<void(QSharedPointer<InMsg_FileAttrData>)>;

    class OutMsg_FileAttrRead : public AttributeRequest
    {
    public:
        OutMsg_FileAttrRead(const QString& fileName, const QVector<QString>& fields);
        void applyToXML(XMLNode element) const override;

    private:
        QVector<QString> m_fields;
    };

    tran_FileAttrRead(const QString& fileName, const QVector<QString>& fields, AttrDataCallback onData,
        QObject* receiver, FinishCallback onFinished);

    QString fileName() const { return m_fileName; }
    QVector<QString> fields() const { return m_fields; }
    /// The attributes of the last "fileAttrData" received; empty before one came.
    QMap<QString, QString> attributes() const { return m_attributes; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_fileName;
    QVector<QString> m_fields;
    AttrDataCallback m_onData;
    QMap<QString, QString> m_attributes;
};

/// "fileAttrWrite" request: "fileName" and the given attribute elements as children, in order.
class OutMsg_FileAttrWrite : public AttributeRequest
{
public:
    OutMsg_FileAttrWrite(const QString& fileName, const QList<XMLNode>& nodes);
    /// One child per pair, named by the name: the value as its text, or, for an empty value,
    /// no text and the attribute "mode" = "delete".
    OutMsg_FileAttrWrite(const QString& fileName, const QList<QPair<QString, QString>>& values);
    void applyToXML(XMLNode element) const override;

private:
    QList<XMLNode> m_nodes;
};

/// "fileAttrWrite" (High) of one entry.
class tran_FileAttrWrite : public Transaction
{
public:
    tran_FileAttrWrite(
        const QString& fileName, const QList<XMLNode>& nodes, QObject* receiver, FinishCallback onFinished);
    tran_FileAttrWrite(const QString& fileName, const QList<QPair<QString, QString>>& values, QObject* receiver,
        FinishCallback onFinished);

    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
};

/// The access-control list of an entry: an attribute write of one "ACL" element. Keeps the
/// list it writes.
class tran_FileAclWrite : public tran_FileAttrWrite
{
public:
    tran_FileAclWrite(const QString& fileName, const XMLNode& aclElement, const Kestrune::Environment::ACLData& acl,
        QObject* receiver, FinishCallback onFinished);

    const Kestrune::Environment::ACLData& acl() const { return m_acl; }

private:
    Kestrune::Environment::ACLData m_acl;
};

/// The access password of an entry: an attribute write of "accessPwd" holding one "key" with
/// the password as text (the empty password takes the protected link away). Keeps the password.
class tran_FileAttrPassword : public tran_FileAttrWrite
{
public:
    tran_FileAttrPassword(
        const QString& fileName, const QString& password, QObject* receiver, FinishCallback onFinished);

    /// Never to be logged.
    QString password() const { return m_password; }

    /// The "accessPwd" element for @p password.
    static XMLNode passwordElement(const QString& password);

private:
    QString m_password;
};

} // namespace Kestrune::Storage
