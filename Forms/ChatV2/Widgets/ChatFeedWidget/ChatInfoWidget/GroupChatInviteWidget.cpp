/*
 * Builds the panel for picking contacts and keeps its two buttons in step with the picker. A
 * change of selection, or of the owner's wish to offer the link, runs resolveButtonState(), which
 * derives both buttons from the picker's current users. The picker holds the selection and the
 * panel keeps no copy, so users() gives what is picked at that moment. Clicks are only passed on
 * as signals.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatInviteWidget.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SectionButton.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactPickerWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

class Ui_GroupChatInviteWidget
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* frame;
    QHBoxLayout* horizontalLayout_3;
    QVBoxLayout* verticalLayout_2;
    QLabel* lblTitle;
    SectionButton* btnInviteLink;
    QFontIconButton* btnAccept;
    ContactPickerWidget* contactPicker;

    // Makes every widget a direct or indirect child of the panel, which then owns it. Texts go
    // through GroupChatInviteWidget::tr because this plain class has no tr() of its own.
    void setupUi(QWidget* panel)
    {
        panel->setObjectName(QStringLiteral("GroupChatInviteWidget"));
        verticalLayout = new QVBoxLayout(panel);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        frame = new QFrame(panel);
        frame->setObjectName(QStringLiteral("frame"));
        // The fixed height leaves 96 - 24 - 4 = 68 pixels between the margins: 40 for the link
        // button, 8 for the spacing and 20 for the title. It also stays the same when the link
        // button is hidden, so the picker below does not move.
        frame->setFixedHeight(96);
        horizontalLayout_3 = new QHBoxLayout(frame);
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(22);
        horizontalLayout_3->setContentsMargins(26, 24, 24, 4);
        verticalLayout_2 = new QVBoxLayout();
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(8);
        lblTitle = new QLabel(frame);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        verticalLayout_2->addWidget(lblTitle);
        btnInviteLink = new SectionButton(frame);
        btnInviteLink->setObjectName(QStringLiteral("btnInviteLink"));
        btnInviteLink->setFixedHeight(40);
        verticalLayout_2->addWidget(btnInviteLink);
        horizontalLayout_3->addLayout(verticalLayout_2);
        btnAccept = new QFontIconButton(frame);
        btnAccept->setObjectName(QStringLiteral("btnAccept"));
        btnAccept->setFixedSize(48, 48);
        btnAccept->setIconSize(QSize(24, 24));
        horizontalLayout_3->addWidget(btnAccept, 0, Qt::AlignTop);
        verticalLayout->addWidget(frame);
        contactPicker = new ContactPickerWidget(panel);
        contactPicker->setObjectName(QStringLiteral("contactPicker"));
        contactPicker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout->addWidget(contactPicker);
        lblTitle->setText(GroupChatInviteWidget::tr("Add members"));
    }
};

GroupChatInviteWidget::GroupChatInviteWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_GroupChatInviteWidget)
{
    ui->setupUi(this);
    ui->btnAccept->setIcon(LibFontAwesome::Glyph(0xF00C), ThemeManager::instance()->color(ColorName::FgSelected),
        LibFontAwesome::Style::Light);
    ui->btnInviteLink->setText(tr("Add by Link"));
    ui->btnInviteLink->setIcon(LibFontAwesome::Glyph(0xF0C1));
    ui->btnInviteLink->setRightIconVisible(false);
    ui->contactPicker->setPlaceholder(tr("There is no such contact in your address books.") + QStringLiteral("\n\n")
        + tr("You may start the chat with the user of other domain if the multi-domain communications are switched "
             "on for both domains."));
    // Sets the first state before any signal arrives: with nobody picked, the accept button starts
    // disabled.
    resolveButtonState();
    connect(ui->btnAccept, &QToolButton::clicked, this, &GroupChatInviteWidget::accepted);
    connect(
        ui->contactPicker, &ContactPickerWidget::selectionChanged, this, &GroupChatInviteWidget::resolveButtonState);
    connect(ui->btnInviteLink, &SectionButton::clicked, this, &GroupChatInviteWidget::inviteLinkButtonClicked);
}

GroupChatInviteWidget::~GroupChatInviteWidget()
{
    // Frees only the struct of pointers; the widgets are children of this panel and go with the
    // QWidget base.
    delete ui;
}

void GroupChatInviteWidget::setModel(ContactsPeerModelCompleter* model)
{
    ui->contactPicker->setModel(model);
}

void GroupChatInviteWidget::setAddByLinkVisible(bool visible)
{
    m_addByLinkVisible = visible;
    resolveButtonState();
}

QList<Peer> GroupChatInviteWidget::users() const
{
    return ui->contactPicker->users();
}

// The link and a selection exclude each other: with one user picked, accept is enabled and the
// link is hidden; with none, accept is disabled and the link shows if setAddByLinkVisible() allows
// it.
void GroupChatInviteWidget::resolveButtonState()
{
    const bool chosen = !ui->contactPicker->users().isEmpty();
    ui->btnAccept->setEnabled(chosen);
    ui->btnInviteLink->setVisible(m_addByLinkVisible && !chosen);
}

// A QWidget subclass does not get its style sheet background painted by itself, so the style is
// asked to draw it here.
void GroupChatInviteWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
