/*
 * Draws the rows of the chat list with two shared widgets. For a row, paint picks the form, gives
 * it the row's size, has setDataIntoWidget fill it from the chat item, renders it into a kept
 * pixmap and draws that into the view. Since a form still holds the data of the row filled last,
 * filling and rendering must stay together, row by row.
 */
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemDelegate.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemForm.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Utils/DateUtils.h"

#include <QApplication>
#include <QPainter>

namespace {

// Gives null for an invalid index or a model without a chat in this role, since an empty QVariant
// converts to a null pointer.
const ChatItem* chatOf(const QModelIndex& index)
{
    return index.data(Qt::UserRole + 1).value<const ChatItem*>();
}

} // namespace

ChatItemDelegate::ChatItemDelegate(QObject* parent)
    : WidgetItemDelegate(parent)
{
}

ChatItemDelegate::~ChatItemDelegate() = default;

QWidget* ChatItemDelegate::form(const QModelIndex& index) const
{
    const ChatItem* chat = chatOf(index);
    // A reference to the member itself, so the reset below fills the slot that later rows reuse. A
    // row without a chat uses the chat form.
    std::unique_ptr<QWidget>& form = chat && chat->hasInvitation() ? m_invitationForm : m_chatForm;
    if (!form) {
        form.reset(createWidget(index));
        form->setAutoFillBackground(false);
    }
    return form.get();
}

QWidget* ChatItemDelegate::createWidget(const QModelIndex& index) const
{
    const ChatItem* chat = chatOf(index);
    // This test must agree with the one in form(), or a form of the wrong kind would stay in the
    // slot.
    if (chat && chat->hasInvitation()) {
        return new ChatInvitationForm;
    }
    return new ChatItemForm;
}

void ChatItemDelegate::setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ChatItem* chat = chatOf(index);
    if (!chat) {
        return;
    }
    const bool last = index.model() && index.row() == index.model()->rowCount() - 1;
    QWidget* widget = form(index);
    if (auto* form = qobject_cast<ChatItemForm*>(widget)) {
        // The avatar is set before setConferenceStatus, which draws its badge on the stored one.
        // setStyleOption goes last because it recolours the runs and draws the status set before.
        form->setAvatar(chat->avatar(QSize(52, 52)));
        form->setName(chat->displayName());
        form->setStatus(chat->isOnline());
        form->setUnreadCountAndPin(int(chat->unreadCount()), chat->isPinned());
        form->setMention(chat->hasUnreadMention());
        form->setMuted(chat->isMuted());
        form->setChatHidden(chat->isHidden());
        form->setConferenceStatus(chat->hasConference());

        const ChatV2::Draft draft = chat->draft();
        const QDateTime activity = chat->lastActivity();
        // Time and status belong to the last message, so a newer draft blanks them: with activity
        // at 10:00 and a draft of 10:05 neither shows, with activity at 10:10 they are kept.
        if (draft.date.isValid() && activity < draft.date) {
            form->setDateTime(QString());
            form->setMessageStatus(MessageStatus::Value::None);
        } else {
            form->setDateTime(activity.isValid()
                    ? Utils::DateToString(AppUtils::Date::ConvertToLocalTimeZone(activity), true, true)
                    : QString());
            form->setMessageStatus(chat->lastMessageStatus());
        }
        // Any draft content wins over the last message, whatever the dates say.
        if (!draft.body.isEmpty() || !draft.objects.isEmpty() || draft.replyId != 0) {
            form->setDraft(draft);
        } else {
            form->setMessage(chat->lastMessage());
        }
        form->setStyleOption(last, option);
    } else if (auto* invitation = qobject_cast<ChatInvitationForm*>(widget)) {
        invitation->setChat(*chat);
        invitation->setStyleOption(last, option);
    }
}

// Both forms cap their height at 80, so the height is known without filling in the row.
QSize ChatItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    return QSize(0, form(index)->maximumHeight());
}

void ChatItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !chatOf(index)) {
        return;
    }
    QWidget* widget = form(index);
    widget->resize(option.rect.size());
    setDataIntoWidget(option, index);
    // As the base draws a row (the form rendered into a transparent picture, drawn at the
    // row), with one picture kept for the rows of one size and the view's painter left active:
    // the form is no widget of the view, so rendering it needs no free viewport, and ending and
    // beginning the view's painter for every row cost more than the row's own drawing.
    const qreal ratio = qApp->devicePixelRatio();
    // For example, a row of 300 by 80 at a ratio of 1.5 needs 450 by 120 device pixels.
    const QSize device(qRound(option.rect.width() * ratio), qRound(option.rect.height() * ratio));
    if (m_canvas.size() != device || m_canvas.devicePixelRatio() != ratio) {
        m_canvas = QPixmap(device);
        m_canvas.setDevicePixelRatio(ratio);
    }
    // The canvas may still hold the row drawn before, which would show through transparent parts.
    m_canvas.fill(Qt::transparent);
    widget->render(&m_canvas, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(QRectF(option.rect), m_canvas, QRectF(m_canvas.rect()));
    painter->restore();
}
