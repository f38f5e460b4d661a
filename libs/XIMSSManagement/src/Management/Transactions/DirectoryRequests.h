#pragma once

// Searching the server's directory and listing the account's datasets.

#include "Transactions/AttributeRequest.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerDirectoryMessages(InMessageStorage& storage);

/// "directoryData": one directory entry, kept as the element's formatted XML text.
class InMsg_DirectoryData : public InMessageBase
{
public:
    explicit InMsg_DirectoryData(const QString& id);
    void fillFrom(XMLNode element) override;

    QString xml() const { return m_xml; }

private:
    QString m_xml;
};

/// "datasetData": one dataset entry: its name ("name") and, from the children
/// keyed "modtime", "addressbook.Email" or "addressbook.EMail" and
/// "addressbook.CommonName", the modification time, address and display name.
class InMsg_DatasetData : public InMessageBase
{
public:
    explicit InMsg_DatasetData(const QString& id);
    void fillFrom(XMLNode element) override;

    QString recName() const { return m_name; }
    QString recModTime() const { return m_modTime; }
    QString recEmail() const { return m_email; }
    QString recDisplayName() const { return m_displayName; }

private:
    QString m_name;
    QString m_modTime;
    QString m_email;
    QString m_displayName;
};

/// "datasetSubset": one subset of a dataset ("dataset").
class InMsg_DatasetSubset : public InMessageBase
{
public:
    explicit InMsg_DatasetSubset(const QString& id);
    void fillFrom(XMLNode element) override;

    QString datasetName() const { return m_datasetName; }

private:
    QString m_datasetName;
};

/// "listDirectory" (Low): each entry found goes to the per-result callback
/// while the receiver exists.
class tran_ListDirectory : public Transaction
{
public:
    using ResultCallback = std::function<void(QSharedPointer<InMsg_DirectoryData>)>;

    /// "limit", "baseDN", "scope"="sub", "cookie" (only with a cookie, then also
    /// when empty), "filter" (only when not empty), then the ten "field" children.
    class OutMsg_ListDirectory : public AttributeRequest
    {
    public:
        /// Limit 1000, no cookie, no filter.
        explicit OutMsg_ListDirectory(const QString& baseDN);
        OutMsg_ListDirectory(const QString& baseDN, unsigned int limit, const QString& filter);
        OutMsg_ListDirectory(const QString& baseDN, unsigned int limit, const QString& cookie, const QString& filter);
        void applyToXML(XMLNode element) const override;

    private:
        OutMsg_ListDirectory(
            const QString& baseDN, unsigned int limit, const QString& cookie, bool hasCookie, const QString& filter);
    };

    tran_ListDirectory(const QString& baseDN, ResultCallback onResult, QObject* receiver, FinishCallback finish);
    tran_ListDirectory(const QString& baseDN, unsigned int limit, const QString& filter, ResultCallback onResult,
        QObject* receiver, FinishCallback finish);
    /// Continues a paged listing with the cookie of the previous page.
    tran_ListDirectory(const QString& baseDN, unsigned int limit, const QString& cookie, const QString& filter,
        ResultCallback onResult, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    tran_ListDirectory(
        OutMsg_ListDirectory* request, ResultCallback onResult, QObject* receiver, FinishCallback finish);

    ResultCallback m_onResult;
};

/// "datasetList" (Low): each entry goes to the per-entry callback, with the
/// dataset name, while the receiver exists.
class tran_DatasetList : public Transaction
{
public:
    using EntryCallback = std::function<void(const QString&, QSharedPointer<InMsg_DatasetData>)>;

    /// "dataset" with the name unchanged.
    class OutMsg_DatasetList : public AttributeRequest
    {
    public:
        explicit OutMsg_DatasetList(const QString& dataset);
    };

    tran_DatasetList(const QString& dataset, EntryCallback onEntry, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    EntryCallback m_onEntry;
    QString m_dataset;
};

/// "datasetListSubsets" (Low): collects the subset names, in arrival order,
/// whether or not the receiver exists.
class tran_DatasetListSubsets : public Transaction
{
public:
    /// "dataset"="~name/".
    class OutMsg_DatasetListSubsets : public AttributeRequest
    {
    public:
        explicit OutMsg_DatasetListSubsets(const QString& dataset);
    };

    tran_DatasetListSubsets(const QString& dataset, QObject* receiver, FinishCallback finish);

    QVector<QString> getDatasets() const { return m_datasets; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QVector<QString> m_datasets;
};

/// "datasetRemove" (Low): removes a whole dataset of the account ("ifExists"="yes", so a
/// missing one is no error).
class tran_DatasetRemove : public Transaction
{
public:
    class OutMsg_DatasetRemove : public AttributeRequest
    {
    public:
        explicit OutMsg_DatasetRemove(const QString& dataset);
    };

    tran_DatasetRemove(const QString& dataset, QObject* receiver, FinishCallback finish);
};
