/*
 * Shows the selection bar and turns its button clicks into signals that carry message ids. The
 * host passes in the selected messages and the capabilities; each setter stores its value and
 * calls resolveButtons(), which works out the count text and which buttons are visible. A click
 * changes nothing in the bar itself: the selection stays until the host calls setMessages() again.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/Ui_MessageActionsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

MessageActionsWidget::MessageActionsWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_MessageActionsWidget>())
{
    // Creates the buttons, so it has to precede the icons and connections below.
    m_ui->setupUi(this);
    m_ui->btnDelete->setIcon(LibFontAwesome::Glyph(0xF2ED));
    m_ui->btnCancel->setIcon(LibFontAwesome::Glyph(0xF00D));
    m_ui->btnReply->setIcon(LibFontAwesome::Glyph(0xF3E5));
    m_ui->btnForward->setIcon(LibFontAwesome::Glyph(0xF064));
    connect(m_ui->btnCancel, &QAbstractButton::clicked, this, &MessageActionsWidget::onCancelClicked);
    connect(m_ui->btnReply, &QAbstractButton::clicked, this, &MessageActionsWidget::onReplyClicked);
    connect(m_ui->btnDelete, &QAbstractButton::clicked, this, &MessageActionsWidget::onDeleteClicked);
    connect(m_ui->btnForward, &QAbstractButton::clicked, this, &MessageActionsWidget::onForwardClicked);
}

// Defined here, where Ui_MessageActionsWidget is a complete type, as the unique_ptr needs to
// delete it.
MessageActionsWidget::~MessageActionsWidget() = default;

void MessageActionsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ui) {
        // This puts the plain "Cancel" text back on the button, so resolveButtons() must follow to
        // restore the count.
        m_ui->retranslateUi(this);
        resolveButtons();
    }
    QWidget::changeEvent(event);
}

void MessageActionsWidget::setMessages(const QList<MessageItem>& messages)
{
    m_messages = messages;
    resolveButtons();
}

void MessageActionsWidget::setCapabilities(const Capabilities& capabilities)
{
    m_capabilities = capabilities;
    resolveButtons();
}

void MessageActionsWidget::resolveButtons()
{
    const int n = m_messages.size();
    // %n is replaced by the count and lets the translation choose its plural form.
    m_ui->btnCancel->setText(tr("%n message(s) selected", "", n));
    const bool anyDeleted
        = std::any_of(m_messages.cbegin(), m_messages.cend(), [](const MessageItem& item) { return item.isDeleted(); });
    // One deleted message is enough to rule out reply and forward for the whole selection. With
    // two intact messages, reply is hidden and forward depends on its capability alone.
    if (anyDeleted) {
        m_ui->btnReply->setVisible(false);
        m_ui->btnForward->setVisible(false);
    } else {
        m_ui->btnReply->setVisible(n == 1 && m_capabilities.canSendMessage());
        m_ui->btnForward->setVisible(m_capabilities.canForwardMessages());
    }
    m_ui->btnDelete->setVisible(m_capabilities.canDeleteMessage());
}

ChatV2::MessageIds MessageActionsWidget::ids() const
{
    ChatV2::MessageIds list;
    list.reserve(m_messages.size());
    for (const MessageItem& item : m_messages) {
        list.append(item.id());
    }
    return list;
}

void MessageActionsWidget::onCancelClicked()
{
    Q_EMIT clear();
}

void MessageActionsWidget::onReplyClicked()
{
    // first() must not be called on an empty list.
    if (m_messages.isEmpty()) {
        return;
    }
    Q_EMIT replyToMessage(m_messages.first().id());
}

void MessageActionsWidget::onDeleteClicked()
{
    Q_EMIT deleteMessages(ids());
}

void MessageActionsWidget::onForwardClicked()
{
    Q_EMIT forwardMessages(ids());
}

void MessageActionsWidget::paintEvent(QPaintEvent* /*event*/)
{
    // A QWidget subclass does not draw its style sheet background by itself; painting PE_Widget
    // does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
