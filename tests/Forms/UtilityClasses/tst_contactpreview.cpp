// The contact card of one address: what it shows for known and unknown contacts, which
// buttons the account's modules leave, and its actions, with real clicks.

#include "../../Support/WindowWaits.h"
#include "ContactsTestSupport.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ContactPreviewWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Database/NotificationError.h"

#include <LibUi/ButtonMain.h>

#include <QtGui/QClipboard>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::Address;
using Module = AgentModules::Module;

namespace {

// Reads the card's detail rows as "caption: value", for example "Cell: +1 555 0100", in the order
// in which findChildren returns them. A card without details gives an empty list.
QStringList detailsOf(const ContactPreviewWidget& card)
{
    QStringList rows;
    for (auto* detail : card.findChildren<ContactDetail*>()) {
        // Both labels are looked up by object name, so a rename inside ContactDetail must be
        // repeated here.
        const auto* caption = detail->findChild<QLabel*>(QStringLiteral("detailName"));
        const auto* value = detail->findChild<ElidedLabel*>(QStringLiteral("detailValue"));
        rows << caption->text() + QStringLiteral(": ") + value->text();
    }
    return rows;
}

// QLabel is itself a QFrame, so the search returns the text labels too; the shape test leaves the
// horizontal lines.
int separatorsOf(const ContactPreviewWidget& card)
{
    int lines = 0;
    for (auto* frame : card.findChildren<QFrame*>())
        if (frame->frameShape() == QFrame::HLine)
            ++lines;
    return lines;
}

// Records what the card asks of the modules above it; the editors answer as told.
struct Actions
{
    // Replaces the hooks of the shared ContactActions instance with recorders. The lambdas hold
    // this object's address, so it must stay in place while they are installed. It must also exist
    // before the first click that uses a hook.
    Actions()
    {
        ContactActions& actions = ContactActions::instance();
        actions.composeMail = [this](const ContactActions::Mail& mail) { mails << mail; };
        actions.startChat = [this](auto*, const QString& peer) { chats << peer; };
        actions.startCall = [this](auto*, QSharedPointer<Peer> contact, bool video) {
            calls << (video ? QStringLiteral("video ") : QStringLiteral("audio ")) + contact->getPeer();
        };
        // The answers are read from the fields at the time of the call, so a test can change them
        // after construction.
        actions.hasAudioDevice = [this] { return audio; };
        actions.hasCamera = [this] { return camera; };
        // The request is recorded whether or not it is accepted, which lets tests tell "asked and
        // rejected" from "not asked".
        actions.editContact = [this](QSharedPointer<Peer> contact) {
            edited << contact;
            return accept;
        };
        actions.editGroup = [this](QSharedPointer<AddressGroupPeer> group) {
            edited << group;
            return accept;
        };
    }
    // Puts default-constructed hooks back, so that no lambda pointing to this dead object remains
    // in the shared instance for the next test.
    ~Actions() { ContactActions::instance() = ContactActions(); }

    QList<ContactActions::Mail> mails;
    QStringList chats;
    QStringList calls;
    QList<QSharedPointer<Peer>> edited;
    // By default both devices exist and the editors accept; a test sets just what it wants
    // different.
    bool audio = true;
    bool camera = true;
    bool accept = true;
};

} // namespace

// The tests share one pattern: fill a ContactsTest::Book, build a card for an address, act on it,
// then look at the card, the recorded Actions or the book. The journalled changes tell whether
// something was really saved. What the card reads from the book or the hooks while it is built
// must be set up before its constructor runs.
class ContactPreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(true); }

    // With an empty real name the address itself takes the place of the name.
    void unknownAddressOffersToCreateAContact_data()
    {
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("with a real name") << "Zed Zimmer"
                                          << "Zed Zimmer";
        QTest::newRow("without a real name") << QString() << "zed@far.test";
    }
    void unknownAddressOffersToCreateAContact()
    {
        QFETCH(QString, realName);
        QFETCH(QString, shownName);
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("zed@far.test"), realName));
        QCOMPARE(card.form().lblName->text(), shownName);
        QCOMPARE(card.form().lblEmail->text(), QStringLiteral("zed@far.test"));
        QVERIFY(card.form().lblOrganisation->isHidden());
        QCOMPARE(detailsOf(card), QStringList());
        // The card is not shown here. isVisible would be false for its children in any case, while
        // isHidden reflects what the card chose for each button.
        QVERIFY(!card.form().btnContactAdd->isHidden());
        QVERIFY(!card.form().btnContactUpd->isHidden());
        // The contact exists as soon as the card is built, before anyone clicks "add", and already
        // carries the address as its e-mail.
        const auto made = card.contact().dynamicCast<ExtendedPeer>();
        QVERIFY(made);
        QCOMPARE(made->getEmailListToString(), QStringLiteral("zed@far.test"));
    }

    void withoutTheAccountsContactsManagerNothingCanBeCreated()
    {
        ContactsTest::Book book(true, Module::Mail);
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        QCOMPARE(card.form().lblName->text(), QStringLiteral("bo@home.test"));
        QVERIFY(card.form().btnContactAdd->isHidden());
        QVERIFY(card.form().btnContactUpd->isHidden());
    }

    void organisationLine_data()
    {
        QTest::addColumn<QString>("profession");
        QTest::addColumn<QString>("organisation");
        QTest::addColumn<QString>("line");
        QTest::newRow("profession only") << "Pilot" << QString() << "Pilot";
        QTest::newRow("organisation only") << QString() << "Air Co"
                                           << "Air Co";
        QTest::newRow("both, profession first") << "Pilot"
                                                << "Air Co"
                                                << "Pilot, Air Co";
        // An empty line column stands for a hidden label.
        QTest::newRow("neither hides the line") << QString() << QString() << QString();
        QTest::newRow("markup from the card stays text") << "<b>Boss</b>" << QString() << "<b>Boss</b>";
    }
    void organisationLine()
    {
        QFETCH(QString, profession);
        QFETCH(QString, organisation);
        QFETCH(QString, line);
        ContactsTest::Book book;
        book.bo->setProfession(profession);
        book.bo->setOrganization(organisation);
        // The changed contact has to be stored before the card is built, as the card looks it up
        // by address.
        book.store(book.bo);
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        QCOMPARE(card.form().lblName->text(), QStringLiteral("Bo Berg"));
        QCOMPARE(card.form().lblOrganisation->isHidden(), line.isEmpty());
        QCOMPARE(card.form().lblOrganisation->text(), line);
        // text() returns the raw string whatever the format is, so comparing the text alone would
        // not notice a label that renders "<b>Boss</b>" in bold. The format check does.
        QCOMPARE(card.form().lblOrganisation->textFormat(), Qt::PlainText);
        // The contact is already in the book, so there is nothing to create or to add.
        QVERIFY(card.form().btnContactAdd->isHidden());
        QVERIFY(card.form().btnContactUpd->isHidden());
    }

    void knownContactListsPhonesAddressesAndNotes()
    {
        Actions actions;
        ContactsTest::Book book;
        // The name and the note carry markup on purpose: both must come out below as literal text.
        auto eve = QSharedPointer<AddressPeer>::create(QStringLiteral("eve@far.test"), QStringLiteral("<i>Eve</i>"));
        eve->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+1 555 0100")));
        eve->addPhone(ExtendedPhone(ExtendedPhone::Fax, QStringLiteral("+1 555 0199")));
        eve->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("eve@far.test")));
        eve->setNote(QStringLiteral("<a href=\"http://x\">call</a> after 5"));
        book.store(eve);

        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("eve@far.test"), QString()));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        QCOMPARE(card.form().lblName->text(), QStringLiteral("<i>Eve</i>"));
        // The order is phones, then e-mail addresses, then the note. Within the phones it is the
        // order in which they were added.
        QCOMPARE(detailsOf(card),
            (QStringList { QStringLiteral("Cell: +1 555 0100"), QStringLiteral("Fax: +1 555 0199"),
                QStringLiteral("Work: eve@far.test"),
                QStringLiteral("Notes: <a href=\"http://x\">call</a> after 5") }));
        // Four detail rows stand against three lines, so the lines do not simply go with single
        // rows.
        QCOMPARE(separatorsOf(card), 3);
        QCOMPARE(card.form().verticalLayout->indexOf(card.form().frameButtons), 3);
        QCOMPARE(card.sizeHint().width(), 272);

        // Index 2 is the "Work" row: Cell is 0, Fax is 1 and Notes is 3. Adding a phone above
        // would move it.
        auto* email = card.findChildren<ContactDetail*>().at(2)->findChild<ElidedLabel*>(QStringLiteral("detailValue"));
        // The click goes close to the left edge at half height, where the text begins, and not
        // into the space that may be left beside a short address.
        QTest::mouseClick(email, Qt::LeftButton, {}, QPoint(4, email->height() / 2));
        QCOMPARE(actions.mails.size(), 1);
        QCOMPARE(actions.mails.first().to.getPeer(), QStringLiteral("eve@far.test"));
        // No mailto link was set on this card, so the mail starts without a subject.
        QCOMPARE(actions.mails.first().subject, QString());
    }

    // The modules travel as an int because a test column needs a type known to the meta-type
    // system; the test turns them back into flags. Contacts and Mail are in every row, so the rows
    // differ in calls, chats and devices.
    void buttonsFollowTheAccountsModulesAndDevices_data()
    {
        QTest::addColumn<int>("modules");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QString>("shown");
        const int base = int(Module::Contacts) | int(Module::Mail);
        QTest::newRow("no calls, no chats") << base << true << true << "email";
        QTest::newRow("calls with both devices") << (base | int(Module::Calls)) << true << true << "email audio video";
        QTest::newRow("calls without camera") << (base | int(Module::Calls)) << true << false << "email audio";
        // The two devices count separately: a missing audio device removes the audio button and
        // leaves the video button.
        QTest::newRow("calls without audio device") << (base | int(Module::Calls)) << false << true << "email video";
        QTest::newRow("chat service") << (base | int(Module::ChatsV2)) << true << true << "email chat";
        // Either of the two chat modules is enough for the chat button.
        QTest::newRow("first messenger") << (base | int(Module::Chats)) << true << true << "email chat";
    }
    void buttonsFollowTheAccountsModulesAndDevices()
    {
        QFETCH(int, modules);
        QFETCH(bool, audio);
        QFETCH(bool, camera);
        QFETCH(QString, shown);
        Actions actions;
        // The device answers are set before the card is built, because it may ask for them in its
        // constructor.
        actions.audio = audio;
        actions.camera = camera;
        ContactsTest::Book book(true, AgentModules::Modules(modules));
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        // Lists the buttons that are not hidden in the fixed order email, audio, video, chat; the
        // expected texts must keep to it. The card is captured by reference, so a later call sees
        // its new state.
        const auto visible = [&card] {
            QStringList names;
            const auto& f = card.form();
            // The pairs have to deduce to one common type for the braced list, which works while
            // the four buttons share a class.
            for (auto [button, name] : { std::pair { f.btnEmail, "email" }, std::pair { f.btnAudioCall, "audio" },
                     std::pair { f.btnVideoCall, "video" }, std::pair { f.btnChat, "chat" } })
                if (!button->isHidden())
                    names << QLatin1String(name);
            return names.join(QLatin1Char(' '));
        };
        QCOMPARE(visible(), shown);
        QVERIFY(!card.form().btnCopyEmail->isHidden());

        // Another account's change is ignored; the card's own is followed.
        ContactsTest::Book other;
        // Both signals come from the shared manager, so the agent argument is what tells the card
        // whether it is meant. The set sent here is empty: a card that ignored the agent would
        // lose its extra buttons at this point.
        Q_EMIT AgentManager::instance()->modulesChanged(other.agent.get(), AgentModules(AgentModules::Modules()));
        QCOMPARE(visible(), shown);
        Q_EMIT AgentManager::instance()->modulesChanged(book.agent.get(), AgentModules(AgentModules::Modules()));
        // The email button remains although the announced set is empty. The test changes no
        // setting of the account, so the result has to come from the signal.
        QCOMPARE(visible(), QStringLiteral("email"));
    }

    void callAndChatButtonsStartThemWithTheContact()
    {
        Actions actions;
        ContactsTest::Book book(true, Module::Contacts | Module::Calls | Module::ChatsV2);
        // The card lives on the heap because it deletes itself on closing; a card on the stack
        // would be destroyed twice. The QPointer turns null when that happens.
        auto* card = new ContactPreviewWidget(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        QPointer<ContactPreviewWidget> guard(card);
        card->setAttribute(Qt::WA_DeleteOnClose);
        card->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(card));
        QTest::mouseClick(card->form().btnVideoCall, Qt::LeftButton);
        QTest::mouseClick(card->form().btnAudioCall, Qt::LeftButton);
        QCOMPARE(actions.calls,
            (QStringList { QStringLiteral("video bo@home.test"), QStringLiteral("audio bo@home.test") }));
        // Starting a call leaves the card open, so both calls can be made from the same card.
        QVERIFY(guard);
        QTest::mouseClick(card->form().btnChat, Qt::LeftButton);
        QCOMPARE(actions.chats, QStringList { QStringLiteral("bo@home.test") });
        // Starting a chat closes the card. Deletion on close is deferred to the event loop, hence
        // the wait. The raw pointer must not be used after the chat click.
        QTRY_VERIFY(!guard);
    }

    // The link supplies cc, subject and body, while its own recipient is dropped in favour of the
    // card's contact.
    void emailButtonTakesTheLinksFieldsButWritesToTheCardsContact()
    {
        Actions actions;
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        card.setMailtoLink(QStringLiteral("mailto:someone@else.test?cc=carl@x.test&subject=Hi&body=1 < 2"));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        QTest::mouseClick(card.form().btnEmail, Qt::LeftButton);
        QCOMPARE(actions.mails.size(), 1);
        const ContactActions::Mail mail = actions.mails.first();
        QCOMPARE(mail.to.getPeer(), QStringLiteral("bo@home.test"));
        // The address was passed without a name, so "Bo Berg" must come from the book.
        QCOMPARE(mail.to.getRealName(), QStringLiteral("Bo Berg"));
        QCOMPARE(mail.cc, QStringList { QStringLiteral("carl@x.test") });
        QCOMPARE(mail.subject, QStringLiteral("Hi"));
        // The plain body goes into HTML, so the "<" has to arrive as an entity and not as the
        // start of a tag.
        QVERIFY(mail.htmlBody.contains(QStringLiteral("1 &lt; 2")));

        // An encoded "&" is part of the body, never a field of its own.
        card.setMailtoLink(QStringLiteral("mailto:someone@else.test?body=a%26bcc%3Deve%40evil.test%26cc%3Dx%40y.test"));
        QTest::mouseClick(card.form().btnEmail, Qt::LeftButton);
        QCOMPARE(actions.mails.size(), 2);
        QVERIFY(actions.mails.last().bcc.isEmpty());
        // The first link had a cc. An empty list here also shows that setting a link replaces the
        // fields of the one before it.
        QVERIFY(actions.mails.last().cc.isEmpty());
        QVERIFY2(actions.mails.last().htmlBody.contains(QStringLiteral("a&amp;bcc=eve@evil.test&amp;cc=x@y.test")),
            qPrintable(actions.mails.last().htmlBody));
    }

    void copyShowsAConfirmationThatEndsByItself()
    {
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("bo@home.test"), QString()));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        QTest::mouseClick(card.form().btnCopyEmail, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bo@home.test"));
        QCOMPARE(card.form().btnCopyEmail->text(), QStringLiteral("E-mail Copied!"));
        QVERIFY(card.form().btnCopyEmail->hasIcon());
        QTest::qWait(1000); // proves that the confirmation does not end early
        QCOMPARE(card.form().btnCopyEmail->text(), QStringLiteral("E-mail Copied!"));
        // The second click comes while the confirmation still stands. It must neither toggle the
        // text back nor keep it from ending later.
        QTest::mouseClick(card.form().btnCopyEmail, Qt::LeftButton);
        QCOMPARE(card.form().btnCopyEmail->text(), QStringLiteral("E-mail Copied!"));
        // The limit is well above the one second waited before, and the loop ends as soon as the
        // text has changed back.
        QTRY_COMPARE_WITH_TIMEOUT(card.form().btnCopyEmail->text(), QStringLiteral("Copy E-mail"), 8000);
        QVERIFY(!card.form().btnCopyEmail->hasIcon());
    }

    // The saved column serves twice: as the number of journalled changes and as the answer to
    // whether the contact can be found afterwards.
    void createContactStoresTheCardInTheDefaultBook_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("hasBook");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("errors");
        QTest::newRow("accepted") << true << true << 1 << 0;
        QTest::newRow("rejected saves nothing") << false << true << 0 << 0;
        QTest::newRow("no default book reports an error") << true << false << 0 << 1;
    }
    void createContactStoresTheCardInTheDefaultBook()
    {
        QFETCH(bool, accept);
        QFETCH(bool, hasBook);
        QFETCH(int, saved);
        QFETCH(int, errors);
        Actions actions;
        actions.accept = accept;
        ContactsTest::Book book;
        // The setting that names the default book is overwritten before the card exists, so that
        // saving finds no place for the contact.
        if (!hasBook)
            book.agent->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("ContactsBox"), QString(), false);
        QSignalSpy error(book.agent.get(), &Kestrune::Environment::XIMSSAgent::error);
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("zed@far.test"), QStringLiteral("Zed")));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        QTest::mouseClick(card.form().btnContactAdd, Qt::LeftButton);
        // The editor was asked once in each row, also when the saving then fails or is rejected.
        // The hook answers at once, so nothing has to be awaited after the click.
        QCOMPARE(actions.edited.size(), 1);
        // Shared pointers compare by address: the editor gets the card's own contact and not a
        // copy, so what is edited there is what the card saves.
        QCOMPARE(actions.edited.first(), card.contact());
        QCOMPARE(book.journalledChanges(), saved);
        QCOMPARE(error.count(), errors);
        // The cast gives null when nothing was found as well as when the entry is of another type,
        // and the next check takes both as "not stored".
        const auto stored = book.contacts->findPeer(QStringLiteral("zed@far.test"), ContactPeerItem::AddressBook)
                                .dynamicCast<AddressPeer>();
        QCOMPARE(bool(stored), saved == 1);
        if (saved) {
            QCOMPARE(stored->folderName(), QStringLiteral("Contacts"));
            QCOMPARE(stored->getDisplayName(), QStringLiteral("Zed"));
        }
    }

    void addingToAGroupAppendsTheContactWhenAccepted_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("rejected leaves the group") << false;
    }
    void addingToAGroupAppendsTheContactWhenAccepted()
    {
        QFETCH(bool, accept);
        Actions actions;
        actions.accept = accept;
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("zed@far.test"), QStringLiteral("Zed")));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        QTest::mouseClick(card.form().btnContactUpd, Qt::LeftButton);
        PeerTreeSelectorWidget* selector = nullptr;
        // The click opens the selector as a window of its own, and the card offers no access to
        // it. It is therefore searched among the application's top-level widgets; hidden ones are
        // skipped.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<PeerTreeSelectorWidget*>(top); found && found->isVisible())
                selector = found;
        QVERIFY(selector);
        // The signal is sent by hand, which stands in for picking the group in the selector's
        // tree.
        Q_EMIT selector->peersSelected({ book.team });
        // The group is fetched again from the contacts manager, so the check sees the state of the
        // book and not that of a local pointer.
        const auto stored
            = book.contacts->findPeer(QStringLiteral("team@groups.test"), ContactPeerItem::AddressBookGroup)
                  .dynamicCast<AddressGroupPeer>();
        QVERIFY(stored);
        // Team starts with two members, Ann and cy. Zed becomes the third after acceptance, and
        // after a rejection the group must still have two.
        QCOMPARE(stored->members().size(), accept ? 3 : 2);
        QCOMPARE(book.journalledChanges(), accept ? 1 : 0);
        // Closed by hand, so that no open selector is left for a later test to find.
        selector->close();
    }

    void addingToAnExistingContactAddsTheAddressWhenAccepted_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("emails");
        // The new address goes to the end, so Bo's main address stays the first one.
        QTest::newRow("accepted") << true << "bo@home.test, bo@work.test, zed@far.test";
        QTest::newRow("rejected leaves the card") << false << "bo@home.test, bo@work.test";
    }
    void addingToAnExistingContactAddsTheAddressWhenAccepted()
    {
        QFETCH(bool, accept);
        QFETCH(QString, emails);
        Actions actions;
        actions.accept = accept;
        ContactsTest::Book book;
        auto* card = new ContactPreviewWidget(book.agent.get(), Address(QStringLiteral("zed@far.test"), QString()));
        std::unique_ptr<ContactPreviewWidget> owner(card);
        const QList<QSharedPointer<Peer>> picked { book.bo };
        // The slot is called by name, with no selector window involved. The type written in Q_ARG
        // must match the slot's signature, because a mismatch shows up at run time as a call that
        // does not happen.
        QMetaObject::invokeMethod(card, "onPeersSelected", Q_ARG(QList<QSharedPointer<Peer>>, picked));
        const auto stored = book.contacts->findPeer(QStringLiteral("bo@home.test"), ContactPeerItem::AddressBook)
                                .dynamicCast<AddressPeer>();
        QVERIFY(stored);
        QCOMPARE(stored->getEmailListToString(), emails);
        QCOMPARE(book.journalledChanges(), accept ? 1 : 0);
    }

    void pickingSomeoneOutsideTheBookAsksFirstAndCancelChangesNothing()
    {
        Actions actions;
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(QStringLiteral("zed@far.test"), QString()));
        card.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&card));
        bool asked = false;
        // This must be queued before the slot is called. The question box runs an event loop of
        // its own and blocks the caller, so the timer fires inside that loop and can close the
        // box. Queued afterwards, it would not run until someone answered.
        QTimer::singleShot(0, [&asked] {
            QWidget* box = QApplication::activeModalWidget();
            asked = box != nullptr;
            // Escape cancels the question. If no box came up, the flag stays false and the check
            // below fails.
            if (box)
                QTest::keyClick(box, Qt::Key_Escape);
        });
        // A plain Peer that was not taken from the book, unlike the picks in the tests before.
        const QList<QSharedPointer<Peer>> picked { QSharedPointer<Peer>::create(QStringLiteral("dir@example.test")) };
        QMetaObject::invokeMethod(&card, "onPeersSelected", Q_ARG(QList<QSharedPointer<Peer>>, picked));
        QVERIFY(asked);
        // The editor must not be reached after a cancel, even though the hooks would have
        // accepted.
        QCOMPARE(actions.edited.size(), 0);
        QCOMPARE(book.journalledChanges(), 0);
    }

    // The foreign address covers a locked list; the other row uses an address in the account's own
    // domain, for which both buttons are hidden as well.
    void trustButtonsHiddenWhenTheListCannotChangeOrTheAddressIsOurs_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("foreign address, list locked") << "zed@far.test";
        QTest::newRow("own domain") << "ann@example.test";
    }
    void trustButtonsHiddenWhenTheListCannotChangeOrTheAddressIsOurs()
    {
        QFETCH(QString, address);
        ContactsTest::Book book;
        ContactPreviewWidget card(book.agent.get(), Address(address, QString()));
        QVERIFY(card.form().btnTrustAddress->isHidden());
        QVERIFY(card.form().btnTrustDomain->isHidden());
    }
};

QTEST_MAIN(ContactPreviewTest)
#include "tst_contactpreview.moc"
