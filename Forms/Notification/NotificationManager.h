#pragma once

#include "Calendar/CalendarEvent.h"
#include "Chat/Dialog.h"
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "Storage/StorageBase.h"

#include <QtCore/QFlags>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class ContactsManager;
class DialogsManager;
class MailManager;
class RosterPeer;
class NotificationBase;
class NotificationChatMessageWidget;
class NotificationUnreadEmailWidget;
class QFrame;
class QSoundEffect;
class QVBoxLayout;
class XIMSSAlert;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class EMail;
}

/// The type of an event; the index into the flag list (stored in settings: keep the values).
enum NotifyType { Mail = 0, Message = 1, Friend = 2, Error = 3, Utility = 4 };
/// What an event of a type may do (stored in settings: keep the values).
enum NotifyFlag { Banner = 1, Sound = 2, Blink = 4 };
Q_DECLARE_FLAGS(NotifyFlags, NotifyFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotifyFlags)

/// The client's pop-up notification window: one frameless, always-on-top tool window in a
/// corner of the primary screen that stacks the cards of every account, one frame per
/// account. Per event type its flags decide whether a card is shown, a sound played and the
/// windows ask for attention. Repeated errors are merged; unseen inbox mail and messenger
/// messages collect in one card per account each; cards leave the window when they end. GUI thread only.
class NotificationManager : public QWidget
{
    Q_OBJECT

public:
    enum Position { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3 };
    Q_ENUM(Position)
    enum DisplayBehavior { Permanent = 0, Timed = 1 };
    Q_ENUM(DisplayBehavior)

    explicit NotificationManager(QWidget* parent = nullptr);
    ~NotificationManager() override;

    // Placement.
    QPoint getPosition() const;
    /// The top-left point of a window of @p size in the @p corner of @p available.
    static QPoint positionIn(const QRect& available, const QSize& size, Position corner);
    void autoPos();
    void setPosition(Position position);
    Position position() const { return m_position; }

    // Flags.
    QList<NotifyFlags> settingsFlags() const { return m_flags; }
    NotifyFlags settingsFlags(NotifyType type) const;
    void setSettingsFlags(const QList<QVariant>& flags);
    void setSettingsFlags(const QList<NotifyFlags>& flags);
    static NotifyFlags getDefaultFlags() { return {}; }
    bool checkFlags(NotifyType type);

    // Cards and frames.
    QVBoxLayout* layoutFor(Kestrune::Environment::XIMSSAgent* agent);
    void addNotificationWidget(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card);
    void removeNotificationWidget(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card);
    /// The frame of an account, or null before the account needed one.
    QFrame* frameOf(Kestrune::Environment::XIMSSAgent* agent) const { return m_frames.value(agent); }
    /// The cards in the frame of @p agent, in display order.
    QList<NotificationBase*> cardsOf(Kestrune::Environment::XIMSSAgent* agent) const;

    // Direct operations of other pages.
    void onError(const QString& text, DisplayBehavior behavior, Kestrune::Environment::XIMSSAgent* agent);
    void alert(const XIMSSAlert& alert, Kestrune::Environment::XIMSSAgent* agent);
    void showNotice(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text);
    void showPermanentlyNotice(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text);
    void showErrorNotice(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text);
    /// An error card that stays until the user closes it, whatever the error banners' setting:
    /// for what the user must learn once (a damaged store).
    void showPermanentErrorNotice(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text);

    /// How often a type's sound was started and the windows were asked for attention.
    int soundsStarted(NotifyType type) const { return m_soundsStarted.value(type); }
    int attentionRequests() const { return m_attentionRequests; }

    /// The reminder text of an event at @p now; empty when the event gets no card.
    static QString reminderText(const Kestrune::Calendars::CalendarEvent& event, const QDateTime& now);

public Q_SLOTS:
    void onInfo(const GenericInfo& info);
    void onInfo(const QString& header, const QString& text, Kestrune::Environment::XIMSSAgent* agent);
    void onError(const NotificationError& error);
    void onError(const GenericErrorInfo& info);
    void alert(const XIMSSAlert& alert);

    void onDialogMessage(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        const QVector<QSharedPointer<Kestrune::Messenger::DialogHistoryNote>>& notes);
    void onChatV2Message(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text,
        const QPixmap& image, std::function<void()> callback);
    void onEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void onEmailList(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    /// A friendship request from @p peer to the account of the sending ContactsManager.
    void onSubscribeRequest(QSharedPointer<RosterPeer> rosterPeer, const QString& peer);
    /// An invitation from @p toPeer into the group chat @p chatPeer, to the account of the
    /// sending DialogsManager.
    void onChatInvite(const QString& chatPeer, const QString& toPeer);
    void onRevokeLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void onSharedLink(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void onCopyLinkToClipboard(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    void onUpcommingEvents(const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);

    void onNoticeTimeout(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card);
    void onEventTimeout(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card);
    void onErrorTimeout(Kestrune::Environment::XIMSSAgent* agent, const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    using ErrorKey = QPair<Kestrune::Environment::XIMSSAgent*, QString>;

    void addEmail(MailManager* mailManager, QSharedPointer<Kestrune::Mail::EMail> email);
    void refreshUnreadCard(MailManager* mailManager);
    void addNotice(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card, bool permanent);
    void addEvent(Kestrune::Environment::XIMSSAgent* agent, NotificationBase* card);
    /// Shows the card @p makeCard builds for @p entry's name when utility cards are on,
    /// under the agent @p agentOf gives; warns (naming @p nameArgument) when the name is empty.
    void addLinkCard(const QSharedPointer<Kestrune::Storage::StorageBase>& entry,
        const std::function<Kestrune::Environment::XIMSSAgent*()>& agentOf, const char* nameArgument,
        const std::function<NotificationBase*(const QString&)>& makeCard);
    /// The agent of the storage manager that sent the signal; null, with a warning, without one.
    Kestrune::Environment::XIMSSAgent* senderStorageAgent() const;
    void showErrorCard(Kestrune::Environment::XIMSSAgent* agent, const QString& key, const QString& title,
        const QString& text, bool permanent);
    Kestrune::Environment::XIMSSAgent* senderAgent() const;
    void fitWindow();

    QVBoxLayout* m_mainLayout = nullptr;
    QHash<ErrorKey, NotificationBase*> m_errorCards;
    QList<NotificationBase*> m_noticeCards;
    QList<NotificationBase*> m_eventCards;
    QHash<Kestrune::Environment::XIMSSAgent*, QFrame*> m_frames;
    QMap<DialogsManager*, NotificationChatMessageWidget*> m_chatMessageCards;
    QMap<MailManager*, NotificationUnreadEmailWidget*> m_unreadEmailCards;
    QList<NotifyFlags> m_flags;
    QMap<NotifyType, QSoundEffect*> m_sounds;
    Position m_position = BottomLeft;
    QMap<NotifyType, int> m_soundsStarted;
    int m_attentionRequests = 0;
};
