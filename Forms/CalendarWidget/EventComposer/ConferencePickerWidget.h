#pragma once

// The menu behind the event composer's "Add Conference" button.

#include "ConferenceProvider.h"

#include <LibUi/PopupMenu.h>

#include <QException>
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>

/// Lists the rooms of the registered conference providers: the group-chat conferences in a
/// sub-menu named after the product (with an entry that creates one), the rooms of the
/// external video-conference services and the audio-conference rooms. Picking an entry
/// emits selected() at once with a future that the providers complete with the room's link
/// and the entry's title, or cancel. With no provider registered the menu has no entries.
class ConferencePickerWidget : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    struct Options
    {
        bool connected = false; ///< the account is signed in
        bool recurrent = false; ///< the event repeats
    };

    struct Room
    {
        QString url;
        QString title;
    };

    /// The failure of a room request: no provider answered, or it gave no link.
    class RoomFailure : public QException
    {
    public:
        void raise() const override { throw *this; }
        RoomFailure* clone() const override { return new RoomFailure(*this); }
    };

    ConferencePickerWidget(Options options, QWidget* parent);

    /// The text the composer shows for a future that ended without a room.
    static QString failureText(const QFuture<Room>& future);

Q_SIGNALS:
    void selected(QFuture<ConferencePickerWidget::Room> future);

private Q_SLOTS:
    void onActionTriggered(QAction* action);

private:
    void createActionsForGroupChatConference();
    void createActionsForExternalVcs();
    void createActionsForAudioConference();

    Options m_options;
};

/// The action data of a room entry: its id, then its display name.
QList<QVariant> MakeVariantListForRoom(const ConferenceProvider::Room& room);
