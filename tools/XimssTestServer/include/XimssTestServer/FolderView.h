#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace XimssTest {

struct ReportFieldCache;

/// What each message's text gave a view's reports (by UID), so that browsing the same
/// messages again does not parse them again; see reportFields(). An entry holds 1-2 KB, so
/// the cache keeps at most Limit of them and lets the least recently used go first.
class ReportCache
{
public:
    static constexpr int Limit = 2048;

    /// The entry of @p uid, made empty when there is none; it counts as used now. The
    /// reference stays valid until the next call.
    std::shared_ptr<const ReportFieldCache>& slot(int uid);
    /// Keeps the entries whose UID @p keep accepts.
    template <typename Keep>
    void retain(Keep keep)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (keep(it.key())) {
                ++it;
            } else {
                it = m_entries.erase(it);
            }
        }
    }
    int size() const { return m_entries.size(); }
    bool contains(int uid) const { return m_entries.contains(uid); }

private:
    struct Entry
    {
        std::shared_ptr<const ReportFieldCache> fields;
        quint64 lastUse = 0;
    };
    /// Drops the least recently used entries down to three quarters of Limit.
    void evict();

    QHash<int, Entry> m_entries;
    quint64 m_clock = 0;
};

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
    mutable ReportCache reportCache;
};

} // namespace XimssTest
