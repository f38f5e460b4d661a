// The composer's address-book picker with real clicks and keys over a small contact book.

#include "../../Support/WindowWaits.h"
#include "ContactsTestSupport.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/CompactContactSelectionWidget.h"
// Declares the address's meta-type for the signal spies.
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"

#include "Contacts/Tables/DomainPeerDbProvider.h"

#include "Contacts/Models/ConcatenateContactsPeerModel.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

using Kestrune::Mail::Address;

namespace {

QString addressesText(const QSignalSpy& spy)
{
    QStringList lines;
    for (const QList<QVariant>& call : spy) {
        QStringList one;
        for (const Address& address : call.first().value<QList<Address>>())
            one << address.getRealName() + QLatin1Char('<') + address.getPeer() + QLatin1Char('>');
        lines << one.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

// The rows' names; a row whose page has not come yet shows as "?" (asking loads its page).
QStringList rowsOf(const QTreeView* tree)
{
    // A tree without a model yields an empty list, so this can also be polled while a picker is
    // unbound.
    QStringList rows;
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The loaded flag is read before the display text, because asking for the text is what
        // starts loading the page.
        const bool loaded = index.data(BaseContactsPeerModel::isLoadedData).toBool();
        // The comma expression reads the data just for that side effect and then yields "?".
        // Polling this function therefore makes progress: the first pass requests the pages, and a
        // later pass finds the names.
        rows << (loaded ? index.data().toString() : (index.data(), QStringLiteral("?")));
    }
    return rows;
}

} // namespace

// Each test builds its own Picker, or a bare book and widget, drives it with QTest events and then
// compares the visible rows or the recorded signal. Rows arrive asynchronously, so row checks use
// QTRY_COMPARE or go through Picker::contact, which waits.
class CompactContactSelectionTest : public QObject
{
    Q_OBJECT

private:
    // A shown picker bound to a fresh contact book. The member order matters: the book is built
    // before the widget and destroyed after it, so the widget's agent outlives the widget.
    struct Picker
    {
        explicit Picker(bool withDomainRoot = true)
            : book(withDomainRoot)
        {
            widget.setAgent(book.agent.get());
            widget.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&widget));
            // Keyboard focus needs an active window; without this the hasFocus checks in the tests
            // could not succeed.
            QApplication::setActiveWindow(&widget);
        }
        QTreeView* contacts() const { return widget.form().contactTree; }
        QTreeView* folders() const { return widget.form().folderTree; }
        // Finds a row by its address or by its shown name, below the given parent or at the top
        // level. It returns an invalid index when the wait times out or nothing matches, and click
        // then fails the test on that index.
        QModelIndex contact(const QString& name, const QModelIndex& parent = QModelIndex()) const
        {
            const QAbstractItemModel* model = contacts()->model();
            // The list counts and loads its rows off the GUI thread.
            if (!MaerluneTest::waitFor([&] {
                    // rowsOf in the condition also requests the pages still missing, so the wait
                    // drives the loading that it waits for.
                    return !widget.contactModel()->isSelected() && !rowsOf(contacts()).contains(QStringLiteral("?"));
                }))
                return {};
            for (int row = 0; row < model->rowCount(parent); ++row)
                if (model->index(row, 0, parent).data(BaseContactsPeerModel::PeerString).toString() == name
                    || model->index(row, 0, parent).data().toString() == name)
                    return model->index(row, 0, parent);
            return {};
        }
        // Clicks the middle of a row as a user would. QVERIFY leaves the enclosing function with a
        // plain return, which is why this helper and openFolder return void.
        void click(QTreeView* tree, const QModelIndex& index)
        {
            QVERIFY(index.isValid());
            // The row has to be scrolled into view first, or the click could fall outside the
            // visible area. visualRect uses viewport coordinates, so the event goes to the
            // viewport and not to the tree itself.
            tree->scrollTo(index);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
        }
        void openFolder(const QString& name)
        {
            const QAbstractItemModel* model = folders()->model();
            // The search starts at the first root and descends into children, so a nested folder
            // is found too. It stops at the first exact hit.
            const QModelIndexList found
                = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!found.isEmpty());
            click(folders(), found.first());
        }

        ContactsTest::Book book;
        CompactContactSelectionWidget widget;
        // Member initializers run before the constructor's body, so the spy is already connected
        // when the agent is set, and a selection signalled during binding would be counted as
        // well.
        QSignalSpy selected { &widget, &CompactContactSelectionWidget::selected };
    };

private Q_SLOTS:
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        // The spy stores signal arguments as QVariant; the list type must be registered before the
        // first Picker is built.
        qRegisterMetaType<QList<Address>>();
    }

    void startsInTheDomainBookAndFollowsTheClickedFolder()
    {
        Picker p;
        QCOMPARE(p.folders()->currentIndex().data().toString(), QStringLiteral("Domain"));
        QTRY_COMPARE(rowsOf(p.contacts()), QStringList { QStringLiteral("Ann Lee") });

        p.openFolder(QStringLiteral("Contacts"));
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // commas inside the braces.
        QTRY_COMPARE(rowsOf(p.contacts()),
            (QStringList { QStringLiteral("Bo Berg"), QStringLiteral("Team"), QStringLiteral("cy@example.test") }));
    }

    void modelsPassTheModelTester()
    {
        Picker p;
        p.openFolder(QStringLiteral("Contacts"));
        // The testers are attached once the folder is open and stay alive through the select() at
        // the end, so they check the models both at rest and while the list is queried again. In
        // QtTest mode a violation counts as a test failure.
        QAbstractItemModelTester source(
            p.widget.contactModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxy(p.contacts()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester folders(p.folders()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.widget.contactModel()->select();
    }

    // An empty child means that the top row itself is clicked. An empty expected text means that
    // no signal may come.
    void clickPicksTheAddressesTheRowStandsFor_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("child");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("expected");

        QTest::newRow("collapsed contact with two addresses picks its main address")
            << "Bo Berg" << QString() << false << "Bo Berg<bo@home.test>";
        QTest::newRow("expanded contact with two addresses picks nothing") << "Bo Berg" << QString() << true << "";
        QTest::newRow("address row picks that address with the contact's name")
            << "Bo Berg"
            << "bo@work.test" << true << "Bo Berg<bo@work.test>";
        QTest::newRow("group picks all members in group order")
            << "Team" << QString() << false << "Ann Lee<ann@example.test>, cy@example.test<cy@example.test>";
        QTest::newRow("member row of an open group picks that member")
            << "Team"
            << "cy@example.test" << true << "cy@example.test<cy@example.test>";
        QTest::newRow("contact named by its address")
            << "cy@example.test" << QString() << false << "cy@example.test<cy@example.test>";
    }

    void clickPicksTheAddressesTheRowStandsFor()
    {
        QFETCH(QString, row);
        QFETCH(QString, child);
        QFETCH(bool, expand);
        QFETCH(QString, expected);

        Picker p;
        p.openFolder(QStringLiteral("Contacts"));
        const QModelIndex top = p.contact(row);
        // The parent must be open before its child is clicked, because a row under a collapsed
        // parent has no visual rectangle.
        if (expand)
            p.contacts()->expand(top);
        p.click(p.contacts(), child.isEmpty() ? top : p.contact(child, top));
        // The count is compared apart from the text, since a signal carrying an empty list would
        // also produce the empty text.
        QCOMPARE(p.selected.count(), expected.isEmpty() ? 0 : 1);
        QCOMPARE(addressesText(p.selected), expected);
        // The focus must return to the search field after a click, even after one that picked
        // nothing.
        QTRY_VERIFY(p.widget.form().search->hasFocus());
    }

    void typingRequeriesOnEveryChange()
    {
        Picker p;
        p.openFolder(QStringLiteral("Contacts"));
        // Opening the folder may query by itself, so the count is taken as a baseline afterwards.
        // Typing "BO" is two changes and must add exactly two queries.
        const int before = p.widget.contactModel()->selectCount();
        QTest::keyClicks(p.widget.form().search, QStringLiteral("BO"));
        QCOMPARE(p.widget.contactModel()->selectCount(), before + 2);
        // The upper-case input still finds "Bo Berg", so the match ignores case.
        QTRY_COMPARE(rowsOf(p.contacts()), QStringList { QStringLiteral("Bo Berg") });

        QTest::keyClick(p.widget.form().search, Qt::Key_Backspace);
        QTest::keyClick(p.widget.form().search, Qt::Key_Backspace);
        QTRY_COMPARE(rowsOf(p.contacts()).size(), 3);
    }

    void showingAgainClearsTheSearchAndFocusesIt()
    {
        Picker p;
        QTest::keyClicks(p.widget.form().search, QStringLiteral("zz"));
        QTRY_COMPARE(rowsOf(p.contacts()), QStringList());
        p.widget.hide();
        p.widget.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&p.widget));
        // The hidden window lost its activation, and the focus check below needs it back.
        QApplication::setActiveWindow(&p.widget);
        QCOMPARE(p.widget.form().search->text(), QString());
        QTRY_COMPARE(rowsOf(p.contacts()), QStringList { QStringLiteral("Ann Lee") });
        QTRY_VERIFY(p.widget.form().search->hasFocus());
    }

    // Uses no Picker because the widget need not be shown: the choice of a folder would already
    // happen in setAgent.
    void withoutDomainRootNoFolderIsChosenAndNothingIsQueried()
    {
        ContactsTest::Book book(false);
        CompactContactSelectionWidget widget;
        widget.setAgent(book.agent.get());
        QVERIFY(!widget.form().folderTree->currentIndex().isValid());
        QCOMPARE(widget.contactModel()->selectCount(), 0);
        // The address book, beside the roster, directory and local roots.
        QCOMPARE(widget.form().folderTree->model()->rowCount(), 4);
    }

    void unboundPickerIsEmptyAndIgnoresClicks()
    {
        Picker p;
        p.widget.setAgent(nullptr);
        QVERIFY(!p.contacts()->model());
        QVERIFY(!p.folders()->model());
        QVERIFY(!p.widget.contactModel());
        // There is no index to take a rectangle from, so a fixed point near the top left corner is
        // clicked.
        QTest::mouseClick(p.contacts()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        // Typing without a contact model is a broken invariant: reported, and nothing happens.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assertion Failed")));
        // One key gives one change and so one report. ignoreMessage must be set up beforehand, and
        // it fails the test if the expected message does not come.
        QTest::keyClicks(p.widget.form().search, QStringLiteral("a"));
        QCOMPARE(p.selected.count(), 0);
    }

    void rebindingFollowsTheNewAccount()
    {
        Picker p;
        ContactsTest::Book other(true);
        auto dee = QSharedPointer<DomainPeer>::create(QStringLiteral("dee@example.test"), QStringLiteral("Dee"));
        dee->setFolderName(QStringLiteral("Domain"));
        // Dee is stored before the widget is bound to the second account, so the first query there
        // can already find her. Ann is in both books; it is Dee who proves that the rows come from
        // the new account.
        QVERIFY(DomainPeerDbProvider(other.contacts->getDbEngine()).insert(dee));
        p.widget.setAgent(other.agent.get());
        QTRY_COMPARE(rowsOf(p.contacts()), (QStringList { QStringLiteral("Ann Lee"), QStringLiteral("Dee") }));
    }

    void addressRowsAreLowerThanContactRows()
    {
        Picker p;
        p.openFolder(QStringLiteral("Contacts"));
        const QModelIndex bo = p.contact(QStringLiteral("Bo Berg"));
        // Without expanding, the address row would have an empty rectangle and its height could
        // not be compared.
        p.contacts()->expand(bo);
        QCOMPARE(p.contacts()->visualRect(bo).height(), 32);
        QCOMPARE(p.contacts()->visualRect(p.contact(QStringLiteral("bo@work.test"), bo)).height(), 22);
        QCOMPARE(p.widget.sizeHint(), QSize(542, 338));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// after it.
QTEST_MAIN(CompactContactSelectionTest)
#include "tst_compactcontactselection.moc"
