#pragma once

// A search inside an open folder view.

#include "Transactions/AttributeRequest.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Mail/Mailbox.h"

#include <QDate>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerFolderSearchMessages(InMessageStorage& storage);

/// "folderSearch": "folder", "filter", then one child "UID" (by UID) or
/// "index" (by position) with "from" and "till".
class OutMsg_FolderSearch : public AttributeRequest
{
public:
    OutMsg_FolderSearch(const QString& folder, const QString& filter, bool byUid, int from, int till);
    /// The filter is built from the dates (see filterFrom()).
    OutMsg_FolderSearch(const QString& folder, const QDate& since, const QDate& before, bool byUid, int from, int till);
    void applyToXML(XMLNode element) const override;

    /// "SINCE dd-MMM-yyyy " for a valid @p since, then "BEFORE dd-MMM-yyyy" for
    /// a valid @p before; empty when neither is valid.
    static QString filterFrom(const QDate& since, const QDate& before);

private:
    bool m_byUid;
    int m_from;
    int m_till;
};

/// "folderSearchResult": the UIDs or positions found, in document order.
class InMsg_FolderSearchResult : public InMessageBase
{
public:
    explicit InMsg_FolderSearchResult(const QString& id);
    /// Each child "UID" or "index" adds its text as a number (0 when it is none).
    void fillFrom(XMLNode element) override;

    const QVector<int>& numbers() const { return m_numbers; }

private:
    QVector<int> m_numbers;
};

/// "folderSearch" (Normal) on the mailbox's view: each result goes to the
/// result callback while the receiver exists.
class tran_FolderSearch : public Transaction
{
public:
    using ResultCallback = std::function<void(QSharedPointer<InMsg_FolderSearchResult>)>;

    tran_FolderSearch(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& filter, bool byUid, int from,
        int till, ResultCallback onResult, QObject* receiver, FinishCallback finish);
    tran_FolderSearch(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QDate& since, const QDate& before,
        bool byUid, int from, int till, ResultCallback onResult, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    ResultCallback m_onResult;
};
