// The contacts page against the loopback server: a contact made on the page is stored in the
// server's address book, an edited one is replaced there and a removed one leaves it; made
// while offline, the contact waits in the journal and reaches the server after the sign-in.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Management/Contacts/Support/ContactsTestSupport.h"

#include "ContactsPageTestSupport.h"
#include "ContactsServerTestSupport.h"
#include "Forms/ContactsWidget/CardEditForm.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/ContactsWidget/ContactsWidget.h"
#include "Forms/UtilityClasses/ContactActions.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Models/ContactsFolderModel.h"

#include <XimssTestServer/ContactStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/XmlElement.h>

#include <LibUi/ToolbarButton.h>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using Kestrune::Environment::XIMSSAgent;

using namespace ContactsPageSupport;
using ContactsServerSupport::signIn;

namespace {

const QString Book = QStringLiteral("Contacts");

// Runs @p step on each modal window of class T that comes up, and answers message boxes with
// their first button (what they said is kept).
template <class T>
struct Answering
{
    explicit Answering(std::function<void(T*)> onDialog)
        : step(std::move(onDialog))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->property("answered").toBool())
                return;
            modal->setProperty("answered", true);
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                said << box->text();
                box->buttons().first()->click();
            } else if (auto* dialog = qobject_cast<T*>(modal)) {
                step(dialog);
            }
        });
        timer.start();
    }
    std::function<void(T*)> step;
    QTimer timer;
    QStringList said;
};

} // namespace

class ContactsPageServerTest : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;

    QStringList serverNames()
    {
        QStringList names;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            const auto* book = state.findAccount(QStringLiteral("alice"))->mail.find(Book);
            for (const auto& message : book->messages) {
                const int at = message.raw.indexOf("\r\nSubject: ") + 11;
                names << QString::fromUtf8(message.raw.mid(at, message.raw.indexOf("\r\n", at) - at));
            }
        });
        names.sort();
        return names;
    }

    std::unique_ptr<XIMSSAgent> client() { return ContactsServerSupport::aliceClient(m_server.record(), *m_accounts); }

    // The page on @p agent's account with the address book chosen and read.
    static bool showBook(ContactsWidget& page, XIMSSAgent& agent)
    {
        page.bindAgent(&agent);
        // Wide enough for every toolbar button in the row (a narrower page offers the last ones in a menu).
        page.resize(1400, 600);
        page.show();
        if (!MaerluneTest::waitFor([&page] { return folderIndex(page.folderTree(), Book).isValid(); }, 10000))
            return false;
        page.folderTree()->setCurrentIndex(folderIndex(page.folderTree(), Book));
        return true;
    }

    static void fillNewContact(CardEditorDialog* editor, const QString& first, const QString& address)
    {
        editor->cardForm()->field(QStringLiteral("lineEditFirstName"))->setText(first);
        editor->cardForm()->addEmailRow()->setText(address);
        editor->saveButton()->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        QVERIFY(m_server.start());
        m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("contacts-page-accounts"));
        QVERIFY(m_accounts->ok);
    }

    void init()
    {
        m_server.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(AgentManager::instance()->init(m_dir->path(), false));
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->mail.mailboxes.remove(Book);
            XimssTest::Mailbox book;
            book.name = Book;
            book.mailboxClass = QStringLiteral("IPF.Contact");
            alice->mail.mailboxes.insert(Book, book);
            XimssTest::appendContact(*alice->mail.find(Book),
                QStringLiteral("<vCard><FN><VALUE>Carol Jensen</VALUE></FN><EMAIL><INTERNET/><WORK/>"
                               "<VALUE>carol@example.test</VALUE></EMAIL></vCard>"));
            state.defaultPrefs.insert(
                QStringLiteral("ContactsBox"), XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(Book));
        });
    }

    void cleanup() { m_dir.reset(); }

    void contactsMadeEditedAndRemovedOnThePageReachTheServer()
    {
        auto agent = client();
        QVERIFY(signIn(*agent));
        ContactsWidget page;
        QVERIFY(showBook(page, *agent));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Carol Jensen")).isValid(), 10000);

        // New Contact: the editor, then the card in the server's book.
        {
            Answering<CardEditorDialog> answer([](CardEditorDialog* editor) {
                fillNewContact(editor, QStringLiteral("Dana"), QStringLiteral("dana@example.test"));
            });
            QTest::mouseClick(page.button(QStringLiteral("btnContactAdd")), Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            serverNames(), (QStringList { QStringLiteral("Carol Jensen"), QStringLiteral("Dana") }), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Dana")).isValid(), 10000);

        // Edited in place: the server's card is replaced, not doubled.
        page.contactList()->setCurrentIndex(rowOf(page, QStringLiteral("Carol Jensen")));
        QTest::mouseClick(page.button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
        page.cardEdit()->field(QStringLiteral("lineEditDisplayName"))->setText(QStringLiteral("Carol J."));
        QTest::mouseClick(page.button(QStringLiteral("btnEditSave")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(
            serverNames(), (QStringList { QStringLiteral("Carol J."), QStringLiteral("Dana") }), 10000);

        // Removed: asked first, then gone from the server (also when its save is still on
        // its way: the card the server stores for it goes too).
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Dana")).isValid(), 10000);
        page.contactList()->setCurrentIndex(rowOf(page, QStringLiteral("Dana")));
        Answering<QDialog> boxes([](QDialog*) {});
        page.onContactRemove();
        QCOMPARE(boxes.said,
            QStringList { QStringLiteral("Are you sure you want to remove this user from your contact "
                                         "list? This action is permanent!") });
        QTRY_COMPARE_WITH_TIMEOUT(serverNames(), QStringList { QStringLiteral("Carol J.") }, 10000);
    }

    void aContactMadeOfflineReachesTheServerAfterTheSignIn()
    {
        {
            // First run: signed in once so that the book is known, then offline.
            auto agent = client();
            QVERIFY(signIn(*agent));
            ContactsWidget page;
            QVERIFY(showBook(page, *agent));
            QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Carol Jensen")).isValid(), 10000);
        }
        auto agent = client();
        ContactsWidget page;
        QVERIFY(showBook(page, *agent));
        {
            Answering<CardEditorDialog> answer([](CardEditorDialog* editor) {
                fillNewContact(editor, QStringLiteral("Eve"), QStringLiteral("eve@example.test"));
            });
            QTest::mouseClick(page.button(QStringLiteral("btnContactAdd")), Qt::LeftButton);
        }
        // Stored locally and shown; not on the server yet.
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Eve")).isValid(), 10000);
        QCOMPARE(serverNames(), QStringList { QStringLiteral("Carol Jensen") });
        QVERIFY(signIn(*agent));
        QTRY_COMPARE_WITH_TIMEOUT(
            serverNames(), (QStringList { QStringLiteral("Carol Jensen"), QStringLiteral("Eve") }), 15000);
    }
    void aSelectedContactIsCalledOrChattedWithFromTheToolbar()
    {
        // The main window's hooks, as the calls and chat modules answer them.
        ContactActions& actions = ContactActions::instance();
        QStringList asked;
        actions.hasAudioDevice = [] { return true; };
        actions.hasCamera = [] { return true; };
        actions.startCall = [&asked](XIMSSAgent*, QSharedPointer<Peer> contact, bool video) {
            asked << (video ? QStringLiteral("video ") : QStringLiteral("audio ")) + contact->getPeer();
        };
        actions.startChat = [&asked](XIMSSAgent*, const QString& peer) { asked << QStringLiteral("chat ") + peer; };
        const auto restore = qScopeGuard([&actions] { actions = ContactActions(); });

        auto agent = client();
        QVERIFY(signIn(*agent));
        QTRY_VERIFY_WITH_TIMEOUT(agent->hasModule(AgentModules::Module::Calls), 10000);
        ContactsWidget page;
        QVERIFY(showBook(page, *agent));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(page, QStringLiteral("Carol Jensen")).isValid(), 10000);
        const QStringList names { QStringLiteral("btnChat"), QStringLiteral("btnAudioCall"),
            QStringLiteral("btnVideoCall") };
        // Offered by the account's modules, usable once one record is chosen.
        for (const QString& name : names) {
            QVERIFY2(page.button(name), qPrintable(name));
            QVERIFY2(page.button(name)->isVisible(), qPrintable(name));
            QVERIFY2(!page.button(name)->isEnabled(), qPrintable(name));
        }
        page.contactList()->setCurrentIndex(rowOf(page, QStringLiteral("Carol Jensen")));
        for (const QString& name : names) {
            QVERIFY2(page.button(name)->isEnabled(), qPrintable(name));
            QTest::mouseClick(page.button(name), Qt::LeftButton);
        }
        QCOMPARE(asked,
            (QStringList { QStringLiteral("chat carol@example.test"), QStringLiteral("audio carol@example.test"),
                QStringLiteral("video carol@example.test") }));

        // Without a camera there is no video call; with nothing chosen, nothing at all.
        actions.hasCamera = [] { return false; };
        page.contactList()->clearSelection();
        page.contactList()->setCurrentIndex(rowOf(page, QStringLiteral("Carol Jensen")));
        QVERIFY(page.button(QStringLiteral("btnAudioCall"))->isEnabled());
        QVERIFY(!page.button(QStringLiteral("btnVideoCall"))->isEnabled());
        page.folderTree()->setCurrentIndex(QModelIndex());
        page.folderTree()->setCurrentIndex(folderIndex(page.folderTree(), Book));
        for (const QString& name : names)
            QVERIFY2(!page.button(name)->isEnabled(), qPrintable(name));
    }
};

QTEST_MAIN(ContactsPageServerTest)
#include "tst_contactspageserver.moc"
