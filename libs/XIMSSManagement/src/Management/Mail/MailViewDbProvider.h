#pragma once

#include "Mail/BaseMailDbProvider.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

/// One page of the message list, read from a known message instead of by counting
/// rows from the top: the rows after the anchor message (or, reading backwards, before
/// it), @p skip rows further on. Without an anchor the page is counted from the list's
/// start (backwards: from its end). The list's order is the sort expression in
/// @p order, then "IID" ascending.
struct MailPageRequest
{
    QString where; ///< the filter, SQL without WHERE, "?" for @p values
    QList<QVariant> values;
    QString sortExpression; ///< an expression over the view's columns
    Qt::SortOrder order = Qt::AscendingOrder; ///< the SQL direction of the expression
    bool backward = false;
    int anchorIid = -1; ///< none when negative
    QString anchorMailbox; ///< tells an archived message from a server one of the same local id
    int skip = 0;
    int limit = 100;
};

/// The account's and the archive's "Mails" tables as one list: a temporary view
/// "Mails_tmpView" over both, with the computed columns "FullFrom" (display name, a
/// blank, address), "isUnseen" (no "Seen" flag, or an "Unseen" one), "isFavorite" (the
/// "Flagged" flag) and "isAttachment". After prepare() the generic selects read the
/// view. The view lives on the connection it was made on, so every connection
/// (each worker's clone) prepares its own provider. While the archive is empty the
/// view covers the account's table only, which lets SQLite use its indexes.
///
/// This form is the part of the mail service's view that the message list uses.
class MailViewDbProvider : public BaseMailDbProvider
{
public:
    MailViewDbProvider(const QString& archivePath, const QSqlDatabase& db);

    /// Attaches the archive as "local_db" and creates the view; false on failure (see
    /// lastError()), also when the archive's file does not exist.
    bool prepare() override;

    /// Attaches the database file @p path under the schema name @p alias (an identifier);
    /// false when the file does not exist or the statement fails.
    bool attachExternalDatabase(const QString& path, const QString& alias);
    bool detachExternalDatabase(const QString& alias);
    /// The attached archive's table: "local_db.Mails" after prepare().
    QString attachmentDbTable() const;

    using BaseMailDbProvider::selectCount;
    /// Matching messages of both tables; -1 on failure.
    qint64 selectCount(const QString& where, const QList<QVariant>& values) const override;
    /// The details from the account's table, or from the archive's for a local folder.
    QString loadDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail) const override;
    /// The zero-based position of the message @p iid among the matching rows in
    /// that order (then by local id); -1 when it is not among them.
    int selectRowNumber(const QString& where, const QList<QVariant>& values, const QString& orderColumn,
        Qt::SortOrder order, int iid) const;
    /// The rows of @p request in list order. Each statement walks an index range
    /// from the anchor's sort value, so a page costs the same wherever it lies.
    /// @p anchorFound is false (and nothing is read) when the anchor message is no
    /// longer stored; an empty list with isError() is a failure.
    QVector<QSharedPointer<Kestrune::Mail::EMail>> selectPage(const MailPageRequest& request, bool& anchorFound) const;
    /// Positions, as selectRowNumber() gives them, of several messages in one reading:
    /// the local id and folder name of each of the @p wanted messages found, with its
    /// position. The list is read from both ends up to the last of the @p wanted
    /// messages (local id and folder name) only: messages near its top or its bottom cost
    /// little (those met from the bottom also a count of the list).
    struct Position
    {
        int iid = -1;
        QString mailbox;
        int row = -1;
    };
    QVector<Position> selectRowNumbers(const QString& where, const QList<QVariant>& values, const QString& orderColumn,
        Qt::SortOrder order, const QVector<QPair<int, QString>>& wanted) const;
    /// Whether the message's own values (with its computed sender text) meet @p where.
    bool matches(
        const QSharedPointer<Kestrune::Mail::EMail>& mail, const QString& where, const QList<QVariant>& values) const;

    static QString viewName() { return QStringLiteral("Mails_tmpView"); }

private:
    /// (Re)makes the view for the archive's current state: the archive's table
    /// joins it only when it holds messages.
    bool createView() const;

    /// The statement of matches(), kept prepared while its filter stays the same: messages
    /// announced one by one during a sync are checked without compiling SQL for each.
    mutable QSqlQuery m_matchQuery;
    mutable QString m_matchSql;
    QString m_archivePath;
    QString m_attachedAlias;
    QString m_mainTable;
    mutable bool m_viewMade = false;
    mutable bool m_viewWithArchive = false;
};
