/*
 * Turns the chat's pinned messages into a list of ids and walks through it with one index. setChat
 * rebuilds the list through shownIds and shows its last entry; each left click goes from
 * eventFilter to nextMessage, which steps the index back by one and emits the id to jump to. The
 * labels are filled by showCurrent and emptied by setChat. refresh keeps the index as long as the
 * list is unchanged and otherwise starts the walk over.
 */
#include "PinWidget.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

PinWidget::PinWidget(QWidget* parent)
    : LibUi::Widget(parent)
{
    setObjectName(QStringLiteral("PinWidget"));
    // The counter's words and an empty message's stand-in are made from the shown pin.
    (new LibUi::TranslatedTexts(this, "PinWidget"))->follow([this] { showCurrent(); });
    setMinimumHeight(48);
    setMaximumHeight(48);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(20, 10, 20, 10);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblPinCounter"));
    m_counter->setTextFormat(Qt::PlainText);
    grid->addWidget(m_counter, 0, 0);
    m_text = new ElidedLabel(this);
    m_text->setObjectName(QStringLiteral("lblPinText"));
    // The text's own width is ignored in the layout, so a long message cannot widen the bar.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(m_text, 1, 0);
    m_btnPinList = new QFontIconButton(this);
    m_btnPinList->setObjectName(QStringLiteral("btnPinList"));
    m_btnPinList->setFixedSize(32, 32);
    m_btnPinList->setIconSize(QSize(20, 20));
    m_btnPinList->setIcon(LibFontAwesome::Glyph(0xF03A), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Light);
    m_btnPinList->setToolTip(tr("All pinned"));
    grid->addWidget(m_btnPinList, 0, 1, 2, 1);
    // The bar filters its own events, so a mouse release sent to it reaches eventFilter before its
    // ordinary handlers.
    installEventFilter(this);
    setCursor(Qt::PointingHandCursor);
    connect(m_btnPinList, &QAbstractButton::clicked, this, &PinWidget::showMessages);
}

PinWidget::~PinWidget() = default;

void PinWidget::setChat(ChatItem* chat)
{
    m_chat = chat;
    m_ids.clear();
    m_index = 0;
    m_counter->clear();
    m_text->setText(QString());
    if (!chat) {
        return;
    }
    m_ids = shownIds();
    if (!m_ids.isEmpty()) {
        // The index is 0 here, so the step back wraps to the end: with three pins it becomes 2 and
        // the counter reads 3/3, then 2/3 after a click.
        peekNextMessage();
    }
}

void PinWidget::refresh()
{
    if (!m_chat) {
        return;
    }
    // With another list the old index may point at a different message, so the walk restarts from
    // the end.
    if (shownIds() != m_ids) {
        setChat(m_chat.data());
        return;
    }
    showCurrent();
}

ChatV2::MessageIds PinWidget::shownIds() const
{
    ChatV2::MessageIds ids;
    if (!m_chat || !m_chat->pinnedModel()) {
        return ids;
    }
    const ChatV2::MessageIds pinned = m_chat->info().pinnedMessages();
    // Reversed, so the last index, where the walk begins, holds the first shown id of
    // pinnedMessages(). Ids the model lacks are left out and not counted.
    for (auto it = pinned.crbegin(); it != pinned.crend(); ++it) {
        if (m_chat->pinnedModel()->hasMessageItem(*it)) {
            ids.append(*it);
        }
    }
    return ids;
}

ChatV2::MessageId PinWidget::peekNextMessage()
{
    const int count = m_ids.size();
    if (--m_index < 0) {
        m_index = count - 1;
    }
    return showCurrent();
}

ChatV2::MessageId PinWidget::showCurrent()
{
    const int count = m_ids.size();
    // An index outside the list, as when there are no pins, looks up id 0 instead of reading past
    // the end.
    const ChatV2::MessageId id = m_index >= 0 && m_index < count ? m_ids.at(m_index) : 0;
    if (!m_chat || !m_chat->pinnedModel()) {
        return -1;
    }
    const MessageItem item = m_chat->pinnedModel()->messageItem(id);
    if (item.isNull()) {
        return -1;
    }
    m_counter->setText(tr("Pinned: %1/%2").arg(m_index + 1).arg(count));
    QString line = item.text();
    if (line.isEmpty()) {
        const auto media = MessageDescription(item).describeEmoji();
        line = media ? media->first + QLatin1Char(' ') + media->second : tr("(Message is empty)");
    }
    m_text->setText(line);
    return item.id();
}

void PinWidget::nextMessage()
{
    Q_EMIT jumpToMessage(peekNextMessage());
}

bool PinWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        nextMessage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString PinWidget::counterText() const
{
    return m_counter->text();
}

QString PinWidget::lineText() const
{
    return m_text->text();
}
