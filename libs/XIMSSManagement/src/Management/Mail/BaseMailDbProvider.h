#pragma once

#include "Database/DbProvider.h"
#include "Mail/EMail.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>

/// The table "Mails": one row per message with its headers, attachment header,
/// plain-text preview, object state and, once fetched, its details. The details
/// column is ignored by the generic statements: it is written by
/// MailDbProvider::updateDetails() and read by loadDetails().
///
/// Every mail connection gets the SQL function "XIMSSToPlainText" (the preview of
/// a stored details text) from the database driver, which installs it on each
/// connection as it opens; the mail schema updates call it. The mail list's text search uses
/// the function "FoldedContains" of the same kind (see foldedContainsCondition()).
class BaseMailDbProvider : public DbProvider<Kestrune::Mail::EMail>
{
public:
    explicit BaseMailDbProvider(const QSqlDatabase& db);

    /// The attachment list as an indented JSON array of {"file", "type"}; empty for an empty list.
    static QByteArray serializeAttachmentHeader(const Kestrune::Mail::EMail::Files& files);
    /// The list back (names and subtypes only); an empty list for anything but a JSON array.
    static Kestrune::Mail::EMail::Files deserializeAttachmentHeader(const QByteArray& header);

    /// The stored details of the message (by local id and folder) in @p table, as
    /// the statement needs the name (quoted or qualified); null when there is none.
    QString loadDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail, const QString& table) const;
    virtual QString loadDetails(const QSharedPointer<Kestrune::Mail::EMail>& mail) const;

    /// The sender as the message list shows and sorts it: display name, a blank, address
    /// (NULL parts as empty texts). The list's view and the sender index both use this
    /// exact text, which SQLite needs to match the index to the list's order.
    static QString senderSortExpression();

    /// Installs "XIMSSToPlainText" on every connection the database driver opens
    /// from now on. Runs once at application start; safe to call again.
    static void registerPlainTextFunction();
    /// The condition that @p expression, folded to case as Qt folds text for every script
    /// ("Привет" and "привет", "Ø" and "ø" fold alike; SQLite's own LIKE and lower() fold
    /// ASCII only), holds the text bound to its "?", folded by QString::toCaseFolded(): a
    /// literal part ("%", "_" and every other character match themselves). NULL for NULL.
    static QString foldedContainsCondition(const QString& expression);
    /// The preview of a stored details text, as EMail::generatePlainText makes it.
    static QString plainTextOfDetails(const QString& details);
};
