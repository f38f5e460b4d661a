// The call history's contact actions over a small contact book: "Add contact" is offered, and
// the card it opens for a picked contact (an existing address-book card, or a new one after
// asking) gets the call's address or number.

#include "../../Forms/UtilityClasses/ContactsTestSupport.h"
#include "../../Support/WindowWaits.h"

#include "CallsGui/History/HistoryWidget.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Utils/DateUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/LanguageManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QApplication>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

/// The card's e-mail addresses and phones as "kind value", in order.
QStringList reachOf(const AddressPeer& card)
{
    QStringList lines;
    for (const ExtendedEMail& email : card.getEmailsList())
        lines << ExtendedEMail::typeLocaleString(email.getType()) + QLatin1Char(' ') + email.getValue();
    for (const ExtendedPhone& phone : card.getPhoneList())
        lines << ExtendedPhone::typeLocaleString(phone.getType()) + QLatin1Char(' ') + phone.getValue();
    return lines;
}

} // namespace

class HistoryContactsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
    }

    // The time column reads as the program writes dates elsewhere, in every interface language,
    // not in the locale's short form ("12/30/26 10:00 AM").
    void theTimeColumnIsWrittenAsEveryOtherDate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("German") << QStringLiteral("German");
        QTest::newRow("Russian") << QStringLiteral("Russian");
    }

    void theTimeColumnIsWrittenAsEveryOtherDate()
    {
        QFETCH(QString, language);
        const QLocale before;
        QLocale::setDefault(LanguageManager::toLocale(language));
        HistoryWidget history;
        auto* table = history.findChild<QTableView*>(QStringLiteral("tableViewHistory"));
        QVERIFY(table);
        QAbstractItemDelegate* delegate = table->itemDelegateForColumn(3);
        auto* styled = qobject_cast<QStyledItemDelegate*>(delegate ? delegate : table->itemDelegate());
        QVERIFY(styled);
        const QDateTime started(QDate(2026, 12, 30), QTime(10, 0));
        const QString shown = styled->displayText(started, table->locale());
        QLocale::setDefault(before);
        QCOMPARE(shown, AppUtils::Date::dateTimeText(started));
        QCOMPARE(shown, QStringLiteral("30/12/2026, 10:00"));
    }

    // The page's context menu offers "Add contact", enabled (it was always greyed out); it
    // opens the contact picker.
    void theMenuOffersAddContact()
    {
        HistoryWidget history;
        history.resize(900, 600);
        history.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&history));
        QStringList entries;
        QTimer::singleShot(0, [&entries] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            QWidget* popup = QApplication::activePopupWidget();
            for (QAction* action : popup->findChildren<QAction*>()) {
                if (!action->text().isEmpty())
                    entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            }
            for (QAction* action : popup->findChildren<QAction*>()) {
                if (action->text() == QLatin1String("Add contact") && action->isEnabled())
                    action->trigger();
            }
            popup->close();
        });
        history.onHistoryContextMenu(QPoint(10, 10));
        QVERIFY2(entries.contains(QStringLiteral("Add contact")), qPrintable(entries.join(QLatin1String(", "))));
        QVERIFY(entries.contains(QStringLiteral("Create contact")));
        QTRY_VERIFY(
            history.findChild<PeerTreeSelectorWidget*>() && history.findChild<PeerTreeSelectorWidget*>()->isVisible());
    }

    void thePickedContactGetsTheCallsAddress_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("reach");
        QTest::newRow("a card of the book, a mail address")
            << "bo@home.test"
            << "bo@mobile.test" << false << false
            << QStringList { "Home bo@home.test", "Work bo@work.test", "Work bo@mobile.test" };
        QTest::newRow("a card of the book, a number")
            << "bo@home.test"
            << "+47 555 0100" << false << false
            << QStringList { "Home bo@home.test", "Work bo@work.test", "Work +47 555 0100" };
        QTest::newRow("no card, created")
            << "eve@example.test"
            << "+47 555 0199" << true << true << QStringList { "Work eve@example.test", "Work +47 555 0199" };
    }
    void thePickedContactGetsTheCallsAddress()
    {
        QFETCH(QString, picked);
        QFETCH(QString, call);
        QFETCH(bool, agree);
        QFETCH(bool, asked);
        QFETCH(QStringList, reach);
        ContactsTest::Book book;
        bool wasAsked = false;
        const auto contact = HistoryWidget::contactForAddition(book.contacts, book.contacts->defaultAddressBook(),
            QSharedPointer<Peer>::create(picked, QString()), call, [&] {
                wasAsked = true;
                return agree;
            });
        QCOMPARE(wasAsked, asked);
        QVERIFY(contact);
        QCOMPARE(contact->folderName(), QStringLiteral("Contacts"));
        QCOMPARE(reachOf(*contact), reach);
        // The stored card is not changed before the user saves the copy.
        QCOMPARE(reachOf(*book.bo).size(), 2);
    }

    // A pick without a card of the address book, the question refused: nothing is opened.
    void refusingToCreateACardOpensNothing()
    {
        ContactsTest::Book book;
        const auto contact = HistoryWidget::contactForAddition(book.contacts, book.contacts->defaultAddressBook(),
            QSharedPointer<Peer>::create(QStringLiteral("eve@example.test"), QString()), QStringLiteral("+1"),
            [] { return false; });
        QVERIFY(!contact);
        // Without a default address book neither.
        QVERIFY(!HistoryWidget::contactForAddition(book.contacts, {},
            QSharedPointer<Peer>::create(QStringLiteral("bo@home.test"), QString()), QStringLiteral("+1"),
            [] { return true; }));
    }
};

QTEST_MAIN(HistoryContactsTest)
#include "tst_historycontacts.moc"
