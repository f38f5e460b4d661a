// The address field with real key and drop events: chips from typing, pasting and
// dropping, the chip look by what the account knows of an address, groups, Backspace.

#include "../../Support/CompletionOffers.h"
#include "../../Support/ThemeTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/ParticipantButton.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Contacts/Tables/AddressGroupPeerDbProvider.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Contacts/AddressGroupPeer.h"
#include "Types/Contacts/AddressPeer.h"
#include "Types/Contacts/DomainPeer.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QMimeData>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Address;

class PeerListSelectorTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<XIMSSAgent> m_agent;

    struct Field
    {
        explicit Field(XIMSSAgent* agent)
        {
            widget.setAgent(agent);
            widget.resize(400, 80);
            widget.show();
        }
        PeerListSelectorWidget widget;
        QLineEdit* edit = widget.form().lineEdit;
        QSignalSpy added { &widget, &PeerListSelectorWidget::addressAdded };
        QSignalSpy removed { &widget, &PeerListSelectorWidget::addressRemoved };
        QSignalSpy outside { &widget, &PeerListSelectorWidget::outsideDomainAddressAdded };
        QStringList shown() const
        {
            QStringList list;
            for (AddressButtonBase* chip : widget.chips())
                list << chip->address().toString();
            return list;
        }
        QStringList kinds() const
        {
            QStringList list;
            for (AddressButtonBase* chip : widget.chips())
                list << QString::fromLatin1(chip->metaObject()->className());
            return list;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        // The account's stored books: a colleague in the domain directory, a contact and two
        // groups of its address book, one of the groups empty.
        QVERIFY(AgentManager::instance()->init(m_dir.path(), false));
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = std::make_unique<XIMSSAgent>(info);
        auto* contacts = new ContactsManager(m_agent.get());
        const QSqlDatabase db = contacts->getDbEngine();
        auto dan = QSharedPointer<DomainPeer>::create("dan@example.test", "Dan Domain");
        dan->setFolderName(QStringLiteral("example.test"));
        QVERIFY(DomainPeerDbProvider(db).insert(dan));
        auto team = QSharedPointer<AddressGroupPeer>::create("team", "Team");
        team->setMembers({ QSharedPointer<Peer>::create("ann@example.test", "Ann"),
            QSharedPointer<Peer>::create("bo@partner.org", "Bo") });
        auto nobody = QSharedPointer<AddressGroupPeer>::create("nobody", "Nobody");
        auto bob = QSharedPointer<AddressPeer>::create("bob@example.test", "Bob Stone");
        bob->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bob@example.test")));
        bob->setFolderName(QStringLiteral("Contacts"));
        QVERIFY(AddressPeerDbProvider(db).insert(bob));
        for (const auto& group : { team, nobody }) {
            group->setFolderName(QStringLiteral("Contacts"));
            QVERIFY(AddressGroupPeerDbProvider(db).insert(group));
        }
        m_agent->attachPlugin(contacts);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("left");
        QTest::newRow("comma") << "ann@example.test," << QStringList { "ann@example.test" } << "";
        QTest::newRow("no separator yet") << "ann@example.test" << QStringList {} << "ann@example.test";
        // A separator inside a quoted name does not end the entry; one right after the closing quote does.
        QTest::newRow("comma inside quotes") << "\"Lee, Ann\"," << QStringList { "*" } << "";
        QTest::newRow("three pasted") << "a@example.test; b@example.test / c@example.test,"
                                      << QStringList { "a@example.test", "b@example.test", "c@example.test" } << "";
    }

    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, chips);
        QFETCH(QString, left);
        Field f(m_agent.get());
        if (typed.contains(QLatin1Char(';')))
            f.edit->insert(typed); // pasted at once
        else
            QTest::keyClicks(f.edit, typed);
        if (chips == QStringList { "*" })
            QCOMPARE(f.widget.chips().size(), 1);
        else
            QCOMPARE(f.shown(), chips);
        QCOMPARE(f.edit->text(), left);
    }

    void returnAndFocusLossFinishAnEntry()
    {
        Field f(m_agent.get());
        QTest::keyClicks(f.edit, QStringLiteral("ann@example.test"));
        QTest::keyClick(f.edit, Qt::Key_Return);
        QCOMPARE(f.shown(), QStringList { "ann@example.test" });
        QTest::keyClicks(f.edit, QStringLiteral("\"Bo\" <bo@example.test>"));
        QCOMPARE(f.widget.chips().size(), 1); // the quoted name does not end the entry
        f.edit->clearFocus();
        Q_EMIT f.edit->editingFinished();
        QCOMPARE(f.widget.chips().size(), 2);
    }

    void duplicatesAreOnlyExactRepeats()
    {
        Field f(m_agent.get());
        QTest::keyClicks(f.edit, QStringLiteral("Ann <ann@example.test>, ann@example.test, ann@example.test,"));
        QCOMPARE(f.widget.chips().size(), 2);
        QCOMPARE(f.added.count(), 2);
        QVERIFY(f.edit->text().isEmpty());
    }

    void theChipShowsWhatTheAccountKnows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("outside");
        QTest::newRow("domain contact") << "dan@example.test"
                                        << "ParticipantButtonBlue" << false;
        QTest::newRow("own domain") << "eve@example.test"
                                    << "ParticipantButtonDefault" << false;
        QTest::newRow("outside") << "zed@elsewhere.org"
                                 << "ParticipantButtonWarningOutsideAddressDomain" << true;
        QTest::newRow("not an address") << "not an address"
                                        << "ParticipantButtonRed" << false;
    }

    void theChipShowsWhatTheAccountKnows()
    {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(bool, outside);
        Field f(m_agent.get());
        QTest::keyClicks(f.edit, text + QLatin1Char(','));
        QCOMPARE(f.kinds(), QStringList { kind });
        QCOMPARE(f.outside.count(), outside ? 1 : 0);
    }

    void groupsBecomeTheirMembers()
    {
        Field f(m_agent.get());
        QTest::keyClicks(f.edit, QStringLiteral("team,"));
        QCOMPARE(f.shown(), (QStringList { "Ann <ann@example.test>", "Bo <bo@partner.org>" }));
        QCOMPARE(f.outside.count(), 1);
        QTest::keyClicks(f.edit, QStringLiteral("nobody,"));
        QCOMPARE(f.widget.chips().size(), 2);
        QVERIFY(f.edit->text().isEmpty());
    }

    // Typing part of a name offers the account's contacts below the input; the one picked
    // becomes a chip and the input is free for the next.
    void typingOffersTheAccountsContacts()
    {
        Field f(m_agent.get());
        f.widget.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&f.widget));
        f.edit->setFocus();
        QCompleter* completer = f.edit->completer();
        QVERIFY(completer);
        QCOMPARE(completer, f.widget.completer());
        const auto offered = [completer] { return TestSupport::offeredRows(*completer); };
        QTest::keyClicks(f.edit, QStringLiteral("bo"));
        QTRY_VERIFY(offered().contains(QStringLiteral("Bob Stone <bob@example.test>")));
        QVERIFY(completer->popup()->isVisible());
        const QModelIndexList bob = completer->popup()->model()->match(completer->popup()->model()->index(0, 0),
            Qt::DisplayRole, QStringLiteral("Bob Stone <bob@example.test>"), 1, Qt::MatchExactly);
        QCOMPARE(bob.size(), 1);
        completer->popup()->setCurrentIndex(bob.first());
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QTRY_COMPARE(f.shown(), QStringList { "Bob Stone <bob@example.test>" });
        // The pick's own text goes once it has become the chip; no second chip is made of it.
        QTRY_VERIFY(f.edit->text().isEmpty());
        QVERIFY(!completer->popup()->isVisible());
        QCOMPARE(f.added.count(), 1);
    }

    // An address typed in full while contacts are offered, then Return: the pop-up has the keys
    // while it shows, and the typed entry still becomes a chip.
    void returnWhileContactsAreOfferedFinishesTheTypedEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("an address of no contact") << "bo.new@partner.org" << QStringList { "bo.new@partner.org" };
        // Typed, not picked: the chip holds what was typed.
        QTest::newRow("a contact's address") << "bob@example.test" << QStringList { "bob@example.test" };
    }

    void returnWhileContactsAreOfferedFinishesTheTypedEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, chips);
        Field f(m_agent.get());
        f.widget.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&f.widget));
        f.edit->setFocus();
        QCompleter* completer = f.edit->completer();
        QVERIFY(completer);
        QTest::keyClicks(f.edit, typed.left(2));
        QTRY_VERIFY(completer->popup()->isVisible());
        QTest::keyClicks(completer->popup(), typed.mid(2));
        QWidget* keys = completer->popup()->isVisible() ? static_cast<QWidget*>(completer->popup()) : f.edit;
        QTest::keyClick(keys, Qt::Key_Return);
        QTRY_COMPARE(f.shown(), chips);
        QTRY_VERIFY(f.edit->text().isEmpty());
        QCOMPARE(f.added.count(), 1);
    }

    // The offscreen platform activates each window it shows, and does it late: the pop-up of
    // offered contacts can be activated after it closed and the person moved on to the next
    // field. The window comes back active with the keyboard where the person had put it, not in
    // the address field the pop-up passes its focus on to (Return in an address field went on
    // to the subject, then the caret jumped back).
    void aLateActivationOfTheClosedOffersLeavesTheKeyboardWhereItWent()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new PeerListSelectorWidget(&window);
        field->setAgent(m_agent.get());
        auto* next = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&window));
        QLineEdit* edit = field->form().lineEdit;
        edit->setFocus();
        QCompleter* completer = edit->completer();
        QVERIFY(completer);
        QTest::keyClicks(edit, QStringLiteral("bo"));
        QTRY_VERIFY(completer->popup()->isVisible());
        completer->popup()->hide();
        next->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));

        QApplication::setActiveWindow(completer->popup());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(next));
    }

    // The offered contacts read in every theme: the pop-up (a window of its own) shows the
    // theme's text on the theme's background. (On the dark theme the list was white with
    // white text.)
    void theOffersAreReadableInEachTheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Space";
    }
    void theOffersAreReadableInEachTheme()
    {
        QFETCH(QString, theme);
        ThemeTest::apply(theme);
        const auto restore = qScopeGuard([] { ThemeTest::apply(QStringLiteral("Light")); });
        Field f(m_agent.get());
        f.widget.activateWindow();
        QVERIFY(MaerluneTest::waitForWindowActive(&f.widget));
        f.edit->setFocus();
        QTest::keyClicks(f.edit, QStringLiteral("bo"));
        QAbstractItemView* popup = f.widget.completer()->popup();
        QTRY_VERIFY(popup->isVisible() && popup->model()->rowCount() > 0);
        const QColor expected = ThemeManager::instance()->color(ColorName::BgLight);
        // The background below the rows, and how far the first row's text stands out from it.
        QColor background;
        const auto contrast = [&] {
            const QImage picture = popup->grab().toImage();
            background = picture.pixelColor(picture.width() / 2, picture.height() - 4);
            const QRect row = popup->visualRect(popup->model()->index(0, 0)).translated(popup->viewport()->pos());
            int most = 0;
            for (int y = qMax(0, row.top()); y <= row.bottom() && y < picture.height(); ++y) {
                for (int x = qMax(0, row.left()); x <= row.right() && x < picture.width(); ++x) {
                    most = qMax(most, qAbs(picture.pixelColor(x, y).lightness() - background.lightness()));
                }
            }
            return most;
        };
        QTRY_VERIFY2(contrast() > 100, qPrintable(QString::number(contrast())));
        QVERIFY2(qAbs(background.lightness() - expected.lightness()) < 16,
            qPrintable(background.name() + QLatin1String(" for ") + expected.name()));
    }

    void backspaceMarksThenDeletesTheLastChip()
    {
        Field f(m_agent.get());
        f.widget.setAddresses(QStringList { "a@example.test", "b@example.test" });
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QVERIFY(f.widget.chips().last()->isChecked());
        QTest::keyClick(f.edit, Qt::Key_X); // any other key clears the mark
        QVERIFY(!f.widget.chips().last()->isChecked());
        QTest::keyClick(f.edit, Qt::Key_Backspace); // edits the text
        QCOMPARE(f.widget.chips().size(), 2);
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QCOMPARE(f.shown(), QStringList { "a@example.test" });
        QCOMPARE(f.removed.count(), 1);
        QCOMPARE(f.removed.first().first().value<Address>().getPeer(), QStringLiteral("b@example.test"));

        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        QVERIFY(f.widget.chips().isEmpty());
        QVERIFY(f.widget.form().scrollArea->isHidden());
        QTest::keyClick(f.edit, Qt::Key_Backspace); // nothing left: nothing happens
    }

    // A chip that holds the keyboard (clicked or tabbed to) goes with Delete or Backspace; the
    // keyboard moves on to the chip that takes its place, or back to the input. Delete also
    // removes the chip that Backspace marked.
    void theKeyboardRemovesAChip_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("focusOn");
        QTest::newRow("Delete on the first chip")
            << 0 << int(Qt::Key_Delete) << QStringList { "not an address", "c@example.test" } << "not an address";
        QTest::newRow("Backspace on the red chip")
            << 1 << int(Qt::Key_Backspace) << QStringList { "a@example.test", "c@example.test" } << "c@example.test";
        QTest::newRow("Delete on the last chip")
            << 2 << int(Qt::Key_Delete) << QStringList { "a@example.test", "not an address" } << "input";
        QTest::newRow("Delete after Backspace marked the last chip")
            << -1 << int(Qt::Key_Delete) << QStringList { "a@example.test", "not an address" } << "input";
    }

    void theKeyboardRemovesAChip()
    {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(QStringList, left);
        QFETCH(QString, focusOn);
        Field f(m_agent.get());
        QVERIFY(MaerluneTest::waitForWindowActive(&f.widget));
        QTest::keyClicks(f.edit, QStringLiteral("a@example.test, not an address, c@example.test,"));
        QCOMPARE(f.widget.chips().size(), 3);
        if (focused >= 0) {
            QTest::mouseClick(f.widget.chips().at(focused), Qt::LeftButton);
            QTRY_VERIFY(f.widget.chips().at(focused)->hasFocus());
            QTest::keyClick(f.widget.chips().at(focused), Qt::Key(key));
        } else {
            QTest::keyClick(f.edit, Qt::Key_Backspace);
            QTest::keyClick(f.edit, Qt::Key(key));
        }
        QCOMPARE(f.shown(), left);
        QCOMPARE(f.removed.count(), 1);
        QWidget* expected = f.edit;
        for (AddressButtonBase* chip : f.widget.chips())
            if (chip->address().getPeer() == focusOn)
                expected = chip;
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // Text that is neither an address nor a domain contact can receive nothing: the field
    // names such entries; text still in the input counts once committed.
    void invalidEntriesAreNamed()
    {
        Field f(m_agent.get());
        QTest::keyClicks(f.edit, QStringLiteral("dan@example.test, Bob at the office, zed@elsewhere.org, team"));
        QCOMPARE(f.widget.chips().size(), 3);
        QCOMPARE(f.widget.invalidAddresses().size(), 1);
        QCOMPARE(f.widget.invalidAddresses().first().getPeer(), QStringLiteral("Bob at the office"));
        f.widget.commitTypedText(); // the group in the input becomes its members
        QCOMPARE(f.widget.chips().size(), 5);
        QVERIFY(f.edit->text().isEmpty());
        QCOMPARE(f.widget.invalidAddresses().size(), 1);
        f.edit->setText(QStringLiteral("  "));
        f.widget.commitTypedText(); // blanks are no entry
        QCOMPARE(f.widget.chips().size(), 5);
        QVERIFY(f.edit->text().isEmpty());
    }

    void settingAddresses()
    {
        Field f(m_agent.get());
        f.widget.setAddresses(QStringList { "a@example.test" });
        f.widget.setAddresses(QStringList {});
        QCOMPARE(f.widget.chips().size(), 1);
        f.widget.setAddresses(QVector<Address> {});
        QVERIFY(!f.widget.hasAddresses());
        QVERIFY(f.widget.form().scrollArea->isHidden());
    }

    // An account with a chat module offers "Chat" on a chip; it starts the chat through
    // the main window's action with the chip's address.
    void theChipMenuStartsAChat()
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("carol@example.test"));
        info->setAvailableModules(AgentModules::Modules(int(AgentModules::Module::Chats)));
        XIMSSAgent chatting(info);
        Field f(&chatting);
        f.widget.setAddresses(QStringList { "Ann <ann@example.test>" });
        AddressButtonBase* chip = f.widget.chips().first();
        QTest::mousePress(chip, Qt::LeftButton);
        QTest::mouseRelease(chip, Qt::LeftButton);
        std::unique_ptr<LibUi::PopupMenu> menu(f.widget.createMenu(chip->address()));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts,
            (QStringList { "ann@example.test", "-", "Copy E-mail address", "Copy name and E-mail address", "-", "Chat",
                "-", "Delete" }));
        QString started;
        ContactActions::instance().startChat = [&started](XIMSSAgent*, const QString& peer) { started = peer; };
        menu->actions().at(5)->trigger();
        ContactActions::instance().startChat = nullptr;
        QCOMPARE(started, QStringLiteral("ann@example.test"));
    }

    void theChipMenuCopiesAndDeletes()
    {
        Field f(m_agent.get());
        f.widget.setAddresses(QStringList { "Ann <ann@example.test>" });
        AddressButtonBase* chip = f.widget.chips().first();
        QTest::mousePress(chip, Qt::LeftButton);
        QTest::mouseRelease(chip, Qt::LeftButton);
        std::unique_ptr<LibUi::PopupMenu> menu(f.widget.createMenu(chip->address()));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Without the server's permission the trusted list cannot change: no trust entries.
        QCOMPARE(texts,
            (QStringList {
                "ann@example.test", "-", "Copy E-mail address", "Copy name and E-mail address", "-", "Delete" }));
        menu->actions().at(3)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ann <ann@example.test>"));
        menu->actions().at(2)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ann@example.test"));
        menu->actions().last()->trigger();
        QVERIFY(!f.widget.hasAddresses());
    }

    void aChipDroppedOnAnotherFieldMovesThere()
    {
        Field to(m_agent.get());
        Field cc(m_agent.get());
        to.widget.setAddresses(QStringList { "a@example.test", "b@example.test" });
        cc.widget.setAddresses(QStringList { "c@example.test", "d@example.test" });
        // The chip rows are laid out: the two chips of the field lie side by side.
        const auto laidOut = [](PeerListSelectorWidget& field) {
            const auto chips = field.chips();
            if (chips.size() != 2) {
                return false;
            }
            const QRect first(chips.at(0)->mapTo(&field, QPoint()), chips.at(0)->size());
            const QRect second(chips.at(1)->mapTo(&field, QPoint()), chips.at(1)->size());
            return !first.intersects(second);
        };
        QTRY_VERIFY(laidOut(cc.widget));
        QMimeData data;
        data.setData(QStringLiteral("application/x-participant-button"), QByteArray("b@example.test"));
        AddressButtonBase* target = cc.widget.chips().at(1);
        const QPoint at = target->mapTo(&cc.widget, target->rect().center());
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cc.widget, &enter);
        QVERIFY(enter.isAccepted());
        // The drop comes from the To field.
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QObject::connect(&cc.widget, &PeerListSelectorWidget::addressAdded, [&](const Address&) {
            to.widget.metaObject()->invokeMethod(
                &to.widget, "removeAddress", Q_ARG(Kestrune::Mail::Address, Address::create("b@example.test")));
        });
        QApplication::sendEvent(&cc.widget, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(cc.shown(), (QStringList { "c@example.test", "b@example.test", "d@example.test" }));
        QCOMPARE(to.shown(), QStringList { "a@example.test" });
        QCOMPARE(to.removed.count(), 1);
    }
};

QTEST_MAIN(PeerListSelectorTest)
#include "tst_peerlistselector.moc"
