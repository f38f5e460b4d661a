#pragma once

#include "Agent/Modules/Contacts/DirectoryBookInfo.h"
#include "Settings/Preferences/PrefsObserver.h"

#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The contact preferences of an account, observed in its server preference store: the
/// default address book ("ContactsBox"), whether searches ask the server ("ServerSearch"),
/// whether the domain directory is used ("EnableDomainBooks", set to "YES" when the store has
/// no entry for it at all) and the directory books of the domain directory ("DirectoryBooks",
/// the books of its default value and of its current value), announcing each book that comes
/// or goes. Book signals are emitted under the settings' lock, on the caller's thread.
class ContactsSettings : public QObject, public PrefsObserver
{
    Q_OBJECT

public:
    explicit ContactsSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    void update(const QString& name) override;

    QString contactsBox() const;
    bool isServerSearch() const { return m_serverSearch; }
    bool enableDomainBooks() const { return m_enableDomainBooks; }
    QSet<DirectoryBookInfo> currentDirectoryBooks() const;
    /// Replaces the known books without announcing anything (the stored folders at start).
    void setCurrentDirectoryBooks(const QVector<DirectoryBookInfo>& books);

    /// The books a "DirectoryBooks" text lists: the "subKey" elements with a non-empty "key"
    /// (the name) and their text (the base DN). A malformed text lists none.
    [[nodiscard]] static QSet<DirectoryBookInfo> parseDirectoryBooks(const QString& text);

Q_SIGNALS:
    void prefUpdated(const QString& name);
    void newDirectoryBook(const DirectoryBookInfo& book);
    void removedDirectoryBook(const DirectoryBookInfo& book);

private:
    mutable QRecursiveMutex m_mutex;
    Kestrune::Environment::XIMSSAgent* m_agent;
    QString m_contactsBox;
    QSet<DirectoryBookInfo> m_directoryBooks;
    bool m_serverSearch = false;
    bool m_enableDomainBooks = false;
};
