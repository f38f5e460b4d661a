#pragma once

#include <QtCore/QDataStream>
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QSet>
#include <QtCore/QString>

/// The folders a user has expanded in a folder tree, per account (the account's
/// peer to the full names of its expanded folders). An account may be present
/// with an empty set. Copies share their data until one of them changes.
class ExpandedFolders
{
public:
    using FolderMap = QMap<QString, QSet<QString>>;

    /// The account's expanded folders; empty when the account has no entry.
    QSet<QString> folders(const QString& peer) const;
    /// The accounts that have an entry.
    QSet<QString> keys() const;

    /// Adds @p folder to the account's set, creating the entry when needed.
    void insert(const QString& peer, const QString& folder);
    /// Replaces @p oldName by @p newName when the account's set holds it; otherwise
    /// changes nothing and creates no entry.
    void replace(const QString& peer, const QString& oldName, const QString& newName);
    /// Forgets @p folder and every folder below it (a name that begins with the
    /// folder's name and the hierarchy separator). A sibling that merely shares the
    /// prefix ("Workshop" beside "Work") stays. The account keeps its entry, also
    /// when empty; an account whose set is empty or absent loses its entry.
    void remove(const QString& peer, const QString& folder);

    const FolderMap& folderMap() const { return m_folders; }
    void setFolderMap(const FolderMap& folders) { m_folders = folders; }

    bool operator==(const ExpandedFolders& other) const { return m_folders == other.m_folders; }
    bool operator!=(const ExpandedFolders& other) const { return !(*this == other); }

    /// The separator of folder hierarchies in the full names of every folder tree.
    static constexpr QChar separator() { return QLatin1Char('/'); }
    /// Whether @p name is @p folder or lies below it.
    static bool isSameOrBelow(const QString& name, const QString& folder);

private:
    FolderMap m_folders;
};

QDataStream& operator<<(QDataStream& stream, const ExpandedFolders& folders);
QDataStream& operator>>(QDataStream& stream, ExpandedFolders& folders);

Q_DECLARE_METATYPE(ExpandedFolders)
