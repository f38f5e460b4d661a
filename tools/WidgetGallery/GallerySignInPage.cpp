/*
 * Puts four sign-in forms, each brought into a different state, in one row of cards, with a
 * picture of the notification window below. The constructor creates the agent first, because the
 * two-factor forms and the notifications are given it; the login and recovery forms are made
 * without one. The forms are live widgets, whereas the notifications are filled in, grabbed and
 * kept only as a pixmap.
 */
#include "GallerySignInPage.h"

#include "GalleryPage.h"

#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthFormRecoverPassword.h"
#include "Forms/Authorization/AuthorizationForm.h"

#include "Agent/XIMSSAgent.h"
#include "Forms/Notification/NotificationBase.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/Notification/Notifications.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/Peer.h"

#include <LibUi/ColorPalette.h>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Turns a form into a plain child widget and returns the same pointer, so that creation and
// embedding fit in one expression. The caller's parent keeps ownership until the card takes over.
AuthorizationForm* embedded(AuthorizationForm* form)
{
    form->setWindowFlags(Qt::Widget);
    return form;
}

} // namespace

GallerySignInPage::GallerySignInPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Sign-in and notifications"));
    setObjectName(QStringLiteral("GallerySignInPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GallerySignInPage { background-color: %1; }").arg(LibUi::GetPalette().bgMedium.name()));

    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("mail.example.com"), QStringLiteral("anna"), QString(), 0);
    info->setUserName(QStringLiteral("anna@example.com"));
    m_agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(info);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);

    auto* login = embedded(new AuthorizationForm(this));
    // The fields are reached by object name. Renaming cbHost, cbUserName or lineEditUnderlined in
    // the login page must be followed here, since findChild() returns null when nothing matches.
    login->loginPage()
        ->findChild<QComboBox*>(QStringLiteral("cbHost"))
        ->setEditText(QStringLiteral("mail.example.com"));
    login->loginPage()->findChild<QComboBox*>(QStringLiteral("cbUserName"))->setEditText(QStringLiteral("anna"));
    login->loginPage()->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"))->setText(QStringLiteral("secret"));
    // The two flags are combined, so the form stays on its login state and carries the error text
    // along with it.
    login->setState(AuthorizationState::Login | AuthorizationState::Error, QString(),
        QStringLiteral("Incorrect username or password."));

    // The offer holds three methods of different shape: "sms" with two addresses as a list,
    // "email" with one address as plain text, and "totp" with no address at all. Both two-factor
    // forms are built from it.
    XIMSS::X2Auth offer;
    offer.fromXml(QStringLiteral("<x2auth><subKey key=\"sms\"><subKey key=\"address\"><subValue>+1 555 0100</subValue>"
                                 "<subValue>+1 555 0101</subValue></subKey></subKey><subKey key=\"email\">"
                                 "<subKey key=\"address\">a***@backup.example</subKey></subKey>"
                                 "<subKey key=\"totp\"/></x2auth>"));
    auto* start = embedded(new AuthorizationForm(m_agent.get(), offer, this));
    auto* confirm = embedded(new AuthorizationForm(m_agent.get(), offer, this));
    // Moves the second form on to code entry, while the first stays in the state its constructor
    // gave it. The number in the text is the second "sms" address of the offer, so keep the two in
    // step.
    confirm->setState(AuthorizationState::X2AuthConfirm, QString(),
        QStringLiteral("Verification code has been sent to <b>+1 555 0101</b>. Please enter it below."));
    auto* recover = embedded(new AuthorizationForm(this));
    recover->setState(AuthorizationState::RecoverPassword, QStringLiteral("Password Recovery"), QString());
    for (QComboBox* box : recover->recoverPasswordPage()->findChildren<QComboBox*>()) {
        box->setEditText(QString()); // the placeholders
    }

    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Sign-in (error)"), login), 0, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Two-factor: method"), start), 0, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Two-factor: code"), confirm), 0, 2);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Password recovery"), recover), 0, 3);
    // Spans the first two of the four columns; the empty row 2 below takes the spare height.
    grid->addWidget(
        MakeGalleryCard(this, QStringLiteral("Notification window"), makeNotificationPicture()), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
}

// Defined here because the header only forward-declares XIMSSAgent, and the unique_ptr needs the
// complete type to delete it.
GallerySignInPage::~GallerySignInPage() = default;

// The manager exists only during this call. What remains is a label with its pixels, so the cards
// in the picture do not react to clicks.
QWidget* GallerySignInPage::makeNotificationPicture()
{
    // The window is a tool window of its own; the page shows what it paints.
    NotificationManager manager;
    manager.showNotice(m_agent.get(), QStringLiteral("Quota"), QStringLiteral("Your mailbox is 90% full."));
    manager.showErrorNotice(m_agent.get(), QStringLiteral("An error has occured!"),
        QStringLiteral("The message could not be moved to \"Archive\": the folder no longer exists on the server."));
    // The title contains angle brackets and the text a line break, so the card shows how it
    // handles both.
    manager.showPermanentlyNotice(
        m_agent.get(), QStringLiteral("Team meeting <weekly>"), QStringLiteral("Starts in 10 min\n02.03, at 11:30"));
    // This card and the two after it are built by hand, added to the manager and then set to stay,
    // in that order; the three notices above go through the manager's own functions.
    auto* shared = new NotificationSharedEntryLinkWidget(QStringLiteral("Quarterly report.pdf"), nullptr);
    manager.addNotificationWidget(m_agent.get(), shared);
    shared->displayPermanently();
    auto* invitation = new NotificationGroupChatInvitationWidget(
        QStringLiteral("dave@example.com"), nullptr, QStringLiteral("design@conference.example.com"), nullptr);
    manager.addNotificationWidget(m_agent.get(), invitation);
    invitation->displayPermanently();
    auto* offer = new NotificationFriendshipOfferWidget(nullptr,
        QSharedPointer<Peer>::create(QStringLiteral("erin@example.com"), QStringLiteral("Erin Example")), nullptr);
    manager.addNotificationWidget(m_agent.get(), offer);
    offer->displayPermanently();
    // grab() takes the widget at its current size, so the window is first fitted to the six
    // notices added above.
    manager.adjustSize();
    auto* picture = new QLabel(this);
    picture->setPixmap(manager.grab());
    return picture;
}
