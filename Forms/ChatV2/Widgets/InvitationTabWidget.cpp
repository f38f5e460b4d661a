/*
 * Shows an invitation to a group: the chat's avatar, a sentence naming inviter and group, and two
 * buttons wired to accept and decline. The sentence is built as rich text when a chat is set, and
 * the chat is remembered so that a language change can build it again.
 */
#include "InvitationTabWidget.h"

#include "Ui_InvitationTabWidget.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

InvitationTabWidget::InvitationTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_InvitationTabWidget)
{
    m_ui->setupUi(this);
    m_ui->btnJoin->setIcon(LibFontAwesome::Glyph(0xF090));
    m_ui->btnJoin->setIconSize(QSize(20, 20));
    m_ui->btnDecline->setIcon(LibFontAwesome::Glyph(0xF00D));
    m_ui->btnDecline->setIconSize(QSize(20, 20));
    connect(m_ui->btnJoin, &QAbstractButton::clicked, this, &InvitationTabWidget::accept);
    connect(m_ui->btnDecline, &QAbstractButton::clicked, this, &InvitationTabWidget::decline);
}

InvitationTabWidget::~InvitationTabWidget()
{
    delete m_ui;
}

QString InvitationTabWidget::invitationText(const QString& inviter, const QString& group, const QString& accentColour)
{
    // Both names come from other people: they are text, never markup.
    const QString who = QStringLiteral("<span style=\"font-weight: 500; color: %1\">%2</span>")
                            .arg(accentColour, inviter.toHtmlEscaped());
    const QString where = QStringLiteral("<span style=\"font-weight: 500;\">%1</span>").arg(group.toHtmlEscaped());
    // Both values go into one arg call, which replaces the markers in a single pass; with chained
    // calls a name containing "%2" would be filled in as well.
    return tr("%1 invites you to join %2").arg(who, where);
}

void InvitationTabWidget::setChat(ChatItem& chat)
{
    m_chat = &chat;
    m_ui->lblAvatar->setPixmap(chat.avatar(m_ui->lblAvatar->size()));
    // Fixing the format keeps the label from guessing it from the text.
    m_ui->lblText->setTextFormat(Qt::RichText);
    m_ui->lblText->setText(invitationText(chat.info().invitation().inviter.displayName(), chat.displayName(),
        ThemeManager::instance()->colorString(ColorName::Accent)));
}

void InvitationTabWidget::clear()
{
    // Only the remembered chat is dropped; the labels keep their content.
    m_chat = nullptr;
}

void InvitationTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_ui) {
        // This renews the form's own texts only, so the sentence with the names is rebuilt through
        // setChat.
        m_ui->retranslateUi(this);
        if (m_chat)
            setChat(*m_chat);
    }
    QWidget::changeEvent(event);
}

void InvitationTabWidget::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass has to draw PE_Widget itself for style sheet backgrounds and
    // borders to appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
