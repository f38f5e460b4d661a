/*
 * Shows a chat's invitation links as a column of rows and sends the requests that add or remove
 * one. The links stay in the chat's settings: the model reads them there on each call and
 * announces a change only as a model reset, on which the widget rebuilds its rows. An added or
 * removed link therefore appears in the rows only after the settings have been fetched again.
 * setChat has to come first, since without a chat the model is empty and the requests do nothing.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InviteLinkWidget.h"

#include "ChatV2/ChatManager.h"
#include "ChatV2/Manager/ResponseException.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/InfoPanelParts.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Style.h>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

InviteLinkModel::InviteLinkModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void InviteLinkModel::setChat(ChatItem* chat)
{
    // endResetModel emits modelReset, and the connected rebuildRows runs inside that call, so the
    // new chat has to be in place between the two calls.
    beginResetModel();
    m_chat = chat;
    endResetModel();
}

void InviteLinkModel::update()
{
    // Nothing is cached here that needs refreshing. The empty reset only tells listeners to read
    // the settings again, so call it after the settings have been replaced.
    beginResetModel();
    endResetModel();
}

int InviteLinkModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children. The guarded pointer turns null when the
    // chat is deleted, and the model then counts as empty.
    return parent.isValid() || !m_chat ? 0 : m_chat->settings().invites.size();
}

QVariant InviteLinkModel::data(const QModelIndex& index, int role) const
{
    if (!m_chat || !index.isValid()) {
        return {};
    }
    const QList<ChatV2::InviteLink> links = m_chat->settings().invites;
    // The settings can shrink between two resets. With an index for row 2 and only two links left,
    // 2 >= 2 holds and an empty value comes back instead of a read past the end.
    if (index.row() >= links.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return links.at(index.row()).id();
    }
    // This is role 257. rebuildRows asks for the URL with the same expression, so the two have to
    // change together.
    if (role == Qt::UserRole + 1) {
        return links.at(index.row()).link();
    }
    return {};
}

InviteLinkWidget::InviteLinkWidget(QWidget* parent)
    : QWidget(parent)
    , m_model(new InviteLinkModel(this))
    , m_confirmation(new InfoPopup(this))
    , m_banner(new WarningMessageWidget(this))
{
    setObjectName(QStringLiteral("InviteLinkWidget"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    // resizeEvent reads these margins back: left and right together, 6 + 6 = 12, are what it
    // passes on for the column width.
    m_layout->setContentsMargins(6, 20, 6, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(6, 0, 6, 0);
    auto* header = new QVBoxLayout();
    header->setSpacing(4);
    header->setContentsMargins(28, 24, 24, 24);
    auto* title = new QLabel(tr("Invite links"), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFixedHeight(22);
    auto* description = new QLabel(
        tr("Create invitation link for this group. Then you can send it to everyone you want to invite"), frame);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    header->addWidget(title);
    header->addWidget(description);
    frameLayout->addLayout(header);
    auto* list = new QVBoxLayout();
    list->setSpacing(0);
    list->setContentsMargins(28, 0, 24, 8);
    m_add = new SectionButton(LibFontAwesome::Glyph(0x002B), tr("Add Link"), frame);
    m_add->setObjectName(QStringLiteral("btnAddLink"));
    m_add->setFixedHeight(40);
    m_add->setRightIconVisible(false);
    list->addWidget(m_add);
    // The rows have a layout of their own, so that rebuildRows can empty it completely without
    // touching the "Add Link" button above.
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(0);
    list->addLayout(m_rows);
    frameLayout->addLayout(list);
    m_layout->addWidget(frame, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_layout->addStretch();
    m_frame = frame;

    // The banner and the confirmation are children of the page but belong to no layout. They stay
    // hidden until showWidget sizes and places them by hand.
    m_banner->hide();
    m_confirmation->hide();
    m_confirmation->setText(tr("Link Copied"));
    m_confirmation->setIcon(LibFontAwesome::Glyph(0xF00C));
    connect(m_add, &SectionButton::clicked, this, &InviteLinkWidget::onAddLink);
    // Rows are built from this signal alone. Whatever changes the links has to end in a reset of
    // the model to become visible.
    connect(m_model, &QAbstractItemModel::modelReset, this, &InviteLinkWidget::rebuildRows);
}

InviteLinkWidget::~InviteLinkWidget() = default;

void InviteLinkWidget::setChat(ChatItem* chat)
{
    // The test after the assertion keeps a null chat from replacing the present one wherever
    // execution continues past the assertion.
    LIB_ASSERT(chat, "Chat must be valid!");
    if (!chat) {
        return;
    }
    m_chat = chat;
    // The reset this causes rebuilds the rows before the call returns, so rows() already matches
    // the new chat afterwards.
    m_model->setChat(chat);
}

QList<QWidget*> InviteLinkWidget::rows() const
{
    QList<QWidget*> result;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget* widget = m_rows->itemAt(i)->widget()) {
            result << widget;
        }
    }
    return result;
}

void InviteLinkWidget::rebuildRows()
{
    // takeAt hands over the layout item only. The row widget is still a child of the frame and
    // would stay visible, so both are deleted. The widget goes at once, not through the event
    // loop, so this must not run while a signal of a button in one of the rows is still being
    // delivered.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    ThemeManager* theme = ThemeManager::instance();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        // The id and the URL are copied out of the model, and the button handlers capture the
        // copies. They stay right even if the settings change while the row is still shown.
        const QString id = index.data(Qt::DisplayRole).toString();
        const QString url = index.data(Qt::UserRole + 1).toString();
        auto* form = new QWidget(m_frame);
        form->setObjectName(QStringLiteral("InviteLinkDelegateForm"));
        form->setFixedHeight(56);
        auto* layout = new QHBoxLayout(form);
        layout->setSpacing(12);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QFontIconLabel(form);
        icon->setObjectName(QStringLiteral("lblIcon"));
        icon->setIcon(LibFontAwesome::Glyph(0xF0C1), theme->color(ColorName::TxtMain), LibFontAwesome::Style::Solid);
        icon->setSize(16, 16);
        icon->setFixedSize(40, 40);
        layout->addWidget(icon);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        texts->setContentsMargins(0, 6, 0, 6);
        auto* titleLabel = new QLabel(form);
        titleLabel->setObjectName(QStringLiteral("lblTitle"));
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setText(id);
        auto* subtitle = new ElidedLabel(form);
        subtitle->setObjectName(QStringLiteral("lblSubtitle"));
        subtitle->setText(url);
        // With the horizontal policy Ignored, the length of the URL does not count in the layout,
        // so a long link cannot widen the row.
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(titleLabel);
        texts->addWidget(subtitle);
        layout->addLayout(texts, 1);
        // Creates a button and appends it to the row, so the order of the calls below is the order
        // from left to right. It captures by reference and may only be used within this pass of
        // the loop.
        const auto button = [&](const char* name, const QString& text, int glyph) {
            auto* b = new QFontIconButton(form);
            b->setObjectName(QString::fromLatin1(name));
            b->setToolTip(text);
            b->setIcon(LibFontAwesome::Glyph(glyph), theme->color(ColorName::TxtAlt), LibFontAwesome::Style::Light);
            b->setHoverIcon(
                LibFontAwesome::Glyph(glyph), theme->color(ColorName::Accent), LibFontAwesome::Style::Light);
            b->setFixedSize(32, 32);
            b->setIconSize(QSize(24, 24));
            b->setCursor(Qt::PointingHandCursor);
            layout->addWidget(b);
            return b;
        };
        QPointer<InviteLinkWidget> self(this);
        connect(
            button("btnCopy", tr("Copy"), 0xF0C5), &QAbstractButton::clicked, this, [this, url]() { onLinkCopy(url); });
        connect(button("btnForward", tr("Forward"), 0xF064), &QAbstractButton::clicked, this,
            [this, url]() { Q_EMIT forwardLink(url); });
        // Removal is queued: the rows are rebuilt when the list is read again.
        connect(
            button("btnRemove", tr("Remove"), 0xF2ED), &QAbstractButton::clicked, this,
            [this, id]() { onRemoveLink(id); }, Qt::QueuedConnection);
        // True for each row but the last. With three rows, rows 0 and 1 get it (1 < 3, 2 < 3) and
        // row 2 does not (3 < 3 fails).
        form->setProperty("drawBorder", row + 1 < m_model->rowCount());
        m_rows->addWidget(form);
    }
}

void InviteLinkWidget::onAddLink()
{
    // Without a chat, a context or a manager the click has no effect.
    ChatV2::ChatManager* manager = m_chat && m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (manager) {
        finishChange(manager->addGroupInvite(m_chat->chatName()));
    }
}

void InviteLinkWidget::onRemoveLink(const QString& inviteId)
{
    ChatV2::ChatManager* manager = m_chat && m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (manager) {
        finishChange(manager->removeGroupInvite(m_chat->chatName(), inviteId));
    }
}

void InviteLinkWidget::finishChange(const QFuture<void>& change)
{
    // The answer can arrive after the page has been destroyed. The handlers therefore hold a
    // guarded pointer and test it before each use.
    QPointer<InviteLinkWidget> self(this);
    QtPromise::resolve(change)
        .fail([self](const ChatV2::ResponseException& error) {
            if (self) {
                self->showError(error.text());
            }
        })
        .finally([self]() {
            // This step runs after a success and after a refusal, and it follows the error
            // handler, so the banner is already up when the reading starts.
            if (self) {
                self->readChatSettings();
            }
        });
}

void InviteLinkWidget::readChatSettings()
{
    ChatV2::ChatManager* manager = m_chat && m_chat->context() ? m_chat->context()->manager() : nullptr;
    if (!manager) {
        return;
    }
    // Page and chat are guarded separately. If the page is gone but the chat lives, the settings
    // are still stored. They go to the chat that was asked about, even if setChat has since chosen
    // another.
    QPointer<InviteLinkWidget> self(this);
    QPointer<ChatItem> chat(m_chat);
    QtPromise::resolve(manager->getSettings(m_chat->chatName()))
        .then([chat](const ChatV2::Settings& settings) {
            if (chat) {
                chat->setSettings(settings);
            }
        })
        .finally([self]() {
            if (self) {
                // The settings were stored in the step before, so the reset shows the new links.
                // After a failed read it rebuilds the rows from the settings the chat still holds,
                // and linksReread is emitted as well.
                self->m_model->update();
                Q_EMIT self->linksReread();
            }
        });
}

void InviteLinkWidget::onLinkCopy(const QString& link)
{
    QGuiApplication::clipboard()->setText(link, QClipboard::Clipboard);
    showWidget(m_confirmation, std::chrono::seconds(3));
}

void InviteLinkWidget::showError(const QString& text)
{
    m_banner->setErrorText(text);
    showWidget(m_banner, std::chrono::seconds(5));
}

void InviteLinkWidget::showWidget(QWidget* widget, std::chrono::seconds duration)
{
    // Both popups are created before the frame and so lie beneath it. Without raise() the frame
    // would cover them.
    widget->raise();
    widget->adjustSize();
    // The size has to be settled by now, because the position depends on it. On a page of 400 x
    // 600, a popup of 120 x 40 gets x = 200 - 60 = 140 and y = 599 - 39 - 5 = 555, which leaves 5
    // px free below it.
    const int x = int(0.5 * width() - 0.5 * widget->width());
    const int bottom = height() - 1;
    widget->move(x, bottom - (widget->height() - 1) - 5);
    widget->show();
    // A second copy while it is shown starts its time anew.
    auto* timer = widget->findChild<QTimer*>(QStringLiteral("hideTimer"), Qt::FindDirectChildrenOnly);
    // The timer is a child of the popup and is found again by its name, so each popup has one
    // timer of its own and the two do not cut each other short.
    if (!timer) {
        timer = new QTimer(widget);
        timer->setObjectName(QStringLiteral("hideTimer"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, widget, &QWidget::hide);
    }
    timer->start(std::chrono::milliseconds(duration));
}

void InviteLinkWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw a style sheet background by itself, hence the explicit
    // call.
    InfoPanelParts::paintBackground(this);
}

void InviteLinkWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = m_layout->contentsMargins();
    // The frame is centred in its layout and so is not stretched to the page. Its width has to be
    // set anew on each resize.
    m_frame->setFixedWidth(InfoPanelParts::columnWidth(width(), margins.left() + margins.right()));
}
