#pragma once

#include <QJsonArray>
#include <QPair>
#include <QString>
#include <QVector>

namespace XimssTest {

class HandlerTable;
class ServerState;

/// One entry of the server's directory: its distinguished name and its attributes in order
/// ("cn", "mail", "o", "ou", "telephoneNumber", "mobile", "title", "jpegPhoto", ...).
struct DirectoryEntry
{
    QString dn;
    QVector<QPair<QString, QString>> attributes;

    QString value(const QString& name) const;
};

/// The directory of the server's domain beyond its accounts (each account is listed too, as
/// "uid=<login>,o=<domain>" with its real name and address).
struct DirectoryStore
{
    QVector<DirectoryEntry> entries;

    /// Where a paged listing's last page stopped, so that its next page goes on from there
    /// instead of counting the matches from the first entry again: the listing (base DN and
    /// filter), the matches before the next page, the position of the next page's first entry
    /// among the accounts and entries, how many there were and that entry's name (a changed
    /// directory counts again).
    struct Resume
    {
        QString listing;
        int matched = 0;
        int position = 0;
        int total = 0;
        QString dn;
    };
    QVector<Resume> resumes;
};

/// "listDirectory baseDN=… scope=sub limit=… [cookie=…] [filter=…]" with "field" children:
/// the entries under the base DN that match the RFC 4515 filter, each as a "directoryData"
/// with the asked fields. With a "cookie" attribute the listing is paged: the last entry of a
/// page that more entries follow carries the cookie of the next page.
void registerDirectoryRequests(HandlerTable& table);

/// Reads the fixture's "directory": objects with "dn" and attribute values.
void loadDirectoryFixture(const QJsonArray& entries, ServerState& state);

/// Adds @p count made-up people under "ou=People,o=<domain>" (the same for the same seed).
void generateDirectory(ServerState& state, int count, quint32 seed = 1);

/// Whether @p entry matches the RFC 4515 @p filter; an empty filter matches everything and
/// one that does not parse matches nothing.
bool matchesFilter(const DirectoryEntry& entry, const QString& filter);

} // namespace XimssTest
