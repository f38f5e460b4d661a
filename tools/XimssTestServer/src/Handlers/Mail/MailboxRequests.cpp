/*
 * Answers the requests that list, create, rename, remove and empty mailboxes and that manage
 * subscriptions and access-control lists. Each handler reads its attributes, finds the mailbox and
 * either fails the request or changes the account's mail store. Creating, renaming and removing go
 * through ownAccountFor and work on the session's own account only, while emptying and the
 * access-control requests go through resolveMailbox and also reach shared mailboxes by right.
 * Requests with several parts check or collect everything first and change the store last, so a
 * failed request leaves it as it was. The handlers expect a logged-in account.
 */
#include "Handlers/Mail/MailboxRequests.h"

#include "Handlers/Mail/MailAccess.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QRegularExpression>

namespace XimssTest {

namespace {

// A listing pattern: "*" matches anything, "%" anything but "/".
QRegularExpression patternExpression(const QString& pattern)
{
    // Built character by character so that only the two wildcards keep a special meaning: "Work/%"
    // matches "Work/A" but neither "Work/A/B" nor "Old/Work/A".
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
        } else if (c == QLatin1Char('%')) {
            expression += QStringLiteral("[^/]*");
        } else {
            // Escaped, so that a dot or a bracket in a mailbox name stands for itself.
            expression += QRegularExpression::escape(QString(c));
        }
    }
    // The anchors make the pattern cover the whole name; hasMatch alone would accept a match
    // anywhere inside it.
    return QRegularExpression(QLatin1Char('^') + expression + QLatin1Char('$'));
}

// Takes the shown name apart from the mailbox, whose own name lacks the "~owner/" prefix that the
// viewer of a shared mailbox has to use.
XmlElement mailboxElement(const QString& shownName, const Mailbox& mailbox, const QString& rights)
{
    XmlElement element(QStringLiteral("mailbox"));
    element.setAttribute(QStringLiteral("mailbox"), shownName);
    element.setAttribute(QStringLiteral("Class"), mailbox.mailboxClass);
    element.setAttribute(QStringLiteral("rights"), rights);
    if (mailbox.encrypted) {
        element.setAttribute(QStringLiteral("Encrypted"), QStringLiteral("YES"));
    }
    // A pure folder holds no messages, so sizes, counts and UID values are left out instead of
    // being sent as zeros.
    if (!mailbox.pureFolder) {
        element.setAttribute(QStringLiteral("Size"), QString::number(mailbox.totalSize()));
        element.setAttribute(QStringLiteral("UIDVALIDITY"), QString::number(mailbox.uidValidity));
        element.setAttribute(QStringLiteral("UIDNEXT"), QString::number(mailbox.uidNext));
        element.setAttribute(QStringLiteral("MESSAGES"), QString::number(mailbox.messages.size()));
        element.setAttribute(QStringLiteral("UNSEEN"), QString::number(mailbox.unseen()));
    }
    return element;
}

void mailboxList(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString filter = request.attribute(QStringLiteral("filter"), QStringLiteral("*"));
    const bool withPure = request.attribute(QStringLiteral("pureFolder")) == QLatin1String("yes");
    // Presence and value are kept apart: without the attribute every class is listed, with an
    // empty one only mailboxes that have no class.
    const bool byClass = request.hasAttribute(QStringLiteral("mailboxClass"));
    const QString wantedClass = request.attribute(QStringLiteral("mailboxClass"));
    Account* viewer = context.account();

    // "~owner/pattern" lists what another account shares with this one.
    Account* owner = viewer;
    QString pattern = filter;
    QString prefix;
    // The pattern is matched against the owner's local names and the prefix put back for the
    // answer: "~owner/W%" tries "W%" on "Work" and lists "~owner/Work".
    if (const auto foreign = splitForeignName(filter)) {
        owner = context.state().findAccount(foreign->first);
        pattern = foreign->second;
        // An unknown owner gives an empty list and no error, the same as an owner who shares
        // nothing.
        if (!owner) {
            return; // nothing to list
        }
        prefix = QLatin1Char('~') + foreign->first + QLatin1Char('/');
    }
    const QRegularExpression expression = patternExpression(pattern);
    for (const Mailbox& mailbox : owner->mail.mailboxes) {
        if (!expression.match(mailbox.name).hasMatch() || (mailbox.pureFolder && !withPure)) {
            continue;
        }
        if (byClass && mailbox.mailboxClass != wantedClass) {
            continue;
        }
        const QString rights = rightsOf(*viewer, *owner, mailbox);
        // Mailboxes the viewer may not see are skipped silently, since a listing does not fail
        // because of a single entry.
        if (!rights.contains(QLatin1Char('l'))) {
            continue;
        }
        context.addData(mailboxElement(prefix + mailbox.name, mailbox, rights));
    }
}

// The account a mailbox-changing request acts on, which must be the
// session's own; the name checked.
Account* ownAccountFor(RequestContext& context, const QString& name)
{
    // Refused whatever rights the access-control list grants, because creating, renaming and
    // removing are left to the owner.
    if (splitForeignName(name)) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("not permitted on another account's mailbox"));
        return nullptr;
    }
    if (const std::optional<QString> invalid = invalidMailboxName(name)) {
        context.fail(ServerErrors::BadRequest, *invalid);
        return nullptr;
    }
    return context.account();
}

void mailboxCreate(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("mailbox"));
    Account* account = ownAccountFor(context, name);
    if (!account) {
        return;
    }
    // Has to come before the insert, which would replace the existing mailbox together with its
    // messages.
    if (account->mail.find(name)) {
        context.fail(ServerErrors::WrongState, QStringLiteral("mailbox with this name already exists"));
        return;
    }
    Mailbox mailbox;
    mailbox.name = name;
    mailbox.mailboxClass = context.request().attribute(QStringLiteral("mailboxClass"));
    // The counter belongs to the whole server, so a mailbox created again under an old name gets a
    // new value, and UIDs a client remembers from the old one are not taken for messages of the
    // new one.
    mailbox.uidValidity = context.state().nextUidValidity++;
    account->mail.mailboxes.insert(name, mailbox);
    mailboxChanged(context.state(), account->login, name, context.session());
}

// Renames the views and subscriptions that name a renamed mailbox.
void followRename(ServerState& state, const QString& login, const QString& from, const QString& to)
{
    // Goes through the sessions of all accounts, because others may have a view open on a shared
    // mailbox. Without this their views would point to a name that is gone, and resolveView would
    // fail.
    for (Session& session : state.sessions) {
        for (FolderView& view : session.views) {
            if (view.ownerLogin == login && view.mailbox == from) {
                view.mailbox = to;
            }
        }
    }
    for (Account& account : state.accounts) {
        // The owner's list holds the plain name, other accounts hold the prefixed one: when "A" of
        // "owner" becomes "B", they go from "~owner/A" to "~owner/B".
        const QString shown = account.login == login ? from : QLatin1Char('~') + login + QLatin1Char('/') + from;
        const int index = account.mail.subscriptions.indexOf(shown);
        if (index >= 0) {
            // Replaced in place, so the subscription keeps its position in the list.
            account.mail.subscriptions[index]
                = account.login == login ? to : QLatin1Char('~') + login + QLatin1Char('/') + to;
        }
    }
}

void mailboxRename(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString from = request.attribute(QStringLiteral("mailbox"));
    const QString to = request.attribute(QStringLiteral("newName"));
    Account* account = ownAccountFor(context, from);
    // Both names have to pass, so a mailbox can be moved neither out of another account nor into
    // one.
    if (!account || !ownAccountFor(context, to)) {
        return;
    }
    if (!account->mail.find(from)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown mailbox"));
        return;
    }
    const QString children = request.attribute(QStringLiteral("children"));
    const bool withChildren = children == QLatin1String("true") || children == QLatin1String("yes");
    // Without "children" only the mailbox itself is renamed, and the ones below it keep their old
    // names.
    const QStringList names = withChildren ? account->mail.withChildren(from) : QStringList { from };
    // Refuses "A" to "A/B" and also "A" to "A". The slash in the test matters: "A" to "AB" is
    // allowed.
    if (to == from || to.startsWith(from + QLatin1Char('/'))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("a mailbox cannot be moved into itself"));
        return;
    }
    // All new names are checked before the first mailbox moves, so a conflict in the middle cannot
    // leave half of the tree renamed.
    for (const QString& name : names) {
        if (account->mail.find(to + name.mid(from.size()))) {
            context.fail(ServerErrors::WrongState, QStringLiteral("mailbox with this name already exists"));
            return;
        }
    }
    for (const QString& name : names) {
        // Only the leading part is exchanged: from "Work" to "Old", "Work/A" keeps "/A" and
        // becomes "Old/A", and "Work" itself becomes "Old".
        const QString renamed = to + name.mid(from.size());
        // Taken out and inserted again because the name is also the key, and both have to agree.
        // Messages, UIDs and the access-control list move along unchanged.
        Mailbox mailbox = account->mail.mailboxes.take(name);
        mailbox.name = renamed;
        account->mail.mailboxes.insert(renamed, mailbox);
        // Has to come before the notices, which find views by mailbox name. After it the views
        // carry the new name, so the first notice reaches only the owner's other sessions and the
        // second one the views too.
        followRename(context.state(), account->login, name, renamed);
        mailboxChanged(context.state(), account->login, name, context.session());
        mailboxChanged(context.state(), account->login, renamed, context.session());
    }
}

void mailboxRemove(RequestContext& context)
{
    const XmlElement& request = context.request();
    const QString name = request.attribute(QStringLiteral("mailbox"));
    Account* account = ownAccountFor(context, name);
    if (!account) {
        return;
    }
    if (!account->mail.find(name)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown mailbox"));
        return;
    }
    // The list contains the mailbox itself, so more than one name means that it has children.
    const QStringList names = account->mail.withChildren(name);
    // Checked before anything is removed; without a clear "yes" the whole tree stays.
    if (names.size() > 1 && request.attribute(QStringLiteral("children")) != QLatin1String("yes")) {
        context.fail(ServerErrors::WrongState, QStringLiteral("mailbox has children"));
        return;
    }
    for (const QString& removed : names) {
        account->mail.mailboxes.remove(removed);
        account->mail.subscriptions.removeAll(removed);
        // Views on the mailbox stay open and are told of a change; their next request then gets
        // the answer of resolveView that the mailbox no longer exists.
        mailboxChanged(context.state(), account->login, removed, context.session());
    }
}

void emptyMailbox(RequestContext& context)
{
    const std::optional<MailboxRef> ref
        = resolveMailbox(context, context.request().attribute(QStringLiteral("mailbox")));
    if (!ref) {
        return;
    }
    // Being allowed to see the mailbox is enough for resolveMailbox, so the right to delete is
    // checked here.
    if (!ref->has(QLatin1Char('d'))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to delete"));
        return;
    }
    // "duration": only messages older than that many seconds; 0 or none: all.
    bool ok = false;
    const qint64 duration = context.request().attribute(QStringLiteral("duration")).toLongLong(&ok);
    // Text that is no number and negative values count as 0, which puts the cutoff at the present
    // moment. With 3600 it lies one hour back, and younger messages stay.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(ok ? -qMax<qint64>(duration, 0) : 0);
    QVector<StoredMessage>& messages = ref->mailbox->messages;
    const int before = messages.size();
    // A message dated exactly at the cutoff goes too, so that with 0 even one that has just
    // arrived is removed.
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                       [&cutoff](const StoredMessage& message) { return message.internalDate <= cutoff; }),
        messages.end());
    // No notice when nothing was old enough, so clients do not synchronise in vain.
    if (messages.size() != before) {
        // Uses the owner's login and the mailbox's own name, since views store these and not the
        // "~owner/Name" of the request.
        mailboxChanged(context.state(), ref->owner->login, ref->mailbox->name, context.session());
    }
}

void mailboxSubList(RequestContext& context)
{
    // Matched against the subscription as stored, prefix included: "%" stops at a slash and so
    // leaves out "~owner/Name", which "*" finds.
    const QRegularExpression expression
        = patternExpression(context.request().attribute(QStringLiteral("filter"), QStringLiteral("*")));
    for (const QString& name : context.account()->mail.subscriptions) {
        if (expression.match(name).hasMatch()) {
            context.addData(
                XmlElement(QStringLiteral("mailboxSubscription")).setAttribute(QStringLiteral("mailbox"), name));
        }
    }
}

void mailboxSubUpdate(RequestContext& context)
{
    QStringList& subscriptions = context.account()->mail.subscriptions;
    // Changes go to a copy, so an illegal name in a later child leaves the earlier ones without
    // effect.
    QStringList updated = subscriptions;
    for (const XmlElement& child : context.request().children()) {
        if (child.name() != QLatin1String("mailboxSubscription")) {
            continue;
        }
        const QString name = child.attribute(QStringLiteral("mailbox"));
        // Only the form of the name is checked. The mailbox does not have to exist, so a
        // subscription to a missing one can be added, and one left over can still be removed.
        const QString local = splitForeignName(name) ? splitForeignName(name)->second : name;
        if (invalidMailboxName(local)) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("illegal mailbox name"));
            return;
        }
        if (child.attribute(QStringLiteral("mode")) == QLatin1String("add")) {
            // Adding a name twice has no effect; followRename relies on this, as it changes only
            // the first entry it finds.
            if (!updated.contains(name)) {
                updated.append(name);
            }
        } else {
            updated.removeAll(name);
        }
    }
    subscriptions = updated;
}

// The mailbox of an ACL request, which only its owner or a holder of the
// "a" right may see and change.
std::optional<MailboxRef> aclMailbox(RequestContext& context)
{
    const std::optional<MailboxRef> ref
        = resolveMailbox(context, context.request().attribute(QStringLiteral("mailbox")));
    // An empty ref means resolveMailbox has already failed the request, so it is passed on without
    // a second failure. The owner passes because OwnerRights contains "a".
    if (ref && !ref->has(QLatin1Char('a'))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to administer"));
        return std::nullopt;
    }
    return ref;
}

void mailboxAclList(RequestContext& context)
{
    const std::optional<MailboxRef> ref = aclMailbox(context);
    if (!ref) {
        return;
    }
    XmlElement acl(QStringLiteral("mailboxACL"));
    // Repeats the name as the client sent it, with the prefix of a shared mailbox, so the answer
    // can be matched to the request.
    acl.setAttribute(QStringLiteral("mailbox"), context.request().attribute(QStringLiteral("mailbox")));
    // Shows just the stored entries; what the owner may do comes from OwnerRights. A mailbox
    // without entries still gets an element, with no children.
    for (auto it = ref->mailbox->acl.constBegin(); it != ref->mailbox->acl.constEnd(); ++it) {
        acl.addChild(XmlElement(QStringLiteral("aclElem"))
                         .setAttribute(QStringLiteral("pattern"), it.key())
                         .setText(it.value()));
    }
    context.addData(acl);
}

void mailboxAclUpdate(RequestContext& context)
{
    const std::optional<MailboxRef> ref = aclMailbox(context);
    if (!ref) {
        return;
    }
    // The accepted letters in the order they are stored. rightsOf has the same string and ignores
    // other letters, so the two have to change together.
    static const QString letters = QStringLiteral("lrswdicapxj");
    // Worked on as a copy and stored at the end, so one invalid entry discards the whole request.
    // Later elements for the same pattern see what earlier ones did.
    QMap<QString, QString> acl = ref->mailbox->acl;
    for (const XmlElement& child : context.request().children()) {
        if (child.name() != QLatin1String("aclElem")) {
            continue;
        }
        const QString pattern = child.attribute(QStringLiteral("pattern"));
        const QString mode = child.attribute(QStringLiteral("mode"));
        const QString rights = child.text().trimmed();
        // Empty text is valid. The letters are checked for "clear" as well, although it does not
        // use them.
        const bool validRights
            = std::all_of(rights.cbegin(), rights.cend(), [](QChar c) { return letters.contains(c); });
        if (pattern.isEmpty() || !validRights
            || !(mode.isEmpty() || mode == QLatin1String("add") || mode == QLatin1String("sub")
                || mode == QLatin1String("clear"))) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid access-control entry"));
            return;
        }
        // Without a mode the given rights replace the old ones, so the start is empty; "add" and
        // "sub" start from the present entry. From "lr", adding "wl" gives "lrw", subtracting "r"
        // gives "l", and "w" without a mode gives "w".
        QString current = mode.isEmpty() ? QString() : acl.value(pattern);
        if (mode == QLatin1String("clear")) {
            acl.remove(pattern);
            continue;
        }
        for (const QChar right : rights) {
            if (mode == QLatin1String("sub")) {
                current.remove(right);
            } else if (!current.contains(right)) {
                current += right;
            }
        }
        // Sorted into the fixed order, so the stored text does not depend on the order in which
        // rights were sent or added.
        QString ordered;
        for (const QChar right : letters) {
            if (current.contains(right)) {
                ordered += right;
            }
        }
        // An entry without rights is not kept, so subtracting the last letter has the same result
        // as "clear".
        if (ordered.isEmpty()) {
            acl.remove(pattern);
        } else {
            acl.insert(pattern, ordered);
        }
    }
    ref->mailbox->acl = acl;
}

} // namespace

// The tags are the names clients send and have to match them exactly, including the capitals in
// "mailboxACLList" and "mailboxACLUpdate", which the function names write differently.
void registerMailboxRequests(HandlerTable& table)
{
    table.add(QStringLiteral("mailboxList"), mailboxList);
    table.add(QStringLiteral("mailboxCreate"), mailboxCreate);
    table.add(QStringLiteral("mailboxRename"), mailboxRename);
    table.add(QStringLiteral("mailboxRemove"), mailboxRemove);
    table.add(QStringLiteral("emptyMailbox"), emptyMailbox);
    table.add(QStringLiteral("mailboxSubList"), mailboxSubList);
    table.add(QStringLiteral("mailboxSubUpdate"), mailboxSubUpdate);
    table.add(QStringLiteral("mailboxACLList"), mailboxAclList);
    table.add(QStringLiteral("mailboxACLUpdate"), mailboxAclUpdate);
}

} // namespace XimssTest
