/*
 * Lays out a title above an icon and an elided text, and fills them from message data. setContext
 * has to come before setForwardReply and setEdit, which otherwise leave the labels as they were.
 * Both write the title themselves and leave the lower row to fillForm, except that several
 * messages are shown as a count. The contents label is given HTML, so plain strings are escaped on
 * the way. The close button merely emits cancel; nothing here hides the widget.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MessageWidget.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include <LibAssertion/Assert.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

MessageWidget::MessageWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("MessageWidget"));
    }
    resize(679, 57);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(20, 8, 20, 8);
    m_cancel = new ToolBarButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setFixedSize(28, 28);
    m_cancel->setIconSize(QSize(28, 28));
    m_cancel->setIcon(LibFontAwesome::Glyph(0xF00D));
    // The button and the line beside it span both rows, so only column 2 is divided into title and
    // contents.
    grid->addWidget(m_cancel, 0, 0, 2, 1);
    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::VLine);
    m_line->setFrameShadow(QFrame::Plain);
    m_line->setLineWidth(2);
    m_line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid->addWidget(m_line, 0, 1, 2, 1);
    m_title = new QLabel(QStringLiteral("[ author ]"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setFixedHeight(19);
    // Authors' names come from other users: never markup.
    m_title->setTextFormat(Qt::PlainText);
    grid->addWidget(m_title, 0, 2);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    m_icon = new QFontIconLabel(this);
    m_icon->setObjectName(QStringLiteral("lblAttachmentIcon"));
    m_icon->setMaximumSize(20, 20);
    m_icon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(m_icon);
    m_contents = new HtmlElidedLabel(this);
    m_contents->setObjectName(QStringLiteral("lblContents"));
    m_contents->setFixedHeight(20);
    m_contents->setText(QStringLiteral("[ contents ]"));
    row->addWidget(m_contents);
    grid->addLayout(row, 1, 2);
    connect(m_cancel, &QAbstractButton::clicked, this, &MessageWidget::cancel);
}

void MessageWidget::setContext(const ChatGlobalContext& context)
{
    // Only the address is kept, so the context has to outlive this widget or be replaced by
    // another call first.
    m_context = &context;
}

void MessageWidget::setForwardReply(const QList<MessageItem>& messages)
{
    LIB_ASSERT(m_context, "Context must be initialized!");
    LIB_ASSERT(!messages.isEmpty(), "Messages count must greater than 0!");
    // Repeats the asserted conditions so that the method also returns where execution goes on
    // after a failed assertion; first() below needs a non-empty list.
    if (!m_context || messages.isEmpty()) {
        return;
    }
    QStringList names;
    for (const MessageItem& message : messages) {
        const QString name = message.author().displayName();
        // Only neighbours are compared, so the order stays visible: messages by Ann, Ann, Bob, Ann
        // give "Ann, Bob, Ann".
        if (names.isEmpty() || names.last() != name) {
            names << name;
        }
    }
    m_title->setText(names.join(QStringLiteral(", ")));
    if (messages.size() == 1) {
        fillForm(messages.first());
    } else {
        m_contents->setText(tr("%n message(s)", "", messages.size()).toHtmlEscaped());
        m_icon->hide();
    }
}

void MessageWidget::setEdit(const MessageItem& message)
{
    LIB_ASSERT(m_context, "Context must be initialized!");
    LIB_ASSERT(!message.isNull(), "Message must be valid!");
    if (!m_context || message.isNull()) {
        return;
    }
    m_title->setText(tr("Edit Message"));
    fillForm(message);
}

// Tries the message's own content, then an icon with a description, then a fixed text. Each branch
// sets the icon's visibility, because the widget is reused and an icon from an earlier message
// would otherwise stay. The title is left to the caller.
void MessageWidget::fillForm(const MessageItem& message)
{
    const QString content = m_context ? MessageItemHelper(*m_context).content(message, MessageItemHelper::Html)
                                      : MessageItemHelper().content(message, MessageItemHelper::Html);
    if (!content.isEmpty()) {
        m_contents->setText(content);
        m_icon->hide();
        return;
    }
    const auto description = MessageDescription(message).descibe();
    if (description) {
        m_icon->setIcon(description->first);
        m_icon->show();
        m_contents->setText(description->second.toHtmlEscaped());
        return;
    }
    m_contents->setText(tr("(Message is empty)").toHtmlEscaped());
    m_icon->hide();
}

// A QWidget subclass does not draw its style sheet background and border by itself; drawing
// PE_Widget through the style makes them appear.
void MessageWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
