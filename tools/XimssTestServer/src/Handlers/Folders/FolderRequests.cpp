/*
 * Serves the folder requests from named views that each session keeps over mailboxes. A view is a
 * snapshot: its order, index and known message states are set when it is opened or reopened and
 * renewed by "folderSync", while the mailbox underneath may change at any time. Positions
 * therefore hold between syncs, but a UID in the view may no longer exist in the mailbox, so
 * handlers that work from an older snapshot check each lookup. Handlers other than open, reopen
 * and close start with resolveView and stop when it yields nothing.
 */
#include "Handlers/Folders/FolderRequests.h"

#include "Handlers/Mail/MailAccess.h"
#include "Protocol/MessageForms.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/ServerState.h"

#include <QLocale>
#include <algorithm>

namespace XimssTest {

namespace {

// Yields a value only if the whole trimmed text is an integer that fits an int: " 12 " gives 12,
// while "12a" and an empty text give nothing. Callers can thus treat a missing number and a
// malformed one alike.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The view's summary: what "folderOpen" and "folderReopen" answer.
XmlElement viewSummary(const FolderView& view, const MailboxRef& mailbox)
{
    int unseen = 0;
    // Walks the view and not the mailbox, so that "unseen" covers the same messages as the
    // "messages" count. Callers reset the view beforehand to make both numbers current.
    for (const int uid : view.order) {
        const StoredMessage* message = mailbox.mailbox->find(uid);
        unseen += message && !message->hasFlag(QStringLiteral("Seen")) ? 1 : 0;
    }
    XmlElement report(QStringLiteral("folderReport"));
    report.setAttribute(QStringLiteral("folder"), view.name);
    report.setAttribute(QStringLiteral("messages"), QString::number(view.order.size()));
    report.setAttribute(QStringLiteral("unseen"), QString::number(unseen));
    report.setAttribute(QStringLiteral("UIDValidity"), QString::number(mailbox.mailbox->uidValidity));
    report.setAttribute(QStringLiteral("UIDNext"), QString::number(mailbox.mailbox->uidNext));
    report.setAttribute(QStringLiteral("rights"), mailbox.rights);
    return report;
}

// Reads the view parameters of an open or reopen into @p view.
bool readViewParameters(RequestContext& context, FolderView& view)
{
    const XmlElement& request = context.request();
    view.fields.clear();
    for (const XmlElement& child : request.children()) {
        if (child.name() == QLatin1String("field") && !child.text().trimmed().isEmpty()) {
            view.fields.append(child.text().trimmed());
        }
    }
    view.sortField = request.attribute(QStringLiteral("sortField"), QStringLiteral("INTERNALDATE"));
    const QString order = request.attribute(QStringLiteral("sortOrder"), QStringLiteral("asc"));
    const QString hide = request.attribute(QStringLiteral("hideDeleted"), QStringLiteral("no"));
    // Only these exact lower-case words pass. The view's fields and sort field are already
    // overwritten when this fails, so the caller has to drop the view it passed in.
    if ((order != QLatin1String("asc") && order != QLatin1String("desc"))
        || (hide != QLatin1String("yes") && hide != QLatin1String("no"))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid view parameters"));
        return false;
    }
    view.ascending = order == QLatin1String("asc");
    view.hideDeleted = hide == QLatin1String("yes");
    return true;
}

// Builds the new view aside and puts it into the session only after every check has passed, so a
// failed reopen leaves the previous view as it was. Opening needs a name that is not in use;
// reopening needs one that is.
void openView(RequestContext& context, bool reopen)
{
    const XmlElement& request = context.request();
    const QString name = request.attribute(QStringLiteral("folder"));
    if (name.isEmpty()) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("folder name required"));
        return;
    }
    Session* session = context.session();
    const bool isOpen = session->views.contains(name);
    if (!reopen && isOpen) {
        context.fail(ServerErrors::WrongState, QStringLiteral("folder has already been opened"));
        return;
    }
    if (reopen && !isOpen) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown folder"));
        return;
    }
    // A reopen may leave out the mailbox and then gets the one of the existing view. The name is
    // taken as the client gave it, because it goes through resolveMailbox again.
    QString mailboxName = request.attribute(QStringLiteral("mailbox"));
    if (mailboxName.isEmpty() && reopen) {
        mailboxName = session->views.value(name).requestedMailbox;
    }
    const std::optional<MailboxRef> mailbox = resolveMailbox(context, mailboxName);
    if (!mailbox) {
        return;
    }
    if (!mailbox->has(QLatin1Char('r')) || mailbox->mailbox->pureFolder) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("the mailbox cannot be opened"));
        return;
    }
    FolderView view;
    view.name = name;
    view.ownerLogin = mailbox->owner->login;
    view.mailbox = mailbox->mailbox->name;
    view.requestedMailbox = mailboxName;
    if (!readViewParameters(context, view)) {
        return;
    }
    // The snapshot has to be taken before the summary, which counts the messages in the view's
    // order.
    resetView(view, *mailbox->mailbox);
    session->views.insert(name, view);
    context.addData(viewSummary(view, *mailbox));
}

void folderOpen(RequestContext& context)
{
    openView(context, false);
}

void folderReopen(RequestContext& context)
{
    openView(context, true);
}

// Collects all reports before sending the first, so an invalid child late in the request fails it
// without partial data.
void folderBrowse(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const FolderView& view = *ref->view;
    const Mailbox& mailbox = *ref->mailbox.mailbox;
    QVector<XmlElement> reports;
    const auto report = [&](int uid) {
        const StoredMessage* message = mailbox.find(uid);
        if (message) {
            // A single UID may name a message that is in the mailbox but not in the view yet; its
            // index is then -1.
            reports.append(messageReport(view, *message, view.indexOfUid.value(uid, -1)));
        }
    };
    const XmlElement& request = context.request();
    bool named = false;
    for (const XmlElement& child : request.children()) {
        const bool byIndex = child.name() == QLatin1String("index");
        if (!byIndex && child.name() != QLatin1String("UID")) {
            continue;
        }
        named = true;
        // A "UID" child with neither bound carries one UID as its text. With either bound it is a
        // range and needs both, and an "index" child is a range in every case.
        if (!byIndex && !child.hasAttribute(QStringLiteral("from")) && !child.hasAttribute(QStringLiteral("till"))) {
            const std::optional<int> uid = number(child.text());
            if (!uid) {
                context.fail(ServerErrors::BadRequest, QStringLiteral("invalid UID"));
                return;
            }
            report(*uid); // a UID the folder lacks gets no report
            continue;
        }
        const std::optional<int> from = number(child.attribute(QStringLiteral("from")));
        const std::optional<int> till = number(child.attribute(QStringLiteral("till")));
        // A negative start is refused for indexes only, since it would reach order.at() below; for
        // UIDs it merely matches nothing extra.
        if (!from || !till || *from > *till || (byIndex && *from < 0)) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid range"));
            return;
        }
        if (byIndex) {
            // The end is cut to the view. With 10 messages, 5 to 20 becomes 5 to 9 and reserves 5
            // reports; 12 to 20 gives last = 9, where the count of -2 is raised to 0 and the loop
            // does not run.
            const int last = std::min(*till, view.order.size() - 1);
            reports.reserve(reports.size() + std::max(0, last - *from + 1));
            for (int index = *from; index <= last; ++index) {
                report(view.order.at(index));
            }
        } else {
            // The binary search relies on the mailbox keeping its messages in ascending UID order.
            // Reports of a UID range come in that order, not in the view's, and leave out messages
            // the view does not hold.
            auto it = std::lower_bound(mailbox.messages.cbegin(), mailbox.messages.cend(), *from,
                [](const StoredMessage& message, int uid) { return message.uid < uid; });
            for (; it != mailbox.messages.cend() && it->uid <= *till; ++it) {
                if (view.indexOfUid.contains(it->uid)) {
                    report(it->uid);
                }
            }
        }
    }
    // Fails only when no "index" or "UID" child was given; a valid range that matches nothing
    // succeeds without data.
    if (!named) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("no messages specified"));
        return;
    }
    for (const XmlElement& element : qAsConst(reports)) {
        context.addData(element);
    }
}

void folderSync(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    FolderView& view = *ref->view;
    const Mailbox& mailbox = *ref->mailbox.mailbox;
    // UIDs from different validity values cannot be compared, so no differences are worked out:
    // the view starts afresh and the client gets a summary in "init" mode.
    if (view.uidValidity != mailbox.uidValidity) {
        resetView(view, mailbox);
        XmlElement init = viewSummary(view, ref->mailbox);
        init.setAttribute(QStringLiteral("mode"), QStringLiteral("init"));
        context.addData(init);
        return;
    }
    // Both copies must be taken before resetView, which replaces the state they are compared with.
    // If the view held 4, 5, 6 and now holds 5, 6, 7, the answer is "removed" for 4 and "added"
    // for 7 at index 2.
    const QHash<int, FolderView::Known> before = view.known;
    const QVector<int> oldOrder = view.order;
    resetView(view, mailbox);
    for (const int uid : oldOrder) {
        if (!view.known.contains(uid)) {
            context.addData(XmlElement(QStringLiteral("folderReport"))
                                .setAttribute(QStringLiteral("folder"), view.name)
                                .setAttribute(QStringLiteral("mode"), QStringLiteral("removed"))
                                .setAttribute(QStringLiteral("UID"), QString::number(uid)));
        }
    }
    for (int index = 0; index < view.order.size(); ++index) {
        const int uid = view.order.at(index);
        const auto old = before.constFind(uid);
        const FolderView::Known& now = view.known[uid];
        QString mode;
        // Each message gets at most one report, and a flag change takes precedence: if flags and
        // attributes both changed, the mode is "updated". A message that only moved to another
        // index is not reported.
        if (old == before.constEnd()) {
            mode = QStringLiteral("added");
        } else if (old->flags != now.flags) {
            mode = QStringLiteral("updated");
        } else if (old->attrsVersion != now.attrsVersion) {
            mode = QStringLiteral("attrsUpdated");
        } else {
            continue;
        }
        // The lookup is dereferenced unchecked, which holds only because the view was reset from
        // this same mailbox just above.
        context.addData(messageReport(view, *mailbox.find(uid), index, mode));
    }
}

void folderClose(RequestContext& context)
{
    const QString name = context.request().attribute(QStringLiteral("folder"));
    // The removal count doubles as the existence check: 0 means the session had no view of that
    // name.
    if (context.session()->views.remove(name) == 0) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown folder"));
    }
}

void folderRead(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const XmlElement& request = context.request();
    const std::optional<int> uid = number(request.attribute(QStringLiteral("UID")));
    // Stays -1 when the request sets no limit.
    qint64 limit = -1;
    if (request.hasAttribute(QStringLiteral("totalSizeLimit"))) {
        bool ok = false;
        limit = request.attribute(QStringLiteral("totalSizeLimit")).trimmed().toLongLong(&ok);
        if (!ok) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("invalid totalSizeLimit"));
            return;
        }
    }
    if (!uid) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid UID"));
        return;
    }
    const StoredMessage* message = ref->mailbox.mailbox->find(*uid);
    // Any message of the mailbox can be read, also one the view has not reported yet.
    if (!message) {
        context.fail(ServerErrors::NotFound, QStringLiteral("message not found"));
        return;
    }
    XmlElement folderMessage(QStringLiteral("folderMessage"));
    folderMessage.setAttribute(QStringLiteral("folder"), ref->view->name);
    folderMessage.setAttribute(QStringLiteral("UID"), QString::number(*uid));
    folderMessage.addChild(detailsElement(*message, limit));
    context.addData(folderMessage);
}

void folderExpunge(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    if (!ref->mailbox.has(QLatin1Char('d'))) {
        context.fail(ServerErrors::NotPermitted, QStringLiteral("no right to delete"));
        return;
    }
    QVector<StoredMessage>& messages = ref->mailbox.mailbox->messages;
    const int before = messages.size();
    // Removes every message flagged "Deleted" in the mailbox, whether or not the view lists it.
    // The remaining ones keep their relative order, on which the UID search in folderBrowse
    // depends.
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                       [](const StoredMessage& message) { return message.hasFlag(QStringLiteral("Deleted")); }),
        messages.end());
    // Changes are announced only if something was really removed.
    if (messages.size() != before) {
        mailboxChanged(context.state(), ref->mailbox.owner->login, ref->mailbox.mailbox->name, context.session());
    }
}

// "SINCE dd-MMM-yyyy", "BEFORE dd-MMM-yyyy" and "ALL", on the internal date.
void folderSearch(RequestContext& context)
{
    const std::optional<ViewRef> ref = resolveView(context);
    if (!ref) {
        return;
    }
    const FolderView& view = *ref->view;
    QDate since;
    QDate before;
    const QStringList words
        = context.request().attribute(QStringLiteral("filter")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The conditions add up, and a repeated keyword overrides its earlier date. An empty filter or
    // "ALL" sets no bound, so it matches every message in the window.
    for (int i = 0; i < words.size(); ++i) {
        const QString word = words.at(i).toUpper();
        if (word == QLatin1String("ALL")) {
            continue;
        }
        // The C locale fixes the month names to English, whatever the locale of the machine. A
        // keyword at the end has no following word and gets an invalid date, which the next check
        // refuses.
        const QDate date
            = i + 1 < words.size() ? QLocale::c().toDate(words.at(i + 1), QStringLiteral("dd-MMM-yyyy")) : QDate();
        if ((word != QLatin1String("SINCE") && word != QLatin1String("BEFORE")) || !date.isValid()) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("unsupported search filter"));
            return;
        }
        (word == QLatin1String("SINCE") ? since : before) = date;
        // Skips the date just used: in "SINCE a BEFORE b" the keyword at 0 consumes word 1, and
        // the loop goes on at 2.
        ++i;
    }
    // The window's element decides both what its bounds mean and what the result lists: positions
    // for "index", UIDs for "UID". If both are present, "index" wins.
    const XmlElement* window = context.request().firstChild(QStringLiteral("index"));
    const bool byUid = !window;
    if (!window) {
        window = context.request().firstChild(QStringLiteral("UID"));
    }
    const std::optional<int> from = window ? number(window->attribute(QStringLiteral("from"))) : std::nullopt;
    const std::optional<int> till = window ? number(window->attribute(QStringLiteral("till"))) : std::nullopt;
    // Also catches a request without a window, as both bounds are then empty.
    if (!from || !till || *from > *till) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("invalid range"));
        return;
    }
    XmlElement result(QStringLiteral("folderSearchResult"));
    for (int index = 0; index < view.order.size(); ++index) {
        const int uid = view.order.at(index);
        const int position = byUid ? uid : index;
        // Both ends of the window are included.
        if (position < *from || position > *till) {
            continue;
        }
        const StoredMessage* message = ref->mailbox.mailbox->find(uid);
        const QDate date = message ? message->internalDate.date() : QDate();
        // The start date is included and the end date is not: since the 1st and before the 3rd
        // matches the 1st and the 2nd. Messages that left the mailbox after the snapshot are
        // passed over.
        if (!message || (since.isValid() && date < since) || (before.isValid() && date >= before)) {
            continue;
        }
        result.addChild(
            XmlElement(byUid ? QStringLiteral("UID") : QStringLiteral("index")).setText(QString::number(position)));
    }
    // Sent even without matches, so an empty result differs from a failure.
    context.addData(result);
}

} // namespace

void registerFolderRequests(HandlerTable& table)
{
    table.add(QStringLiteral("folderOpen"), folderOpen);
    table.add(QStringLiteral("folderReopen"), folderReopen);
    table.add(QStringLiteral("folderBrowse"), folderBrowse);
    table.add(QStringLiteral("folderSync"), folderSync);
    table.add(QStringLiteral("folderRead"), folderRead);
    table.add(QStringLiteral("folderSearch"), folderSearch);
    table.add(QStringLiteral("folderExpunge"), folderExpunge);
    table.add(QStringLiteral("folderClose"), folderClose);
}

} // namespace XimssTest
