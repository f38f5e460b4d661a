#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace XimssTest {

/// A folder view that a session has opened on a mailbox: the view name the
/// client chose, what it asked to see, and the state of the mailbox as last
/// reported to the client, against which "folderSync" reports the changes.
struct FolderView
{
    QString name; ///< the view name, echoed in every report
    QString ownerLogin; ///< the account that holds the mailbox
    QString mailbox; ///< the mailbox's name inside that account
    QString requestedMailbox; ///< the name as the client sent it ("~owner/Name" for another account's)
    QStringList fields;
    QString sortField = QStringLiteral("INTERNALDATE");
    bool ascending = true;
    bool hideDeleted = false;

    struct Known
    {
        QString flags;
        int attrsVersion = 0;
    };
    quint32 uidValidity = 0;
    QVector<int> order; ///< UIDs in view order, as last reported
    QHash<int, int> indexOfUid;
    QHash<int, Known> known; ///< by UID
    /// A "notify" report was sent and the client has not synchronised since.
    bool notifyPending = false;
};

} // namespace XimssTest
