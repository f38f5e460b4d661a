/*
 * Edits a group's photo, name, description and members, holding every change locally until save()
 * sends it. setChat() fills the fields and works on a clone of the member list, so cancelling
 * leaves the chat's own list as it was. Kicks and role changes go both into that clone, for
 * display, and into m_kicked and m_roles, from which save() makes its requests. Each change of
 * text runs updateCounters(), which emits formChanged with canSave() so the surrounding page can
 * enable its button. A chosen photo is a file on disk that this widget removes or hands on.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatEditWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Settings.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"
#include "Forms/ChatV2/Widgets/Utils/ImageHelpers.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/PixmapManipulator.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/PopupMenu.h>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

namespace {
// Text for a counter, with only the count coloured when it is over the limit: 12 of 150 gives
// "12/150", while 160 of 150 wraps the 160 in a coloured span. A count equal to the limit is still
// allowed.
QString limitText(quint64 count, quint64 limit, const QColor& error)
{
    const QString number = count > limit
        ? QStringLiteral("<span style='color: %1'>%2</span>").arg(error.name(QColor::HexArgb)).arg(count)
        : QString::number(count);
    return number + QLatin1Char('/') + QString::number(limit);
}
} // namespace

GroupChatEditWidget::GroupChatEditWidget(QWidget* parent)
    : QWidget(parent)
    , m_proxy(new ChatMemberItemProxyModel(this))
    , m_delegate(new UserMemberDelegate(this))
    , m_errorColour(ThemeManager::instance()->color(ColorName::Error))
    , m_picker(new GroupPhotoPicker(this, this))
{
    setObjectName(QStringLiteral("GroupChatEditWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    // Into its scroll area, transparent, while still empty: its widgets take their style once.
    m_scrollArea->setWidget(contents);
    InfoPanelParts::makeTransparent(m_scrollArea);
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    auto* container = new QFrame(contents);
    container->setObjectName(QStringLiteral("frameContainer"));
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setSpacing(16);
    containerLayout->setContentsMargins(6, 20, 6, 0);

    auto* frame = new QFrame(container);
    frame->setObjectName(QStringLiteral("frame"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(16);
    frameLayout->setContentsMargins(0, 0, 24, 0);
    m_avatarLabel = new QLabelClickable(frame);
    m_avatarLabel->setObjectName(QStringLiteral("lblAvatar"));
    m_avatarLabel->setFixedSize(96, 96);
    m_avatarLabel->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_avatarLabel);
    auto* nameLayout = new QVBoxLayout();
    nameLayout->setSpacing(2);
    nameLayout->addStretch();
    auto* subjectTitle = new QLabel(tr("Group name"), frame);
    subjectTitle->setObjectName(QStringLiteral("lblSubjectTitle"));
    nameLayout->addWidget(subjectTitle);
    m_subject = new QLineEdit(frame);
    m_subject->setObjectName(QStringLiteral("lineEditUnderlined"));
    m_subject->setPlaceholderText(tr("Group name"));
    nameLayout->addWidget(m_subject);
    m_subjectLimitLabel = new QLabel(frame);
    m_subjectLimitLabel->setObjectName(QStringLiteral("lblLimitSubject"));
    nameLayout->addWidget(m_subjectLimitLabel);
    nameLayout->addStretch();
    frameLayout->addLayout(nameLayout);
    containerLayout->addWidget(frame);

    auto* descriptionFrame = new QFrame(container);
    descriptionFrame->setObjectName(QStringLiteral("frameDescription"));
    auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
    descriptionLayout->setSpacing(4);
    descriptionLayout->setContentsMargins(20, 16, 16, 16);
    auto* descriptionTitle = new QLabel(tr("Description"), descriptionFrame);
    descriptionTitle->setObjectName(QStringLiteral("lblDescription"));
    descriptionLayout->addWidget(descriptionTitle);
    m_description = new QPlainTextEdit(descriptionFrame);
    m_description->setObjectName(QStringLiteral("textEditDescription"));
    m_description->setFrameShape(QFrame::NoFrame);
    m_description->setPlaceholderText(tr("Chat description"));
    m_description->setFixedHeight(72);
    descriptionLayout->addWidget(m_description);
    m_descriptionLimitLabel = new QLabel(descriptionFrame);
    m_descriptionLimitLabel->setObjectName(QStringLiteral("lblLimitDescription"));
    descriptionLayout->addWidget(m_descriptionLimitLabel);
    containerLayout->addWidget(descriptionFrame);

    auto* listFrame = new QFrame(container);
    listFrame->setObjectName(QStringLiteral("frameList"));
    auto* listLayout = new QVBoxLayout(listFrame);
    listLayout->setSpacing(12);
    listLayout->setContentsMargins(14, 8, 16, 0);
    m_search = new SearchWidgetBase(listFrame);
    m_search->setObjectName(QStringLiteral("widget"));
    m_search->setFixedHeight(32);
    listLayout->addWidget(m_search);
    m_list = new QListView(listFrame);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumHeight(300);
    listLayout->addWidget(m_list);
    containerLayout->addWidget(listFrame);
    contentsLayout->addWidget(container);
    // The scroll area gets a fixed width in resizeEvent(), and the alignment keeps that column
    // centred in a wider panel.
    layout->addWidget(m_scrollArea, 0, Qt::AlignHCenter);

    m_delegate->setEditMode(UserMemberDelegate::KickMembers | UserMemberDelegate::ChangeRoles);
    connect(m_delegate, &UserMemberDelegate::kicked, this, &GroupChatEditWidget::onMemberKicked);
    connect(m_delegate, &UserMemberDelegate::roleChanged, this, &GroupChatEditWidget::onRoleChanged);
    m_list->setItemDelegate(m_delegate);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view stays on the proxy for good; takeMembers() only swaps the proxy's source, so the
    // search filter survives a new member list.
    m_list->setModel(m_proxy);
    connect(m_search->getLineEdit(), &QLineEdit::textChanged, m_proxy, &ChatMemberItemProxyModel::setFilter);

    // Connected before setChat() fills the fields, so filling them already updates the counters.
    connect(m_subject, &QLineEdit::textChanged, this, &GroupChatEditWidget::updateCounters);
    connect(m_description, &QPlainTextEdit::textChanged, this, &GroupChatEditWidget::updateCounters);
    m_avatarLabel->setCursor(Qt::PointingHandCursor);
    // Hovering only changes the strength of the picker image: 0.65 under the pointer, 0.5 at rest,
    // which is also what the other callers of showAvatar() pass.
    connect(m_avatarLabel, &QLabelClickable::enter, this, [this]() { showAvatar(0.65f); });
    connect(m_avatarLabel, &QLabelClickable::leave, this, [this]() { showAvatar(0.5f); });
    connect(m_avatarLabel, &QLabelClickable::clicked, this, &GroupChatEditWidget::onAvatarClicked);
    connect(m_picker, &GroupPhotoPicker::photoChosen, this, &GroupChatEditWidget::onPhotoChosen);
    LibUi::WrapAsPopupMenu(*m_subject);
    LibUi::WrapAsPopupMenu(*m_description);
}

GroupChatEditWidget::~GroupChatEditWidget()
{
    // The delegate is a child of this widget, created before the list. It is detached here, while
    // both still exist, so the list does not hold it during the destruction of the children.
    m_list->setItemDelegate(nullptr);
}

void GroupChatEditWidget::setChat(ChatItem* chat)
{
    LIB_ASSERT(chat, "Chat must be valid!");
    if (!chat) {
        return;
    }
    m_chat = chat;
    if (chat->context()) {
        const ChatV2::SessionSettings settings = chat->context()->session().settings();
        // The server's limit can only lower the built-in one: a setting of 100 gives 100, while
        // 500 or no setting gives 150. The description works the same way with 250.
        m_subjectLimit = settings.maxGroupSubjectSize ? std::min<quint64>(*settings.maxGroupSubjectSize, 150) : 150;
        m_descriptionLimit = settings.maxGroupDescrSize ? std::min<quint64>(*settings.maxGroupDescrSize, 250) : 250;
    }
    ChatMemberItemModel* source = chat->memberModel();
    takeMembers(source);
    if (m_members && m_members->rowCount() == 0) {
        // The members arrive later: every reset of the chat's list gives a new copy.
        connect(source, &QAbstractItemModel::modelReset, m_members, [this, source]() { takeMembers(source); });
    }
    m_avatar = PixmapManipulation::Scale(chat->avatar(), m_avatarLabel->size());
    showAvatar(0.5f);
    m_subject->setText(chat->displayName());
    m_subject->setFocus();
    m_description->setPlainText(chat->description());
    // Setting a text equal to the present one raises no change signal, yet the limits may be new,
    // so the counters are refreshed in any case.
    updateCounters();
}

// Replaces the edited copy of the members with a fresh clone of source and replays the user's
// pending edits on it.
void GroupChatEditWidget::takeMembers(ChatMemberItemModel* source)
{
    ChatMemberItemModel* copy = source->clone();
    copy->setParent(this);
    // Edits made before the list arrived apply to the new copy too.
    for (const QString& name : std::as_const(m_kicked)) {
        copy->removeMember(name);
    }
    for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it) {
        // A member with a pending role may be absent from the new list; the role stays in m_roles
        // but there is no item to change.
        if (copy->hasMember(it.key())) {
            ChatMemberItem& item = copy->memberItem(it.key());
            item.setRole(it.value());
            copy->updateItem(item);
        }
    }
    // The proxy moves to the new copy before the old one is given up, so the view never reads a
    // model about to be deleted.
    m_proxy->setSourceModel(copy);
    // An empty copy is not deleted, since it may carry the modelReset connection made in
    // setChat(). Say copy A is empty and a reset brings B with 5 members: A stays. The next reset
    // brings C, and B is deleted while A keeps the connection alive.
    if (m_members && m_members != copy && m_members->rowCount() > 0) {
        m_members->deleteLater();
    }
    m_members = copy;
}

QString GroupChatEditWidget::subject() const
{
    return m_subject->text().trimmed();
}

QString GroupChatEditWidget::description() const
{
    return m_description->toPlainText().trimmed();
}

// Lengths are measured on the raw text, the same count the labels show, although subject() and
// description() trim what is sent. A name of spaces alone is refused; a name of 150 letters plus
// one trailing space counts as 151 and is over a limit of 150.
bool GroupChatEditWidget::canSave() const
{
    const QString name = m_subject->text();
    return !name.trimmed().isEmpty() && quint64(name.size()) <= m_subjectLimit
        && quint64(m_description->toPlainText().size()) <= m_descriptionLimit;
}

bool GroupChatEditWidget::hasSubjectChanged() const
{
    return m_chat && m_subject->text() != m_chat->subject();
}

bool GroupChatEditWidget::hasDescriptionChanged() const
{
    return m_chat && m_description->toPlainText() != m_chat->description();
}

// Without a chat there is nothing to compare with, so the answer is false even if a photo was
// chosen.
bool GroupChatEditWidget::hasChanges() const
{
    return m_chat
        && (m_photoChanged || hasSubjectChanged() || hasDescriptionChanged() || hasMembersChanged()
            || hasRolesChanged());
}

void GroupChatEditWidget::updateCounters()
{
    m_subjectLimitLabel->setText(limitText(quint64(m_subject->text().size()), m_subjectLimit, m_errorColour));
    m_descriptionLimitLabel->setText(
        limitText(quint64(m_description->toPlainText().size()), m_descriptionLimit, m_errorColour));
    Q_EMIT formChanged(canSave());
}

// Always draws from the plain m_avatar, so repeated hovering does not add up effects. With no
// avatar the label stays as it is.
void GroupChatEditWidget::showAvatar(float opacity)
{
    if (!m_avatar.isNull()) {
        m_avatarLabel->setPixmap(ImageHelpers::AvatarPickerImage(m_avatar, opacity));
    }
}

void GroupChatEditWidget::onAvatarClicked()
{
    auto* menu = new LibUi::PopupMenu(this);
    // exec() runs its own event loop, in which this widget may be destroyed. The menu is its child
    // and would then be gone too, so it is touched afterwards only if the widget still exists.
    QPointer<GroupChatEditWidget> self(this);
    // Queued, so that the picker starts from the event loop after the triggering call has
    // returned, not from inside the menu's handling of the click. Removing a photo opens nothing
    // and can run directly.
    connect(menu->createAction(tr("Upload photo")), &QAction::triggered, this, &GroupChatEditWidget::onUploadPhoto,
        Qt::QueuedConnection);
    connect(menu->createAction(tr("Remove photo")), &QAction::triggered, this, &GroupChatEditWidget::onRemovePhoto);
    const QPoint corner = m_avatarLabel->mapToGlobal(QPoint(0, m_avatarLabel->height() - 1)) + QPoint(0, 8);
    menu->exec(corner);
    if (self) {
        menu->deleteLater();
    }
}

void GroupChatEditWidget::onUploadPhoto()
{
    m_picker->start();
}

void GroupChatEditWidget::onPhotoChosen(const QPixmap& cropped, const QString& path)
{
    // No limit from the server means no check of the size.
    const std::optional<quint64> limit
        = m_chat && m_chat->context() ? m_chat->context()->session().settings().maxChatPhotoSize : std::nullopt;
    // The file at path belongs to this widget from here on, so a refused one is deleted. With a
    // limit of 1000000 bytes a file of 1200000 is dropped and the earlier choice, if any, stays in
    // force.
    if (limit && quint64(QFileInfo(path).size()) > *limit) {
        qWarning() << "Chat photo size is too large!";
        SpawnMessageBubble(this, tr("Chat photo size is too large"));
        QFile::remove(path);
        return;
    }
    // Only the latest choice keeps its file. The comparison matters when the picker reuses a path:
    // without it the new photo itself would be deleted.
    if (!m_photoPath.isEmpty() && m_photoPath != path) {
        QFile::remove(m_photoPath);
    }
    m_photoChanged = true;
    m_photoPath = path;
    m_avatar = PixmapManipulator(cropped).Scale(m_avatarLabel->size()).CropCenter().RoundGroupCorners().finish();
    showAvatar(0.5f);
}

void GroupChatEditWidget::onRemovePhoto()
{
    if (!m_chat) {
        return;
    }
    if (!m_photoPath.isEmpty()) {
        QFile::remove(m_photoPath);
    }
    // The flag set together with an empty path is how save() recognises a removal; a path that is
    // not empty means an upload.
    m_photoChanged = true;
    m_photoPath.clear();
    // Shows the generated picture made from the group's names in place of the photo; nothing is
    // sent before save().
    m_avatar = PixmapManipulation::Scale(
        AvatarGeneration::GenerateAvatar(m_chat->chatName(), m_chat->displayName(), false), m_avatarLabel->size());
    showAvatar(0.5f);
}

void GroupChatEditWidget::onMemberKicked(const QString& userName)
{
    m_kicked.append(userName);
    // A pending role of a kicked member is dropped, or save() would set a role for someone it has
    // just removed.
    m_roles.remove(userName);
    if (m_members) {
        m_members->removeMember(userName);
    }
}

void GroupChatEditWidget::onRoleChanged(const QString& userName, ChatV2::MemberRole role)
{
    // A later choice for the same member replaces the earlier one, so save() sends one role per
    // member. It is recorded even if the member is not in the list at the moment.
    m_roles.insert(userName, role);
    if (!m_members || !m_members->hasMember(userName)) {
        return;
    }
    ChatMemberItem& item = m_members->memberItem(userName);
    item.setRole(role);
    m_members->updateItem(item);
    const QString own = m_chat && m_chat->context() ? m_chat->context()->session().userName() : QString();
    // Handing ownership to another member shows the user as an admin at once. This touches the
    // displayed copy only: m_roles gets just the new owner, so save() sends no separate request
    // for the user's own role.
    if (role == ChatV2::MemberRole::Owner && !own.isEmpty() && m_members->hasMember(own)) {
        ChatMemberItem& self = m_members->memberItem(own);
        self.setRole(ChatV2::MemberRole::Admin);
        m_members->updateItem(self);
    }
}

// Sends the pending edits as separate requests and does not wait for their results. Does nothing
// if the form is not valid or the chat or its context is gone.
void GroupChatEditWidget::save()
{
    if (!canSave() || !m_chat || !m_chat->context()) {
        return;
    }
    auto* context = const_cast<ChatGlobalContext*>(m_chat->context());
    ChatV2::ChatManager* manager = context->manager();
    ChatManagerBridge* bridge = context->bridge();
    const QString name = m_chat->chatName();
    // The photo goes through the bridge and needs no manager, so it is handled before the manager
    // is checked.
    if (m_photoChanged && bridge) {
        if (!m_photoPath.isEmpty()) {
            // The exchange empties m_photoPath as the file passes to the bridge, which removes it
            // after the upload; a later choice of photo then does not delete a file still being
            // sent.
            bridge->setChatPhoto(
                name, std::exchange(m_photoPath, QString()), ChatManagerBridge::PhotoFile::RemoveAfterUpload);
        } else {
            bridge->setChatPhoto(name, true);
        }
    }
    if (!manager) {
        return;
    }
    if (hasSubjectChanged() || hasDescriptionChanged()) {
        // Name and description travel together, both trimmed, even if only one of them changed.
        manager->updateSettings(name, ChatV2::SettingsOut(subject(), description()));
    }
    for (const QString& user : std::as_const(m_kicked)) {
        manager->removeUserFromGroup(name, user);
    }
    for (auto it = m_roles.cbegin(); it != m_roles.cend(); ++it) {
        manager->setParticipantRole(name, it.key(), it.value());
    }
}

void GroupChatEditWidget::paintEvent(QPaintEvent*)
{
    InfoPanelParts::paintBackground(this);
}

void GroupChatEditWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fixed width is worked out again at each resize, because the layout cannot stretch the
    // scroll area by itself.
    m_scrollArea->setFixedWidth(InfoPanelParts::columnWidth(width(), 0));
}
