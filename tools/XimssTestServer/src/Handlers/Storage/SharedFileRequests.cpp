/*
 * Handles file attributes, subscriptions and the view of other users' entries, all held in maps
 * and lists of Account. Names from a session pass through locate and findEntry, which turn
 * "~owner/path" into an owner and a path and let through what is stored and visible to the viewer.
 * Visibility rests on grants, looked up on the entry and on the folders above it. The attribute
 * maps are keyed by the same paths as the files but live apart from them, so code that moves or
 * removes an entry has to call moveFileAttributes to keep the two in step.
 */
#include "Handlers/Storage/SharedFileRequests.h"

#include "Handlers/Storage/FileRequests.h"
#include "Store/FileFixture.h"
#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"
#include "XimssTestServer/XmlElement.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace XimssTest {

namespace {

/// An entry named from a session: its owner, the path in the owner's storage (empty for the
/// root) and, for another user's entry, the "~owner" prefix as the request wrote it.
struct Located
{
    Account* owner = nullptr;
    QString path;
    QString prefix;
    // Goes by how the name was written: "~alice/docs" is foreign even in a session of alice.
    bool foreign() const { return !prefix.isEmpty(); }
};

// Splits a name without judging it: "~bob@host/docs/a.txt" gives the prefix "~bob@host", the path
// "docs/a.txt" and the account looked up as "bob". The owner can come back null, which findEntry
// checks before using it.
Located locate(RequestContext& context, const QString& name)
{
    Located located;
    if (!name.startsWith(QLatin1Char('~'))) {
        located.owner = context.account();
        located.path = name;
        return located;
    }
    const int slash = name.indexOf(QLatin1Char('/'));
    located.prefix = slash < 0 ? name : name.left(slash);
    located.path = slash < 0 ? QString() : name.mid(slash + 1);
    QString login = located.prefix.mid(1);
    login = login.left(login.indexOf(QLatin1Char('@')) < 0 ? login.size() : login.indexOf(QLatin1Char('@')));
    located.owner = login.isEmpty() ? nullptr : context.state().findAccount(login);
    return located;
}

// The map is sorted by key, so the first key at or after "docs/" already tells whether anything
// lies below "docs". The slash keeps "docs2/a.txt" from counting, and the key "docs/" itself,
// which stands for an empty directory, does count.
bool isStoredDirectory(const Account& owner, const QString& path)
{
    if (path.isEmpty()) {
        return true;
    }
    const auto below = owner.files.lowerBound(path + QLatin1Char('/'));
    return below != owner.files.constEnd() && below.key().startsWith(path + QLatin1Char('/'));
}

bool isStored(const Account& owner, const QString& path)
{
    return owner.files.contains(path) || isStoredDirectory(owner, path);
}

// The rights letters are not examined: any text that is not empty is a grant, and an empty one
// gives nothing. The viewer matches by login, by user name or through "anyone".
bool grantsTo(const QMap<QString, QString>& acl, const Account& viewer)
{
    for (auto it = acl.constBegin(); it != acl.constEnd(); ++it) {
        if (!it.value().isEmpty()
            && (it.key() == viewer.login || it.key() == viewer.userName || it.key() == QLatin1String("anyone"))) {
            return true;
        }
    }
    return false;
}

/// Whether @p viewer may see @p path of @p owner: a grant on it or on a folder above it.
bool granted(const Account& owner, QString path, const Account& viewer)
{
    // Climbs from "docs/a/b.txt" to "docs/a" and then "docs". A list that does not name the viewer
    // does not block a grant further up, and a path without a list reads as an empty one. The loop
    // ends before the root, so a list stored for the root has no effect.
    while (!path.isEmpty()) {
        if (grantsTo(owner.fileAcls.value(path), viewer)) {
            return true;
        }
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        path = slash < 0 ? QString() : path.left(slash);
    }
    return false;
}

/// Granted, or a folder below which a granted entry lies.
bool visible(const Account& owner, const QString& path, const Account& viewer)
{
    if (path.isEmpty() || granted(owner, path, viewer)) {
        return true;
    }
    const QString prefix = path + QLatin1Char('/');
    for (auto it = owner.fileAcls.constBegin(); it != owner.fileAcls.constEnd(); ++it) {
        // The granted entry must still be stored; otherwise a list left for a path without a file
        // would make the folders above it appear.
        if (it.key().startsWith(prefix) && grantsTo(it.value(), viewer) && isStored(owner, it.key())) {
            return true;
        }
    }
    return false;
}

// "~bob/docs//" becomes "~bob/docs", so that the slash added later to form a prefix is the only
// one.
QString cleanDirectory(QString directory)
{
    while (directory.endsWith(QLatin1Char('/'))) {
        directory.chop(1);
    }
    return directory;
}

/// Finds the entry @p name for the session's account; fails the request and gives a null
/// owner when it does not exist, is unsafe, or is another user's and not visible.
Located findEntry(RequestContext& context, const QString& name)
{
    Located located = locate(context, name);
    const Account* viewer = context.account();
    // An empty path means the root, which can be named for another user ("~bob" or "~bob/") but
    // not by an empty name for the session's own account.
    const bool safe = located.path.isEmpty() ? located.foreign() : isSafeRelativePath(located.path);
    if (!safe) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal file name"));
        return {};
    }
    // A hidden entry gets the same error as one that does not exist. Another user's root passes
    // without a grant, since listSharedFiles filters its children one by one. The owner has to be
    // tested first because the later conditions dereference it.
    if (!located.owner || !isStored(*located.owner, located.path)
        || (located.foreign() && !(located.path.isEmpty() || visible(*located.owner, located.path, *viewer)))) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
        return {};
    }
    return located;
}

void fileAttrRead(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("fileName"));
    const Located entry = findEntry(context, name);
    // With a null owner findEntry has already failed the request, so only a root, which has no
    // attributes to read, still needs a failure here.
    if (!entry.owner || entry.path.isEmpty()) {
        if (entry.owner) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("illegal file name"));
        }
        return;
    }
    XmlElement data(QStringLiteral("fileAttrData"));
    data.setAttribute(QStringLiteral("fileName"), name);
    for (const XmlElement& field : context.request().children()) {
        if (field.name() != QLatin1String("field")) {
            continue;
        }
        // The password is given out only for a name without "~". For a foreign entry the field is
        // passed over without an error, and the rest of the answer is still sent.
        if (field.text() == QLatin1String("accessPwd") && !entry.foreign()
            && entry.owner->fileAccessPasswords.contains(entry.path)) {
            XmlElement password(QStringLiteral("accessPwd"));
            password.addChild(
                XmlElement(QStringLiteral("key")).setText(entry.owner->fileAccessPasswords.value(entry.path)));
            data.addChild(password);
        } else if (field.text() == QLatin1String("ACL") && entry.owner->fileAcls.contains(entry.path)) {
            XmlElement acl(QStringLiteral("ACL"));
            const QMap<QString, QString> rights = entry.owner->fileAcls.value(entry.path);
            for (auto it = rights.constBegin(); it != rights.constEnd(); ++it) {
                acl.addChild(XmlElement(QStringLiteral("subKey"))
                                 .setAttribute(QStringLiteral("key"), it.key())
                                 .setText(it.value()));
            }
            data.addChild(acl);
        }
    }
    context.addData(data);
}

void fileAttrWrite(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("fileName"));
    const Located entry = findEntry(context, name);
    if (!entry.owner) {
        return;
    }
    // Seeing an entry does not allow changing it. The test comes before the loop, so a refused
    // request changes nothing.
    if (entry.foreign() || entry.path.isEmpty()) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not the owner of the file"));
        return;
    }
    Account* owner = entry.owner;
    for (const XmlElement& attribute : context.request().children()) {
        const bool remove = attribute.attribute(QStringLiteral("mode")) == QLatin1String("delete");
        if (attribute.name() == QLatin1String("accessPwd")) {
            const XmlElement* key = attribute.firstChild(QStringLiteral("key"));
            // A missing or empty key counts as a removal, so no empty password is stored from
            // here.
            if (remove || !key || key->text().isEmpty()) {
                owner->fileAccessPasswords.remove(entry.path);
            } else {
                owner->fileAccessPasswords.insert(entry.path, key->text());
            }
        } else if (attribute.name() == QLatin1String("ACL")) {
            // The new list is built whole and takes the place of the old one: sending only "bob"
            // ends an earlier grant to "alice". Items without a grantee or without rights are
            // dropped, and a list with none left removes the entry from the map.
            QMap<QString, QString> rights;
            for (const XmlElement& subKey : attribute.children()) {
                const QString grantee = subKey.attribute(QStringLiteral("key"));
                if (subKey.name() == QLatin1String("subKey") && !grantee.isEmpty() && !subKey.text().isEmpty()) {
                    rights.insert(grantee, subKey.text());
                }
            }
            if (remove || rights.isEmpty()) {
                owner->fileAcls.remove(entry.path);
            } else {
                owner->fileAcls.insert(entry.path, rights);
            }
        }
    }
}

// Gives the paths in the order they were added and as they were written, without looking up
// whether they still exist.
void fileSubList(RequestContext& context)
{
    for (const QString& path : qAsConst(context.account()->fileSubscriptions)) {
        context.addData(XmlElement(QStringLiteral("fileSubscription")).setAttribute(QStringLiteral("fileName"), path));
    }
}

// Applies the children in their order. Adding a path twice keeps one copy and removing an unknown
// one does nothing; a mode other than "add" removes.
void fileSubUpdate(RequestContext& context)
{
    QStringList& subscriptions = context.account()->fileSubscriptions;
    for (const XmlElement& child : context.request().children()) {
        const QString path = child.attribute(QStringLiteral("fileName"));
        if (child.name() != QLatin1String("fileSubscription") || path.isEmpty()) {
            continue;
        }
        if (child.attribute(QStringLiteral("mode")) == QLatin1String("add")) {
            if (!subscriptions.contains(path)) {
                subscriptions.append(path);
            }
        } else {
            subscriptions.removeAll(path);
        }
    }
}

} // namespace

// Replaces what the account held. Each collection is cleared first, and a key absent from the
// object reads as an empty object or array, so it leaves its collection empty.
void loadFileAttributes(const QJsonObject& object, Account& account)
{
    account.fileAcls.clear();
    const QJsonObject acls = object.value(QStringLiteral("fileAcls")).toObject();
    for (auto it = acls.constBegin(); it != acls.constEnd(); ++it) {
        QMap<QString, QString> rights;
        const QJsonObject grantees = it.value().toObject();
        for (auto grantee = grantees.constBegin(); grantee != grantees.constEnd(); ++grantee) {
            // Empty rights are kept as the fixture has them; grantsTo later reads them as no
            // grant.
            rights.insert(grantee.key(), grantee.value().toString());
        }
        account.fileAcls.insert(it.key(), rights);
    }
    account.fileAccessPasswords.clear();
    const QJsonObject passwords = object.value(QStringLiteral("fileAccessPasswords")).toObject();
    for (auto it = passwords.constBegin(); it != passwords.constEnd(); ++it) {
        account.fileAccessPasswords.insert(it.key(), it.value().toString());
    }
    account.fileSubscriptions.clear();
    for (const QJsonValue& value : object.value(QStringLiteral("fileSubscriptions")).toArray()) {
        account.fileSubscriptions.append(value.toString());
    }
}

void moveFileAttributes(Account& account, const QString& path, const QString& newPath)
{
    // Gives the new key, or nothing for a key outside the moved entry: moving "docs" to "old"
    // turns "docs/a.txt" into "old/a.txt" and leaves "docs2" alone. In a removal the value goes
    // unused and only its presence matters.
    const auto moved = [&](const QString& key) -> std::optional<QString> {
        if (key == path) {
            return newPath;
        }
        if (key.startsWith(path + QLatin1Char('/'))) {
            return newPath.isNull() ? QString() : newPath + key.mid(path.size());
        }
        return std::nullopt;
    };
    const auto moveIn = [&](auto& map) {
        // The loop walks a copy, because removing and inserting while iterating over the map
        // itself would invalidate the iterator.
        auto copy = map;
        for (auto it = copy.constBegin(); it != copy.constEnd(); ++it) {
            if (const std::optional<QString> to = moved(it.key())) {
                map.remove(it.key());
                if (!newPath.isNull()) {
                    map.insert(*to, it.value());
                }
            }
        }
    };
    moveIn(account.fileAcls);
    moveIn(account.fileAccessPasswords);
}

// Reports nothing to a session, so the caller decides how to answer a null. It asks for a real
// grant on the file or a folder above it, where visible would also accept a folder that merely
// leads to one. The pointer refers into the owner's map and must be used before those files
// change.
const StoredFile* findSharedFile(ServerState& state, const Account& viewer, const QString& path)
{
    if (!path.startsWith(QLatin1Char('~'))) {
        return nullptr;
    }
    const int slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        return nullptr;
    }
    // In "~bob/docs/a.txt" the slash is at 4, so the login is the 3 characters from position 1.
    QString login = path.mid(1, slash - 1);
    login = login.left(login.indexOf(QLatin1Char('@')) < 0 ? login.size() : login.indexOf(QLatin1Char('@')));
    const Account* owner = state.findAccount(login);
    const QString inside = path.mid(slash + 1);
    if (!owner || !isSafeRelativePath(inside) || !granted(*owner, inside, viewer)) {
        return nullptr;
    }
    const auto file = owner->files.constFind(inside);
    return file == owner->files.constEnd() ? nullptr : &*file;
}

bool listSharedFiles(RequestContext& context, const QString& fileName, const QString& directory)
{
    if (!fileName.isEmpty()) {
        if (!fileName.startsWith(QLatin1Char('~'))) {
            return false;
        }
        const Located entry = findEntry(context, fileName);
        // The request has already failed; true keeps the caller from answering it a second time.
        if (!entry.owner) {
            return true;
        }
        const auto file = entry.owner->files.constFind(entry.path);
        // An entry that findEntry accepted but that has no file under its path is a folder, passed
        // on as a null file.
        context.addData(fileInfoElement(fileName, QString(), file == entry.owner->files.constEnd() ? nullptr : &*file));
        return true;
    }
    const QString listed = cleanDirectory(directory);
    if (!listed.startsWith(QLatin1Char('~'))) {
        return false;
    }
    const Located dir = findEntry(context, listed);
    if (!dir.owner) {
        return true;
    }
    // findEntry accepts files as well, and a file has no children to list.
    if (dir.owner->files.contains(dir.path)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown directory"));
        return true;
    }
    const Account* viewer = context.account();
    const QString prefix = dir.path.isEmpty() ? QString() : dir.path + QLatin1Char('/');
    // Many keys can share a first segment: below "docs/", both "docs/a/x.txt" and "docs/a/y.txt"
    // give the child "a", which must be answered once.
    QSet<QString> seen;
    for (auto it = dir.owner->files.constBegin(); it != dir.owner->files.constEnd(); ++it) {
        if (!it.key().startsWith(prefix)) {
            continue;
        }
        const QString rest = it.key().mid(prefix.size());
        const int slash = rest.indexOf(QLatin1Char('/'));
        const QString child = slash < 0 ? rest : rest.left(slash);
        // The key that marks the listed directory itself leaves an empty child and is skipped.
        // Visibility is checked per child, since a folder may be listed only because it leads to
        // one granted entry.
        if (child.isEmpty() || seen.contains(child) || !visible(*dir.owner, prefix + child, *viewer)) {
            continue;
        }
        seen.insert(child);
        context.addData(fileInfoElement(child, listed, slash < 0 ? &*it : nullptr));
    }
    return true;
}

void registerSharedFileRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileAttrRead"), fileAttrRead);
    table.add(QStringLiteral("fileAttrWrite"), fileAttrWrite);
    table.add(QStringLiteral("fileSubList"), fileSubList);
    table.add(QStringLiteral("fileSubUpdate"), fileSubUpdate);
}

} // namespace XimssTest
