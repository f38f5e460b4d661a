#pragma once

#include "XimssTestServer/FolderView.h"
#include "XimssTestServer/MailStore.h"
#include "XimssTestServer/XmlElement.h"

#include <QString>
#include <functional>
#include <optional>

namespace XimssTest {

class RequestContext;
class ServerState;
struct Account;
struct Session;

/// The rights of a mailbox's owner, in letter form.
extern const QString OwnerRights;

/// A mailbox as one account sees it: its own, or another account's shared
/// through the access-control list and named "~owner/Name".
struct MailboxRef
{
    Account* owner = nullptr;
    Mailbox* mailbox = nullptr;
    QString rights; ///< right letters of the viewer
    bool has(QChar right) const { return rights.contains(right); }
};

/// Splits "~owner/Name" into the owner and the name; nullopt for a name of
/// the viewer's own account.
std::optional<QPair<QString, QString>> splitForeignName(const QString& name);

/// The rights @p viewer has on @p mailbox of @p owner.
QString rightsOf(const Account& viewer, const Account& owner, const Mailbox& mailbox);

/// Resolves a mailbox name that the request's account sends; fails the
/// request (unknown mailbox, no rights, bad name) and returns nullopt when
/// it cannot. A foreign mailbox needs the "l" right to be seen at all.
std::optional<MailboxRef> resolveMailbox(RequestContext& context, const QString& name);

/// The open view named by the request's "folder" attribute with its mailbox;
/// fails the request when there is none.
struct ViewRef
{
    FolderView* view = nullptr;
    MailboxRef mailbox;
};
std::optional<ViewRef> resolveView(RequestContext& context);

/// Recomputes the view's order from the mailbox (sorted, deleted messages
/// hidden when asked) and takes the mailbox's state as known to the client.
void resetView(FolderView& view, const Mailbox& mailbox);

/// The "folderReport" of one message of a view.
XmlElement messageReport(const FolderView& view, const StoredMessage& message, int index, const QString& mode = {});

/// Tells everyone who looks at the mailbox that it changed: every open view
/// on it gets one asynchronous "folderReport" of mode "notify" until it
/// synchronises, the view whose request made the change included (its client
/// learns the change from its own sync, like any other); every live session
/// of the owner but @p actor gets "mailboxModified" (once while it is queued).
void mailboxChanged(ServerState& state, const QString& ownerLogin, const QString& mailbox, const Session* actor);

/// Delivers a message to an account's mailbox (INBOX unless named), with
/// the given flags; returns the new UID, or 0 when there is no such mailbox.
int deliverMessage(ServerState& state, Account& account, const QByteArray& raw, const QStringList& flags = {},
    const QString& mailbox = QStringLiteral("INBOX"), const Session* actor = nullptr);

/// Stores an object (an event, a task: one message each) in @p login's @p mailbox: @p message as
/// a new object when @p origUid is 0, else as a new version (new UID, the same origUID and
/// flags) of the object with that origUID, which it replaces. @p fromReplaced, when set, may
/// complete the new version from the one it replaces before that goes. Open views of the mailbox
/// are notified. Returns the new UID, or 0 when the mailbox or the object is not there.
int putObjectVersion(ServerState& state, const QString& login, const QString& mailbox, StoredMessage message,
    int origUid, const std::function<void(const StoredMessage& replaced, StoredMessage& message)>& fromReplaced = {});

/// Removes the object with that origUID from @p login's @p mailbox and notifies its open views;
/// false when there is none.
bool removeObject(ServerState& state, const QString& login, const QString& mailbox, int origUid);

/// The account whose user name, login or login@domain is @p address.
Account* accountForAddress(ServerState& state, const QString& address);

/// UIDs named by a request: "UID" children with text, or "UID" children
/// (or the request itself) with "from" and "till". Explicit UIDs are kept
/// as given; a range expands to the mailbox's UIDs in it. Fails the request
/// on malformed numbers, "from" > "till", explicit UIDs the mailbox lacks,
/// or when nothing is named and @p required.
std::optional<QVector<int>> requestedUids(RequestContext& context, const Mailbox& mailbox, bool required = true);

} // namespace XimssTest
