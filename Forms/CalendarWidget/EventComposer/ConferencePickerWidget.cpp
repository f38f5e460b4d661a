/*
 * Builds a menu of conference rooms and turns a picked entry into a future link. The entries carry
 * an id and a title as action data, which onActionTriggered() reads back. It hands out the future
 * first, then chains two requests, one for the room's id and one for its URL. The callbacks of
 * both steps share one promise, so it lives until the chain has ended, with a room or with
 * RoomFailure.
 */
#include "Forms/CalendarWidget/EventComposer/ConferencePickerWidget.h"

#include <LibAssertion/Assert.h>

#include <QAction>
#include <QCoreApplication>
#include <QFutureInterface>
#include <QFutureWatcher>

namespace {

// Takes the id's place in the action data of the entry that creates a room. A provider's room must
// not use it as its id, in any letter case, or picking that room would create a new one.
const QString CreateRoomKey = QStringLiteral("MRLN-CREATE-ROOM");

using Promise = QSharedPointer<QFutureInterface<ConferencePickerWidget::Room>>;

// Both calls are needed: the exception marks the future as cancelled, but without reportFinished()
// a watcher would wait for its finished signal for ever.
void fail(const Promise& promise)
{
    promise->reportException(ConferencePickerWidget::RoomFailure());
    promise->reportFinished();
}

/// Runs @p then with the future's first result once it has finished; a future that ends
/// without one fails the promise. The watcher lives with the application, so the chain ends
/// also when the menu has gone.
void whenReady(const QFuture<QString>& future, const Promise& promise, std::function<void(const QString&)> then)
{
    auto* watcher = new QFutureWatcher<QString>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise, then] {
        watcher->deleteLater();
        const QFuture<QString> done = watcher->future();
        // A future that ended with an exception counts as cancelled, and result() would throw it
        // again inside this slot. One that finished without a result has nothing to read.
        if (done.isCanceled() || done.resultCount() == 0) {
            fail(promise);
            return;
        }
        then(done.result());
    });
    // Comes after the connection, so that a future which has already finished, such as one from
    // ready(), cannot signal unheard.
    watcher->setFuture(future);
}

// Lets the id of an existing room take the same path as one that CreateRoom() still has to
// deliver.
QFuture<QString> ready(const QString& value)
{
    QFutureInterface<QString> made;
    made.reportStarted();
    made.reportResult(value);
    made.reportFinished();
    return made.future();
}

} // namespace

QList<QVariant> MakeVariantListForRoom(const ConferenceProvider::Room& room)
{
    return { room.id, room.name };
}

ConferencePickerWidget::ConferencePickerWidget(Options options, QWidget* parent)
    : LibUi::PopupMenu(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("ConferencePickerWidget"));
    createActionsForGroupChatConference();
    createActionsForExternalVcs();
    createActionsForAudioConference();
    connect(this, &LibUi::PopupMenu::triggered, this, &ConferencePickerWidget::onActionTriggered);
}

void ConferencePickerWidget::createActionsForGroupChatConference()
{
    const auto type = ConferenceProvider::Type::GroupChatConference;
    const QList<ConferenceProvider::Room> rooms = ConferenceProvider::RoomsForType(type);
    // Without a room there is no sub-menu, and so no entry for creating one either.
    if (rooms.isEmpty()) {
        return;
    }
    LibUi::PopupMenu* submenu = createMenu(QStringLiteral("Maerlune"));
    if (ConferenceProvider::IsConnectionRequired(type) && submenu->menuAction()) {
        submenu->menuAction()->setEnabled(m_options.connected);
    }
    for (const ConferenceProvider::Room& room : rooms) {
        submenu->createAction(room.name, room.icon)->setData(MakeVariantListForRoom(room));
    }
    if (ConferenceProvider::CanCreateNewRooms(type)) {
        submenu->addSeparator();
        submenu->createAction(tr("Create Conference"))
            ->setData(QList<QVariant> { CreateRoomKey, QStringLiteral("Maerlune") });
    }
}

void ConferencePickerWidget::createActionsForExternalVcs()
{
    for (const ConferenceProvider::Room& room :
        ConferenceProvider::RoomsForType(ConferenceProvider::Type::ExternalVcs)) {
        createAction(room.name, room.icon)->setData(MakeVariantListForRoom(room));
    }
}

void ConferencePickerWidget::createActionsForAudioConference()
{
    if (ConferenceProvider::HasRoomsForType(ConferenceProvider::Type::ExternalVcs)
        || ConferenceProvider::HasRoomsForType(ConferenceProvider::Type::GroupChatConference)) {
        addSeparator();
    }
    for (const ConferenceProvider::Room& room :
        ConferenceProvider::RoomsForType(ConferenceProvider::Type::AudioConference)) {
        createAction(room.name, room.icon)->setData(MakeVariantListForRoom(room));
    }
}

void ConferencePickerWidget::onActionTriggered(QAction* action)
{
    LIB_ASSERT(action, "Must be valid!");
    if (!action) {
        return;
    }
    auto promise = Promise::create();
    promise->reportStarted();
    Q_EMIT selected(promise->future());
    const QList<QVariant> data = action->data().toList();
    const QString id = data.value(0).toString();
    // For the entry that creates a room this is the sub-menu's name, since the new room has no
    // entry to take a title from.
    const QString title = data.value(1).toString();
    const QFuture<QString> roomId
        = id.compare(CreateRoomKey, Qt::CaseInsensitive) == 0 ? ConferenceProvider::CreateRoom() : ready(id);
    whenReady(roomId, promise, [promise, title](const QString& room) {
        whenReady(ConferenceProvider::CreateRoomUrl(room), promise, [promise, title](const QString& url) {
            promise->reportResult(Room { url, title });
            promise->reportFinished();
        });
    });
}

QString ConferencePickerWidget::failureText(const QFuture<Room>& future)
{
    Q_UNUSED(future)
    // The chat providers' own failures ("Cannot create any more chats", "Failed to create
    // invitation link") come with the chat module; every failure known here is this one.
    return tr("Failed to fetch conference information");
}
