/*
 * Shows a group's parameters and member rights as rows of switches and sends back the ones that
 * were changed. The owner first hands over the chat and two futures; when a future delivers, its
 * values fill the rows and are kept as the baseline. save() compares each switch with that
 * baseline and sends one command per difference, then asks to be closed. The lists m_params and
 * m_rights tie each enum value to its row, and filling, saving and lookup all go through them.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatPermissionsWidget.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Transactions/QtPromise/QPromise.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Style.h>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

// Builds the row with a default icon and no text; the other constructor delegates here and then
// replaces both, so the child widgets exist before its setters run.
GroupRightsButton::GroupRightsButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupRightsButton"));
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(0, 0, 0, 0);
    m_icon = new QFontIconLabel(this);
    m_icon->setObjectName(QStringLiteral("lblIcon"));
    m_icon->setIcon(LibFontAwesome::Glyph(0xF188), LibFontAwesome::Style::Light);
    m_icon->setSize(20, 20);
    layout->addWidget(m_icon);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedHeight(40);
    auto* inner = new QHBoxLayout(frame);
    inner->setSpacing(12);
    inner->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(frame);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setTextFormat(Qt::PlainText);
    inner->addWidget(m_title);
    m_switch = new Switcher(frame);
    m_switch->setObjectName(QStringLiteral("horizontalSlider"));
    m_switch->setFixedSize(36, 18);
    m_switch->setOrientation(Qt::Horizontal);
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The switch is a slider limited to 0 and 1, which is how setValue() and getValue() map it to
    // a bool.
    m_switch->setRange(0, 1);
    inner->addWidget(m_switch);
    layout->addWidget(frame);
    // Follows the slider's value and not the mouse, so a change made through setValue() is
    // reported too. Setting the value it already has emits nothing.
    connect(m_switch, &QSlider::valueChanged, this, [this](int value) { Q_EMIT valueChanged(value != 0); });
}

GroupRightsButton::GroupRightsButton(LibFontAwesome::Glyph icon, const QString& text, QWidget* parent)
    : GroupRightsButton(parent)
{
    setIcon(icon);
    setText(text);
}

void GroupRightsButton::setIcon(LibFontAwesome::Glyph glyph)
{
    m_icon->setIcon(glyph, LibFontAwesome::Style::Light);
}

void GroupRightsButton::setText(const QString& text)
{
    m_title->setText(text);
}

QString GroupRightsButton::text() const
{
    return m_title->text();
}

void GroupRightsButton::setValue(bool value)
{
    m_switch->setValue(value ? 1 : 0);
}

bool GroupRightsButton::getValue() const
{
    return m_switch->value() != 0;
}

void GroupRightsButton::paintEvent(QPaintEvent*)
{
    InfoPanelParts::paintBackground(this);
}

namespace {
// Builds a titled block and returns its frame, while the empty layout for the rows goes out
// through rowsLayout, which must not be null. The row frame owns that layout, so the caller only
// adds to it.
QFrame* section(QWidget* parent, const char* container, const char* header, const QString& title, const char* rows,
    QVBoxLayout** rowsLayout)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(container));
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, frame);
    label->setObjectName(QString::fromLatin1(header));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(label);
    auto* rowsFrame = new QFrame(frame);
    rowsFrame->setObjectName(QString::fromLatin1(rows));
    *rowsLayout = new QVBoxLayout(rowsFrame);
    (*rowsLayout)->setSpacing(0);
    (*rowsLayout)->setContentsMargins(20, 4, 16, 4);
    layout->addWidget(rowsFrame);
    return frame;
}
} // namespace

GroupChatPermissionsWidget::GroupChatPermissionsWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupChatPermissionsWidget"));
    // No paint event of its own: the style sheet's background is drawn by the style.
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // Into its scroll area, transparent, while still empty: its widgets take their style once.
    m_scrollArea->setWidget(contents);
    InfoPanelParts::makeTransparent(m_scrollArea);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setSpacing(16);

    QVBoxLayout* paramsLayout = nullptr;
    QVBoxLayout* rightsLayout = nullptr;
    // Both sections must exist before the first param() or right() call below, because those
    // lambdas add rows to the layouts that section() hands out here.
    contentsLayout->addWidget(
        section(contents, "frameParamsContainer", "lblParams", tr("General"), "frameParams", &paramsLayout));
    contentsLayout->addWidget(section(contents, "frameUserRightsContainer", "lblUsersRights",
        tr("Permissions for members"), "frameUserRights", &rightsLayout));
    contentsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_layout->addWidget(m_scrollArea, 0, Qt::AlignHCenter);

    using ChatV2::GroupParam;
    using ChatV2::GroupRight;
    // Appends to the list and to the layout together, which keeps rows() in display order. The row
    // starts as a child of the page and is moved under the section's frame by addWidget().
    const auto param = [&](GroupParam value, int glyph, const QString& text) {
        auto* row = new GroupRightsButton(LibFontAwesome::Glyph(glyph), text, this);
        m_params.append({ value, row });
        paramsLayout->addWidget(row);
    };
    const auto right = [&](GroupRight value, int glyph, const QString& text) {
        auto* row = new GroupRightsButton(LibFontAwesome::Glyph(glyph), text, this);
        m_rights.append({ value, row });
        rightsLayout->addWidget(row);
    };
    param(GroupParam::ShowPrevHistory, 0xF1DA, tr("Show previous history"));
    param(GroupParam::MessageForwarding, 0xF4A6, tr("Message Forwarding"));
    param(GroupParam::GuestMembers, 0xF4FD, tr("Guest Members"));
    right(GroupRight::SendMessage, 0xF4A6, tr("Send Messages"));
    right(GroupRight::SendFiles, 0xF0C6, tr("Send Files"));
    right(GroupRight::InviteUsers, 0xF234, tr("Invite Users"));
    right(GroupRight::EditMessage, 0xF304, tr("Edit or Delete Messages"));
    right(GroupRight::PinMessage, 0xF08D, tr("Pin Messages"));
    // Marks every row but the last of its section for a separator line: of the three parameters
    // the first two, of the five rights the first four.
    for (QVBoxLayout* rows : { rightsLayout, paramsLayout }) {
        for (int i = 0; i + 1 < rows->count(); ++i) {
            rows->itemAt(i)->widget()->setProperty("drawBorder", true);
        }
    }
}

// Cancelling acts on the state shared by all copies of a future, so the copies captured by the
// continuations also read as canceled.
GroupChatPermissionsWidget::~GroupChatPermissionsWidget()
{
    m_rightsFuture.cancel();
    m_paramsFuture.cancel();
}

// Only remembers the chat, without loading anything: the switches are filled through the two
// futures, and save() takes the chat name and the manager from here.
void GroupChatPermissionsWidget::setChat(ChatItem* chat)
{
    m_chat = chat;
}

// Gives null when the page has no row for this right, so callers must check the result.
GroupRightsButton* GroupChatPermissionsWidget::rightButton(ChatV2::GroupRight right) const
{
    for (const auto& [value, row] : m_rights) {
        if (value == right) {
            return row;
        }
    }
    return nullptr;
}

GroupRightsButton* GroupChatPermissionsWidget::paramButton(ChatV2::GroupParam param) const
{
    for (const auto& [value, row] : m_params) {
        if (value == param) {
            return row;
        }
    }
    return nullptr;
}

QList<GroupRightsButton*> GroupChatPermissionsWidget::rows() const
{
    QList<GroupRightsButton*> result;
    for (const auto& entry : m_params) {
        result << entry.second;
    }
    for (const auto& entry : m_rights) {
        result << entry.second;
    }
    return result;
}

// Replaces any request still running. The answer is used only if the page still exists and this
// future is still the current one, so a late answer for an earlier request cannot overwrite a
// newer one.
void GroupChatPermissionsWidget::setParamsFuture(QFuture<ChatV2::GroupParamsEvent> future)
{
    m_paramsFuture.cancel();
    m_paramsFuture = future;
    QPointer<GroupChatPermissionsWidget> self(this);
    QtPromise::resolve(future).then([self, future](const ChatV2::GroupParamsEvent& event) {
        if (!self || future.isCanceled() || self->m_paramsFuture != future) {
            return;
        }
        for (const auto& [value, row] : self->m_params) {
            row->setValue(event.effectiveParam(value));
        }
        // Becomes the baseline that save() compares against; without it, switches the user never
        // touched could count as changed.
        self->m_currentParams = event;
    });
}

// Works as setParamsFuture() does, with a future and a baseline of its own, so the two answers may
// arrive in either order.
void GroupChatPermissionsWidget::setRightsFuture(QFuture<ChatV2::GroupRightsEvent> future)
{
    m_rightsFuture.cancel();
    m_rightsFuture = future;
    QPointer<GroupChatPermissionsWidget> self(this);
    QtPromise::resolve(future).then([self, future](const ChatV2::GroupRightsEvent& event) {
        if (!self || future.isCanceled() || self->m_rightsFuture != future) {
            return;
        }
        for (const auto& [value, row] : self->m_rights) {
            row->setValue(event.effectiveRight(value));
        }
        self->m_currentRights = event;
    });
}

// Sends only differences. If the group allows sending files and the user turns that off, one
// updateGroupRights() call with false goes out; if the user turns it on again before saving, none
// does.
void GroupChatPermissionsWidget::save()
{
    LIB_ASSERT(m_chat, "Chat must be valid!");
    ChatV2::ChatManager* manager = m_chat && m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (manager) {
        const QString name = m_chat->chatName();
        for (const auto& [value, row] : m_params) {
            if (row->getValue() != m_currentParams.effectiveParam(value)) {
                manager->updateGroupParams(name, value, row->getValue());
            }
        }
        for (const auto& [value, row] : m_rights) {
            if (row->getValue() != m_currentRights.effectiveRight(value)) {
                manager->updateGroupRights(name, value, row->getValue());
            }
        }
    }
    // Emitted in every case, also with no manager or no change, and without waiting for the
    // outcome of the commands.
    Q_EMIT onClose();
}

// The column has a fixed width, so it must be computed again at each resize from the width left
// between the layout's margins. The layout then centres it.
void GroupChatPermissionsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = m_layout->contentsMargins();
    m_scrollArea->setFixedWidth(InfoPanelParts::columnWidth(width(), margins.left() + margins.right()));
}
