#pragma once

// Copying, moving and removing messages of a folder view by their UIDs.

#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"

#include <QList>
#include <QString>
#include <QVector>
#include <vector>

/// Adds one child "UID" per UID to @p element, in the order given, duplicates kept.
template <typename Container>
void addUidChildren(XMLNode& element, const Container& uids)
{
    for (const int uid : uids) {
        AttributeRequest::addTextChild(element, "UID", QString::number(uid));
    }
}

/// "messageCopy": "folder" (the source view), "targetMailbox", "encrypt"="yes"
/// only when asked for, then one "UID" child per UID.
class OutMsg_MessageCopy : public AttributeRequest
{
public:
    OutMsg_MessageCopy(const QVector<int>& uids, const QString& folder, const QString& targetMailbox, bool encrypt);
    void applyToXML(XMLNode element) const override;

private:
    QVector<int> m_uids;
};

/// "messageCopy" (High).
class tran_MessageCopy : public Transaction
{
public:
    tran_MessageCopy(const QVector<int>& uids, const QString& folder, const QString& targetMailbox, bool encrypt,
        QObject* receiver, FinishCallback finish);
};

/// "messageMove" (High).
class tran_MessageMove : public Transaction
{
public:
    /// "folder", "targetMailbox", then one "UID" child per UID.
    class OutMsg_MessageMove : public AttributeRequest
    {
    public:
        OutMsg_MessageMove(const std::vector<int>& uids, const QString& folder, const QString& targetMailbox);
        void applyToXML(XMLNode element) const override;

    private:
        std::vector<int> m_uids;
    };

    tran_MessageMove(const std::vector<int>& uids, const QString& folder, const QString& targetMailbox,
        QObject* receiver, FinishCallback finish);
};

/// "messageRemove" (High).
class tran_MessageRemove : public Transaction
{
public:
    /// How the server removes the messages; None leaves it to the server.
    enum Mode : int { None = 0, Immediately = 1, MoveToTrash = 2, Mark = 3 };

    /// "folder", then "mode" only when the mode is not None, then one "UID" child per UID.
    class OutMsg_MessageRemove : public AttributeRequest
    {
    public:
        OutMsg_MessageRemove(const QString& folder, QList<int> uids, tran_MessageRemove::Mode mode);
        void applyToXML(XMLNode element) const override;

        /// The "mode" text of this request.
        QString modeToString() const;
        /// "Immediately", "Move To Trash", "Mark"; empty for None or any other value.
        static QString modeToString(tran_MessageRemove::Mode mode);

    private:
        QList<int> m_uids;
        tran_MessageRemove::Mode m_mode;
    };

    tran_MessageRemove(const QString& folder, QList<int> uids, Mode mode, QObject* receiver, FinishCallback finish);
    tran_MessageRemove(const QString& folder, QList<int> uids, QObject* receiver, FinishCallback finish);
    tran_MessageRemove(const QString& folder, int uid, Mode mode, QObject* receiver, FinishCallback finish);
    tran_MessageRemove(const QString& folder, int uid, QObject* receiver, FinishCallback finish);
};
