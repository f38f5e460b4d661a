// The contacts page over a small contact book: the tree, the list and the table, the card,
// the editors and the vCard import and export; and the card view's handling of markup.

#include "../../Support/AssertionRecorder.h"
#include "../../Support/LogCapture.h"
#include "../../Support/PopupMenuTestSupport.h"
#include "../../Support/ThemeTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../UtilityClasses/ContactsTestSupport.h"

#include "ComposeSdk.h"

#include <LibUi/ToolbarButton.h>

#include "Contacts/Books/AddressBook.h"
#include "ContactsPageTestSupport.h"
#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/ContactsWidget/AttachCardWidget.h"
#include "Forms/ContactsWidget/CardEditForm.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/ContactsWidget/CardGroupEditorDialog.h"
#include "Forms/ContactsWidget/CardViewForm.h"
#include "Forms/ContactsWidget/ContactFolderActions.h"
#include "Forms/ContactsWidget/ContactFolderItemDelegate.h"
#include "Forms/ContactsWidget/ContactPeerItemDelegate.h"
#include "Forms/ContactsWidget/ContactsWidget.h"
#include "Forms/ContactsWidget/GroupContactForm.h"
#include "Forms/ContactsWidget/GroupEditForm.h"
#include "Forms/ContactsWidget/GroupViewForm.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCardHandlerImpl.h"
#include "Forms/ContactsWidget/PeerSubscribeDialog.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "Transactions/PeerStatus.h"
#include "Types/Contacts/RosterPeer.h"
#include "Utils/LanguageManager.h"
#include <QtWidgets/QAbstractButton>

#include "Contacts/Models/ConcatenateContactsPeerModel.h"
#include "Contacts/Models/ContactsFolderModel.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"
#include "Contacts/Tables/AddressPeerDbProvider.h"
#include "Contacts/Tables/ContactOfflineChangesDbProviders.h"
#include "Database/OfflineChange.h"
#include "Forms/UtilityClasses/ContactActions.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include "Forms/UtilityClasses/SearchWidgets.h"
#include <LibFontAwesome/FontAwesome.h>

#include <LibUi/PopupMenu.h>
#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWindow>
#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

using namespace ContactsPageSupport;

namespace {

/// The pixels of @p image that differ from its top-left corner (the background), white on black.
QImage inkMask(const QImage& image)
{
    // Icon pixmaps, widget grabs and painted rows can come in different pixel formats. Converting
    // them first lets each pixel be read as four plain 8-bit channels, so one threshold serves
    // them all.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_Grayscale8);
    // QImage leaves the memory of a new image uninitialised. The tests compare whole masks with ==
    // and !=, so each pixel that is not ink must be set to 0 here; leftover bytes would make equal
    // shapes differ.
    mask.fill(0);
    // A null image has no pixel at 0, 0 to take as the background. Its mask is null too, and
    // inkCount() gives 0 for it, which is how a menu entry without an icon shows up as missing
    // ink.
    if (source.isNull())
        return mask;
    // The corner pixel stands for the background, so callers must pass an area whose top-left
    // pixel carries no part of the glyph. Otherwise ink and background swap roles in the mask.
    const QRgb background = source.pixel(0, 0);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            // The distance is the sum of the differences in red, green, blue and alpha, from 0 to
            // 1020. A grey that is 33 steps off in each of the three colours gives 99 and counts
            // as ink; 32 steps give 96 and do not. Alpha is included so that a black glyph on a
            // transparent black ground, equal in all colours, is still found by its alpha
            // difference of 255.
            const int distance = qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background))
                + qAbs(qBlue(pixel) - qBlue(background)) + qAbs(qAlpha(pixel) - qAlpha(background));
            if (distance > 96)
                mask.setPixel(x, y, 0xFF);
        }
    }
    return mask;
}

// Counts the pixels of a mask from inkMask() that are not black. A null mask has neither rows nor
// columns and gives 0, so "more than a few pixels" also proves that there was an image.
int inkCount(const QImage& mask)
{
    int count = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x)
            count += qGray(mask.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

/// The colour most of the ink of @p image has.
QRgb inkColour(const QImage& image)
{
    // The mask has the size of the image, so the same x and y address both. The mask only decides
    // which pixels count; the colour itself is read from the image.
    const QImage mask = inkMask(image);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        // Forcing the alpha byte to 0xFF merges pixels that differ only in transparency, and it
        // means that no key in the table can be 0.
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(mask.pixel(x, y)))
                ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    }
    // 0 stands for "no colour yet", which works because each counted key has its alpha byte set.
    // An image without ink therefore returns 0. On a tie the colour met first wins, and the order
    // of a QHash is not defined, so callers should pass glyphs with one clearly dominant colour.
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!best || it.value() > counts.value(best))
            best = it.key();
    }
    return best;
}

/// One contact row of @p record, 320 by 52 pixels, painted by the list's delegate.
QImage paintedRow(const QSharedPointer<Peer>& record)
{
    // The row is painted without a window: a one-row model feeds the delegate, and the list view
    // is there only to lend its style, font and palette. Callers compare the results pixel by
    // pixel, so everything apart from the record is the same in each call.
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("Bo"));
    // The delegate's record travels in role Qt::UserRole + 2, the role the page's own rows are
    // read by as well. The variant must hold exactly QSharedPointer<Peer>, which is why callers
    // with a RosterPeer or AddressPeer convert the pointer first; a pointer to the derived type
    // would not be found under that type.
    item->setData(QVariant::fromValue(record), Qt::UserRole + 2);
    model.appendRow(item);
    QListView view;
    ContactPeerItemDelegate delegate;
    QStyleOptionViewItem option;
    // initFrom() also copies the widget's own rectangle, so the 320 by 52 row must be set after
    // it. In the other order the delegate would paint into the size of the view, which is never
    // shown.
    option.initFrom(&view);
    option.rect = QRect(0, 0, 320, 52);
    option.widget = &view;
    QImage image(320, 52, QImage::Format_ARGB32);
    // A new image holds undefined pixels, and the delegate need not cover all of them. The white
    // ground makes two paintings of the same record equal.
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

/// A work address in three of its seven parts.
ExtendedAddress officeAddress()
{
    // The four parts not set here stay empty. The address editor test relies on the street and the
    // type surviving while it changes the city from Bergen to Oslo.
    ExtendedAddress office;
    office.setType(ExtendedAddress::Work);
    office.setStreet(QStringLiteral("12 Harbour Road"));
    office.setCity(QStringLiteral("Bergen"));
    office.setCountry(QStringLiteral("Norway"));
    return office;
}

// The names the list shows, once the contact model has loaded them.
QStringList shownNames(ContactsWidget& page)
{
    // The reader runs many times while waitFor() polls, so it clears the list on each pass;
    // otherwise names from an earlier, half-loaded pass would pile up.
    QStringList names;
    const auto read = [&page, &names] {
        names.clear();
        // The list has no model while no account is bound, so the pointer is checked before each
        // use and the result is then just an empty list.
        const QAbstractItemModel* model = page.contactList()->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            names << nameOf(model->index(row, 0));
        // Reading counts as done only when the contact model exists, isSelected() has gone back to
        // false and no row still reads "?". Checking the row count alone would accept rows whose
        // records have not arrived.
        return page.contactModel() && !page.contactModel()->isSelected() && !names.contains(QStringLiteral("?"));
    };
    // A timeout adds a marker rather than returning a short list. A later comparison then fails
    // with the marker in its message, and a size check for 3 sees 4 when the three rows are there
    // but not finished.
    if (!MaerluneTest::waitFor(read))
        names << QStringLiteral("<still loading>");
    return names;
}

// Answers each message box the handler shows with its first button and keeps what it said.
struct AnsweredBoxes
{
    // A message box run with exec() blocks its caller in a nested event loop, so nothing after the
    // call could answer it. The timer keeps firing inside that loop and clicks from there. The
    // object must therefore exist before the call that may show a box. The lambda holds this, so
    // the struct must stay where it was built.
    AnsweredBoxes()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Other modal windows are left alone: the cast gives null for an editor or a picker,
            // so this helper can run beside a second timer that handles those.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answered").toBool())
                return;
            // The mark is set before the click. A box that is still visible at the next tick, 10
            // ms later, is then neither recorded nor clicked a second time.
            box->setProperty("answered", true);
            said << box->windowTitle() + QStringLiteral(": ") + box->text();
            // A box without buttons cannot be clicked and would block for good, so it is rejected
            // instead. The first button is the first in the box's own list, which need not be its
            // default button.
            box->buttons().isEmpty() ? box->reject() : box->buttons().first()->click();
        });
        timer.start();
    }
    QTimer timer;
    QStringList said;
};

// A single flat colour is enough here, since the photo test looks at the size and the format of
// what is stored and not at the picture.
QPixmap photo(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::darkCyan);
    return picture;
}

/// The mail module's composer as it registers itself: what it was asked to open.
struct MailComposer : EmailComposeSdk::Factory
{
    // Each request is kept instead of opening a window. A test registers the composer before it
    // clicks and removes it afterwards, because the registration is global and would otherwise
    // reach the tests that follow.
    QList<EmailComposePayload> received;
    void compose(EmailComposePayload payload) override { received << std::move(payload); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the table for the test of the same name. Each test builds its own account book,
// but the application object, its font, its language and the view a page remembers are shared by
// the whole run, so a test that changes one of these has to put it back or set what it needs.
class ContactsPageTest : public QObject
{
    Q_OBJECT

private:
    // A shown page bound to a filled book, as most page tests need it. The helpers select by
    // visible name and go through the same views a person uses, so the page reacts as it would to
    // a click.
    struct Page
    {
        // Chats and calls are left out by default, so their toolbar buttons are absent unless a
        // test asks for those modules.
        explicit Page(AgentModules::Modules modules = AgentModules::Module::Contacts | AgentModules::Module::Mail)
            : book(true, modules)
        {
            // The account is bound before the page is shown. At 1100 pixels both the folder pane
            // and the card fit, which the splitter and mouse tests need; synthetic clicks also
            // need the window to be exposed.
            page.bindAgent(book.agent.get());
            page.resize(1100, 600);
            page.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        }
        // The folder is looked up at once, without waiting, so the tree must already hold it.
        // Setting the current index is what makes the page load that folder's contacts; they
        // arrive later, and callers wait for them.
        void selectFolder(const QString& name)
        {
            const QModelIndex index = folderIndex(page.folderTree(), name);
            QVERIFY2(index.isValid(), qPrintable(name));
            page.folderTree()->setCurrentIndex(index);
        }
        // Rows are loaded after the folder is chosen, so the name is polled for first. The index
        // is looked up again after the wait, because an index found during polling could belong to
        // rows that have since been replaced.
        void selectContact(const QString& name)
        {
            QVERIFY(MaerluneTest::waitFor([this, name] { return rowOf(page, name).isValid(); }));
            page.contactList()->setCurrentIndex(rowOf(page, name));
        }
        // The order of these two members matters. The book is built first because the page binds
        // its agent, and members are destroyed in reverse, so the page is gone before the agent it
        // points to.
        ContactsTest::Book book;
        ContactsWidget page;
    };

private Q_SLOTS:
    void thePageShowsTheAccountsFoldersInTheTreeAndTheirContactsInListAndTable();
    void selectingAContactShowsItsCardAndEnablesEditOnlyForAddressBookContacts();
    void collapsingAndExpandingGivesEveryPaneASize();
    void inlineEditingSavesIntoTheCardAndLeavesTheEditor();
    void theCardShowsEverythingAContactHoldsAsText_data();
    void theCardShowsEverythingAContactHoldsAsText();
    void onlyWebAddressesBecomeLinks_data();
    void onlyWebAddressesBecomeLinks();
    void theCardsTitleIsLargerAlsoUnderAFontSizedInPixels();
    void aCardsNameReadsInItsStoredOrder();
    void aListRowReadsInItsStoredOrder_data();
    void aListRowReadsInItsStoredOrder();
    void aClickOnACardsEmailOpensANewMessageToIt();
    void aCardsTitleFallsBackToTheNamesThenTheAddress_data();
    void aCardsTitleFallsBackToTheNamesThenTheAddress();
    void theCardsButtonsFollowTheKindOfRecord();
    void theCardShowsTheRowsTheRecordHolds_data();
    void theCardShowsTheRowsTheRecordHolds();
    void theCardsRowsFollowALanguageSwitch();
    void fieldsWithTheCompleterTakeTypedText_data();
    void fieldsWithTheCompleterTakeTypedText();
    void aCardWhoseChangeFailedShowsTheServersErrors();
    void addAsContactOpensANewCardOfTheDefaultBook();
    void aGroupsDomainMemberGetsAChatButton();
    void aCardsPhonesComeFirstAndAClickAsksForACall();
    void theEditorChecksTheBirthdayAndTheDialogFollowsIt_data();
    void theEditorChecksTheBirthdayAndTheDialogFollowsIt();
    void theDisplayNameFollowsTheNamesUntilTypedAndAgainOnceCleared();
    void aPhotoIsStoredAtMostAThousandPixelsAsPng_data();
    void aPhotoIsStoredAtMostAThousandPixelsAsPng();
    void exportProposesASafeFileName_data();
    void exportProposesASafeFileName();
    void exportWritesTheSelectedContactAndImportOpensItInTheEditor();
    void importRefusesFilesWithoutExactlyOneCard();
    void groupNamesAreCheckedBeforeTheGroupIsWritten_data();
    void groupNamesAreCheckedBeforeTheGroupIsWritten();
    void savingAGroupKeepsTheMembersWithAnAddress();
    void theGroupViewShowsNameNoteAndMembersAsText();
    void aGroupMembersMailButtonOpensANewMessageToTheMember();
    void aSelectedGroupIsShownAndEditedInPlace();
    void theAttachPickerKeepsPicksAcrossFoldersAndSearches();
    void attachingWritesOneFilePerPickedContactInsideOneFolder();
    void theCompleterOffersTenRowsOfEachSourceAndKeepsOneModel();
    void theSubscriptionDialogFindsTheContactToAdd_data();
    void theSubscriptionDialogFindsTheContactToAdd();
    void theSubscriptionDialogUpdatesOnlyAFriendsGroup();
    void theOwnCardEditedOfflineIsNotTakenForSaved();
    void thePageKeepsItsPanesViewAndFolderAcrossARestart();
    void everyToolbarButtonIsWholeOrInTheMoreMenu_data();
    void everyToolbarButtonIsWholeOrInTheMoreMenu();
    void theCollapseButtonSwapsItsGlyphAndKeepsItsColour();
    void aFriendsRowShowsItsPresenceAndRosterGroup();
    void aRowMarksARecordByItsSynchronisationState();
    void emailToAGroupIsAddressedToItsMembers();
    void postalAddressesAreEditedInRowsOfSevenParts();
    void theContactMenuFollowsTheSelection_data();
    void theContactMenuFollowsTheSelection();
    void screenshots();
};

void ContactsPageTest::thePageShowsTheAccountsFoldersInTheTreeAndTheirContactsInListAndTable()
{
    // The page's look (its buttons' icon colours among it) is set without an assertion.
    TestSupport::AssertionRecorder recorder;
    // The reports are static and may still hold entries from earlier tests. Clearing them makes
    // the comparison below speak only of building and showing this page.
    TestSupport::AssertionRecorder::reports().clear();
    Page fixture;
    ContactsWidget& page = fixture.page;
    QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
    QVERIFY(page.folderTree()->model()->rowCount() > 0);
    // The tree paints its rows as contact folders, 32 pixels high, the icon by the book's kind.
    QVERIFY(qobject_cast<ContactFolderItemDelegate*>(page.folderTree()->itemDelegate()));
    const QModelIndex book = folderIndex(page.folderTree(), QStringLiteral("Contacts"));
    QCOMPARE(page.folderTree()->visualRect(book).height(), 32);
    QCOMPARE(ContactFolderItemDelegate::glyphForFolderType(book.data(ContactsFolderModel::FolderTypeRole)),
        LibFontAwesome::Glyph::AddressBook);
    fixture.selectFolder(QStringLiteral("Contacts"));
    // The size is waited for first, as the folder's contacts load in the background. The names are
    // then sorted because the order of the rows is not what is tested; sorting puts capitals
    // before small letters, hence Bo, Team, cy.
    QTRY_COMPARE(shownNames(page).size(), 3);
    QStringList names = shownNames(page);
    names.sort();
    QCOMPARE(
        names, (QStringList { QStringLiteral("Bo Berg"), QStringLiteral("Team"), QStringLiteral("cy@example.test") }));
    QTRY_COMPARE(page.statusLabel()->text(), QStringLiteral("Displaying 3 peers"));
    // The busy indicator beside the status went with the query.
    auto* loading = page.findChild<QWidget*>(QStringLiteral("widgetLoadingAnimation"));
    QVERIFY(loading);
    QVERIFY(loading->isHidden());
    QVERIFY(page.button(QStringLiteral("btnContactAdd"))->isEnabled());
    // "Undock" is the page's undock button: it asks the main window to detach the page.
    auto* undock = page.findChild<LibUi::ToolbarButton*>(QStringLiteral("btnUndock"));
    QVERIFY(undock);
    QCOMPARE(page.undockButton(), undock);
    // Each entry of the spy is the argument list of one emission, so first().first() is the flag
    // of the first click. The button toggles: the first click asks for undocking with true, the
    // second asks for docking with false.
    QSignalSpy undocked(&page, &UndockWidget::undocked);
    undock->click();
    QCOMPARE(undocked.size(), 1);
    QCOMPARE(undocked.first().first().toBool(), true);
    undock->click();
    QCOMPARE(undocked.last().first().toBool(), false);

    // The table shows the same rows.
    QVERIFY(page.contactList()->isVisible());
    // The two view buttons exclude each other: showing the table hides the list. The rows are
    // counted on the table's own model, which proves that it is fed by the same folder.
    QTest::mouseClick(page.button(QStringLiteral("btnTableView")), Qt::LeftButton);
    QVERIFY(page.contactTable()->isVisible());
    QVERIFY(!page.contactList()->isVisible());
    QCOMPARE(page.contactTable()->model()->rowCount(), 3);
    QTest::mouseClick(page.button(QStringLiteral("btnColumnView")), Qt::LeftButton);
    QVERIFY(page.contactList()->isVisible());

    // A search narrows the rows and says so.
    page.searchWidget()->getLineEdit()->setText(QStringLiteral("Bo"));
    // Setting the text starts a search without a key press. The status is compared only by its
    // beginning, since the total that follows is not the point here.
    QTRY_COMPARE(shownNames(page), QStringList { QStringLiteral("Bo Berg") });
    QTRY_VERIFY(page.statusLabel()->text().startsWith(QStringLiteral("Found 1 out of")));
    // "Everywhere" runs the search again in its new scope; without a text it runs nothing.
    const int searches = page.contactModel()->selectCount();
    Q_EMIT page.searchWidget()->filterButtonClicked(SearchWidgetBase::ButtonId(0));
    QCOMPARE(page.contactModel()->selectCount(), searches + 1);
    // Clearing the field starts a query of its own. All three rows must be back before the counter
    // is read again; otherwise that query could be mistaken for one started by the scope button.
    page.searchWidget()->getLineEdit()->clear();
    QTRY_COMPARE(shownNames(page).size(), 3);
    const int cleared = page.contactModel()->selectCount();
    Q_EMIT page.searchWidget()->filterButtonClicked(SearchWidgetBase::ButtonId(0));
    QCOMPARE(page.contactModel()->selectCount(), cleared);

    // Without an account the views are empty.
    page.bindAgent(nullptr);
    // Unbinding has to take the model away from the list as well as empty it, since a model left
    // behind would still belong to the old account.
    QVERIFY(!page.contactList()->model());
    QVERIFY(page.statusLabel()->text().isEmpty());
}

void ContactsPageTest::selectingAContactShowsItsCardAndEnablesEditOnlyForAddressBookContacts()
{
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    fixture.selectContact(QStringLiteral("Bo Berg"));
    // Both sides are given as QWidget pointers because QCOMPARE needs two operands of one type.
    // The same cast recurs wherever the current pane is compared.
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardView()));
    QVERIFY(page.cardView()->shownFields().contains(QStringLiteral("Work Email: bo@work.test")));
    QVERIFY(page.button(QStringLiteral("btnContactEdit"))->isEnabled());

    // Colleagues in the domain folder cannot be edited, and no contact can be added there. The
    // buttons are checked once with the folder just chosen and again with a contact selected: in
    // the first case a disabled Edit could simply mean that nothing is selected.
    fixture.selectFolder(QStringLiteral("Domain"));
    QTRY_VERIFY(rowOf(page, QStringLiteral("Ann Lee")).isValid());
    QVERIFY(!page.button(QStringLiteral("btnContactEdit"))->isEnabled());
    QVERIFY(!page.button(QStringLiteral("btnContactAdd"))->isEnabled());
    fixture.selectContact(QStringLiteral("Ann Lee"));
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardView()));
    QVERIFY(!page.button(QStringLiteral("btnContactEdit"))->isEnabled());
}

void ContactsPageTest::collapsingAndExpandingGivesEveryPaneASize()
{
    Page fixture;
    ContactsWidget& page = fixture.page;
    LibUi::ToolbarButton* collapse = page.button(QStringLiteral("btnCollapseView"));
    // The sum of both panes is taken before the collapse. Afterwards the card side must have
    // received the whole of it, with one pixel of tolerance, so the freed width is not lost.
    const int total = page.splitter()->sizes().value(0) + page.splitter()->sizes().value(1);
    collapse->click();
    QCOMPARE(page.splitter()->sizes().size(), 2);
    QCOMPARE(page.splitter()->sizes().value(0), 0);
    QVERIFY(page.splitter()->sizes().value(1) >= total - 1);
    // The pane comes back at 220 pixels and does not stay at 0. The sizes are read right after the
    // click, so the change must be done by the time the click returns.
    collapse->click();
    QCOMPARE(page.splitter()->sizes().value(0), 220);
    QVERIFY(page.splitter()->sizes().value(1) > 0);
}

void ContactsPageTest::inlineEditingSavesIntoTheCardAndLeavesTheEditor()
{
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    fixture.selectContact(QStringLiteral("Bo Berg"));
    // This holds the selected record itself and not a copy. Reading the job title from it later
    // shows whether saving wrote into the very object the list works with. The cast gives null if
    // the row is not an address-book contact.
    const auto bo = page.selectedPeerItem().dynamicCast<AddressPeer>();
    QVERIFY(bo);
    QTest::mouseClick(page.button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardEdit()));
    QLineEdit* job = page.cardEdit()->field(QStringLiteral("lineEditJobTitle"));
    job->setText(QStringLiteral("Captain"));
    // The count is taken just before the save, since the journal may already hold changes. Only
    // the difference of one matters. The record itself must change at once, while the journal
    // entry may come a moment later and is waited for.
    const int saves = fixture.book.journalledChanges();
    QTest::mouseClick(page.button(QStringLiteral("btnEditSave")), Qt::LeftButton);
    QCOMPARE(bo->getJobTitle(), QStringLiteral("Captain"));
    // The save of the edited record waits in the book's journal for the server.
    QTRY_COMPARE(fixture.book.journalledChanges(), saves + 1);
    // Its row marks it as waiting for the server.
    QTRY_COMPARE(
        ContactPeerItemDelegate::stateGlyph(
            rowOf(page, QStringLiteral("Bo Berg")).data(Qt::UserRole + 2).value<QSharedPointer<Peer>>().data()),
        std::optional<LibFontAwesome::Glyph>(LibFontAwesome::Glyph(0xF2F1)));
    // Leaving the editor and refreshing the card belong to the save: the card must already show
    // the new title, although the server has not yet seen it.
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardView()));
    QVERIFY(page.cardView()->shownFields().contains(QStringLiteral("Job Title: Captain")));

    // Escape leaves the editor without saving.
    QTest::mouseClick(page.button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
    page.cardEdit()->field(QStringLiteral("lineEditJobTitle"))->setText(QStringLiteral("Cook"));
    // The key is sent to the page and not to the field, so the page itself has to handle Escape.
    // The "Cook" typed before must be gone and the record must still say "Captain".
    QTest::keyClick(&page, Qt::Key_Escape);
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardView()));
    QCOMPARE(bo->getJobTitle(), QStringLiteral("Captain"));
}

void ContactsPageTest::theCardShowsEverythingAContactHoldsAsText_data()
{
    // The third row is already escaped text. A label that treated it as markup would show
    // "<script> &" instead, so it catches decoding where the first two rows catch tags being
    // obeyed.
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << QStringLiteral("<b>bold</b><img src=x onerror=alert(1)>");
    QTest::newRow("a link") << QStringLiteral("<a href=\"file:///etc/passwd\">click</a>");
    QTest::newRow("entities") << QStringLiteral("&lt;script&gt; &amp;");
}

void ContactsPageTest::theCardShowsEverythingAContactHoldsAsText()
{
    QFETCH(QString, text);
    // One hostile text goes into the display name, the note, the organization and the street, so a
    // single pass covers the title as well as the rows.
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("x@example.test"), text);
    card->setNote(text);
    card->setOrganization(text);
    ExtendedAddress address;
    address.setStreet(text);
    card->addAddress(address);
    CardViewForm view;
    // The second argument tells the card where the record comes from. These tests pass 2 for
    // address-book contacts, 1 for domain users and 0 for a friend from the roster.
    view.setPeer(card, 2);
    // Any label that contains the text must be fixed to plain text; Qt's automatic mode would
    // guess from the content. The loop would also pass if no label showed the text at all, so the
    // checks after it prove that the note, the organization and the title are really there.
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->text().contains(text))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QVERIFY(view.shownFields().contains(QStringLiteral("Notes: ") + text));
    QVERIFY(view.shownFields().contains(QStringLiteral("Organization: ") + text));
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("title"))->text(), text);
}

// A name from outside: "Photo" U+202E "fdp.exe" U+202C read "Photo exe.pdf" in the card.
void ContactsPageTest::aCardsNameReadsInItsStoredOrder()
{
    auto card = QSharedPointer<ExtendedPeer>::create(
        QStringLiteral("\u202Etset.elpmaxe@otohp"), QStringLiteral("Photo \u202Efdp.exe\u202C"));
    CardViewForm view;
    view.setPeer(card, 2);
    // The controls are removed while the remaining characters keep their stored order. The name
    // must therefore end in "fdp.exe", which shows the real ending, and not in "pdf".
    QCOMPARE(view.findChild<QLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Photo fdp.exe"));
    // The texts are collected first so that a failure can list everything the card did show. Empty
    // labels are left out, as they would only clutter that message.
    QStringList shown;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            shown << label->text();
    }
    QVERIFY2(shown.contains(QStringLiteral("tset.elpmaxe@otohp")), qPrintable(shown.join(QLatin1Char('|'))));
}

// The list's row of such a contact draws its name and its address as it draws them without the
// controls (the avatar beside them aside).
void ContactsPageTest::aListRowReadsInItsStoredOrder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plainAddress");
    QTest::addColumn<QString>("plainName");
    // The last two columns are the same strings with the controls taken out by hand. Each row
    // changes only one of the two texts, so a failure names the line of the list that still obeys
    // the control.
    QTest::newRow("name") << "photo@example.test" << QStringLiteral("Photo \u202Efdp.exe\u202C") << "photo@example.test"
                          << "Photo fdp.exe";
    QTest::newRow("address") << QStringLiteral("\u202Etset.elpmaxe@otohp") << "Photo"
                             << "tset.elpmaxe@otohp"
                             << "Photo";
}

void ContactsPageTest::aListRowReadsInItsStoredOrder()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, plainAddress);
    QFETCH(QString, plainName);
    // The texts stand right of the avatar (12 + 36 + 12 pixels).
    const QRect texts(60, 0, 260, 52);
    // Both rows are painted by the same helper with the same font and size, so any differing pixel
    // right of x = 60 must come from the text. Comparing pictures tests what a reader sees, which
    // the string given to the painter would not show.
    const QImage hostile = paintedRow(QSharedPointer<ExtendedPeer>::create(address, name)).copy(texts);
    const QImage plain = paintedRow(QSharedPointer<ExtendedPeer>::create(plainAddress, plainName)).copy(texts);
    QCOMPARE(hostile, plain);
}

void ContactsPageTest::theCardsTitleIsLargerAlsoUnderAFontSizedInPixels()
{
    // As start-up sets it: the application font is sized in pixels, its point size reads -1.
    const QFont before = QApplication::font();
    // The application font is shared by all tests. The guard restores it also when a comparison
    // fails, because QCOMPARE then returns from the function before its last line.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    QFont application(before);
    application.setPixelSize(12);
    QApplication::setFont(application);
    // The capture has to start before the card is built, as the title font is set up there.
    // Scaling a point size of -1 would make QFont print a warning, and the last check looks for
    // exactly such lines.
    TestLog::LogCapture log;
    CardViewForm view;
    const QFont title = view.findChild<QLabel*>(QStringLiteral("title"))->font();
    // With a 12-pixel application font the title must be 18 pixels. pixelSize() returns -1 for a
    // font sized in points, so the check also proves that the title keeps to pixels.
    QCOMPARE(title.pixelSize(), 18);
    QVERIFY(title.bold());
    QCOMPARE(log.warnings().filter(QStringLiteral("QFont")), QStringList());
}

void ContactsPageTest::aClickOnACardsEmailOpensANewMessageToIt()
{
    // The composer must be registered before the click, since the card only asks the registered
    // one to open a message. It is handed over as a shared pointer, so the test can still read
    // what it received after removing it.
    const auto composer = QSharedPointer<MailComposer>::create();
    EmailComposeSdk::Register(composer);
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo Example"));
    card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
    CardViewForm view;
    view.setPeer(card, 2);
    view.resize(600, 400);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    auto* address = view.findChild<QLabel*>(QStringLiteral("emailValue"));
    QVERIFY(address);
    QCOMPARE(address->text(), QStringLiteral("bo@work.test"));
    QCOMPARE(address->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(view.shownFields().contains(QStringLiteral("Work Email: bo@work.test")));
    // The click lands 4 pixels from the left edge because the label can be wider than its text; a
    // click in the middle, the default, might hit empty space beside the address.
    QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(4, address->height() / 2));
    // The composer is removed before the results are compared. A failed comparison returns from
    // the test at once and would otherwise leave it registered for the tests that follow.
    EmailComposeSdk::Remove(composer);
    QCOMPARE(composer->received.size(), 1);
    QCOMPARE(composer->received.first().addresses.size(), 1);
    QCOMPARE(composer->received.first().addresses.first().getPeer(), QStringLiteral("bo@work.test"));
    QCOMPARE(composer->received.first().addresses.first().getRealName(), QStringLiteral("Bo Example"));
}

void ContactsPageTest::aCardsTitleFallsBackToTheNamesThenTheAddress_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("markup");
    QTest::newRow("display name") << "Ann Lee"
                                  << "Ann"
                                  << "Lee"
                                  << "ann@example.test"
                                  << "Ann Lee" << false;
    // An empty display name is replaced by first name, blank, last name. The blank is added even
    // if the first name is missing, so a card with only "Lee" is titled " Lee" with a leading
    // blank.
    QTest::newRow("first and last name") << ""
                                         << "Ann"
                                         << "Lee"
                                         << "ann@example.test"
                                         << "Ann Lee" << false;
    QTest::newRow("only a last name") << ""
                                      << ""
                                      << "Lee"
                                      << "ann@example.test"
                                      << " Lee" << false;
    QTest::newRow("only the address") << ""
                                      << ""
                                      << ""
                                      << "ann@example.test"
                                      << "ann@example.test" << false;
    // Only the last resort, the hint that no name is set, is the form's own text and may use
    // markup. The row after it shows that a first name with tags still counts as data and stays
    // plain.
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "<i>User display name is not set.</i>" << true;
    QTest::newRow("names are text") << ""
                                    << "<b>Ann</b>"
                                    << "Lee"
                                    << ""
                                    << "<b>Ann</b> Lee" << false;
}

void ContactsPageTest::aCardsTitleFallsBackToTheNamesThenTheAddress()
{
    QFETCH(QString, displayName);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(QString, address);
    QFETCH(QString, title);
    QFETCH(bool, markup);
    auto card = QSharedPointer<AddressPeer>::create(address, displayName);
    card->setDisplayName(displayName);
    card->setFirstName(firstName);
    card->setLastName(lastName);
    CardViewForm view;
    view.setPeer(card, 2);
    auto* label = view.findChild<QLabel*>(QStringLiteral("title"));
    QCOMPARE(label->text(), title);
    // The format is checked together with the text: a plain label and a rich one can hold the same
    // string and yet show it differently.
    QCOMPARE(label->textFormat(), markup ? Qt::RichText : Qt::PlainText);
}

// The rows of the card: a domain user without e-mails is reached at his own address (a "Work"
// e-mail), an address-book contact without e-mails has no e-mail row; the postal label the
// editor saves is the "Home Address".
void ContactsPageTest::theCardShowsTheRowsTheRecordHolds_data()
{
    QTest::addColumn<QSharedPointer<ExtendedPeer>>("peer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("rows");
    const auto postal = [] {
        auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
        card->setPostalLabel(QStringLiteral("1 Harbour Road, Portsmouth"));
        return card;
    };
    const auto domainWithEmail = [] {
        auto card = QSharedPointer<DomainPeer>::create(QStringLiteral("eve@example.test"), QStringLiteral("Eve"));
        card->addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("eve@home.test")));
        return card;
    };
    // The data table checks the type of each cell against its column, and a pointer to DomainPeer
    // is a different type from a pointer to ExtendedPeer. Each record is therefore converted to
    // the column's type before it is streamed in.
    QTest::newRow("a domain user without e-mails")
        << QSharedPointer<ExtendedPeer>(
               QSharedPointer<DomainPeer>::create(QStringLiteral("eve@example.test"), QStringLiteral("Eve")))
        << 1 << QStringList { QStringLiteral("Work Email: eve@example.test") };
    QTest::newRow("a domain user with e-mails") << QSharedPointer<ExtendedPeer>(domainWithEmail()) << 1
                                                << QStringList { QStringLiteral("Home Email: eve@home.test") };
    QTest::newRow("a contact without e-mails") << QSharedPointer<ExtendedPeer>(
        QSharedPointer<AddressPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo")))
                                               << 2 << QStringList {};
    QTest::newRow("a postal label") << QSharedPointer<ExtendedPeer>(postal()) << 2
                                    << QStringList { QStringLiteral("Home Address: 1 Harbour Road, Portsmouth") };
    // The postal addresses are named by their kind alone, then come the home address (the
    // postal label), the profession and the notes, in that order.
    const auto full = [] {
        // The parts are set in another order than they are shown: the profession comes first here
        // but fourth on the card. The parts of an address that are filled are joined by a comma,
        // so the first gives "2 Quay Street, Cowes" and the second, with a street only, just "9
        // Dock Lane".
        auto card = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo"));
        card->setProfession(QStringLiteral("Pilot"));
        ExtendedAddress home;
        home.setType(ExtendedAddress::Home);
        home.setStreet(QStringLiteral("2 Quay Street"));
        home.setCity(QStringLiteral("Cowes"));
        card->addAddress(home);
        ExtendedAddress work;
        work.setType(ExtendedAddress::Work);
        work.setStreet(QStringLiteral("9 Dock Lane"));
        card->addAddress(work);
        card->setPostalLabel(QStringLiteral("1 Harbour Road, Portsmouth"));
        card->setNote(QStringLiteral("Sails on Sundays"));
        return card;
    };
    QTest::newRow("addresses and further information")
        << QSharedPointer<ExtendedPeer>(full()) << 2
        << QStringList { QStringLiteral("Home: 2 Quay Street, Cowes"), QStringLiteral("Work: 9 Dock Lane"),
               QStringLiteral("Home Address: 1 Harbour Road, Portsmouth"), QStringLiteral("Profession: Pilot"),
               QStringLiteral("Notes: Sails on Sundays") };
}

void ContactsPageTest::theCardShowsTheRowsTheRecordHolds()
{
    QFETCH(QSharedPointer<ExtendedPeer>, peer);
    QFETCH(int, type);
    QFETCH(QStringList, rows);
    CardViewForm view;
    view.setPeer(peer, type);
    // The whole list is compared, so an extra row, a missing one or a changed order fails as well
    // as a wrong text.
    QCOMPARE(view.shownFields(), rows);
}

// A card shown before a switch of the language names its rows as a card made in the new
// language does (the rows are made from the record, not by the form).
void ContactsPageTest::theCardsRowsFollowALanguageSwitch()
{
    // A domain user without e-mails has exactly one row, whose caption is translated while the
    // address is not. That is enough to see whether the rows were made again.
    const auto eve = QSharedPointer<DomainPeer>::create(QStringLiteral("eve@example.test"), QStringLiteral("Eve"));
    CardViewForm shown;
    shown.setPeer(eve, 1);
    const QStringList english = shown.shownFields();
    LanguageManager& languages = LanguageManager::instance();
    const QString englishName = QLocale::languageToString(QLocale::English);
    // English comes last for two reasons: the final check compares with the rows noted at the
    // start, and the language is shared by the whole program, so later tests that expect English
    // captions depend on it.
    for (const QString& language : { QStringLiteral("German"), QStringLiteral("Russian"), englishName }) {
        languages.setCurrentLanguage(language);
        CardViewForm fresh;
        fresh.setPeer(eve, 1);
        // If German or Russian gave the same rows as English, no translation would be in effect
        // and the comparison after it would prove nothing. The check is left out for English,
        // where equal rows are expected.
        if (language != englishName)
            QVERIFY(fresh.shownFields() != english);
        // The older card may be told of the switch only when the event loop runs, so its rows are
        // polled. The fresh card is made after the switch and serves as the expected value.
        QTRY_COMPARE(shown.shownFields(), fresh.shownFields());
    }
    QCOMPARE(shown.shownFields(), english);
}

// Fields that complete from the contacts (a group member's, Share to User's) take the
// keyboard and the text typed, clicked or reached with Tab, as a plain field beside them does:
// also when the completer has its account before the field takes it (the group member's
// fields and the share dialog's field are made so), which left such a field without focus.
void ContactsPageTest::fieldsWithTheCompleterTakeTypedText_data()
{
    QTest::addColumn<bool>("accountFirst");
    QTest::newRow("the account before the field takes the completer") << true;
    QTest::newRow("the account after the field took the completer") << false;
}

void ContactsPageTest::fieldsWithTheCompleterTakeTypedText()
{
    QFETCH(bool, accountFirst);
    // The book is declared before the dialog so that it is destroyed after it: the completers
    // below work on the book's agent until the dialog deletes its fields.
    ContactsTest::Book book;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLineEdit(&dialog);
    layout->addWidget(title);
    auto* user = new QLineEdit(&dialog);
    layout->addWidget(user);
    auto* email = new QLineEdit(&dialog);
    layout->addWidget(email);
    for (QLineEdit* edit : { user, email }) {
        auto* completer = new ContactsModelCompleter(edit, edit);
        // The two orders are tested separately. Exactly one of the two setAgent() calls runs for
        // each field, either before or after the field takes the completer.
        if (accountFirst)
            completer->setAgent(book.agent.get());
        edit->setCompleter(completer);
        if (!accountFirst)
            completer->setAgent(book.agent.get());
    }
    dialog.resize(400, 200);
    dialog.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
    // Without a window manager nothing activates the window but the program.
    dialog.activateWindow();
    QTRY_VERIFY(dialog.isActiveWindow());
    // The focus is asked for again before each key, because the completer's list can open in the
    // middle of a word and change where keys go. Characters are sent as Latin-1, so this helper
    // suits only such text.
    const auto typeInto = [](const QString& text) {
        // Keys go where the keyboard is, as a person's do.
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, c.toLatin1());
        }
    };
    // The plain field goes first as a control. If typing fails here, the cause is the window or
    // its focus and not the completer.
    QTest::mouseClick(title, Qt::LeftButton);
    QTRY_VERIFY(title->hasFocus());
    typeInto(QStringLiteral("Team"));
    QCOMPARE(title->text(), QStringLiteral("Team"));

    QTest::mouseClick(user, Qt::LeftButton);
    QTRY_VERIFY(user->hasFocus());
    typeInto(QStringLiteral("bo"));
    QTRY_COMPARE(user->text(), QStringLiteral("bo"));
    // Whether "bo" opens the list depends on how fast the matches arrive, so both cases are
    // accepted. An open list is closed first, since it would take the Tab key that is sent next.
    if (auto* popup = user->completer()->popup(); popup->isVisible())
        QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(user->hasFocus());

    // Tab follows the order in which the fields were made, from the user field to the e-mail
    // field. This reaches the second completer field by keyboard, where the first was reached by
    // mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(email->hasFocus());
    typeInto(QStringLiteral("bob@example.test"));
    QTRY_COMPARE(email->text(), QStringLiteral("bob@example.test"));
}

// Each kind of record offers its own buttons: a domain user is offered as a friend (unless the
// roster holds him) and as a contact, a directory entry as a contact only.
void ContactsPageTest::theCardsButtonsFollowTheKindOfRecord()
{
    // This friend has the same address as the domain user Ann in the book. That is what turns the
    // offer on her domain card from "Add as Friend" into "Remove Friend".
    auto friendAnn = QSharedPointer<RosterPeer>::create(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    ContactsTest::Book book(true, AgentModules::Module::Contacts | AgentModules::Module::Mail, { friendAnn });
    CardViewForm view;
    view.setContactsManager(book.contacts);
    view.resize(700, 400);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    // The visible buttons are listed in a fixed order, friend before contact and add before
    // remove. A child of a hidden window counts as invisible, so the card has to be shown before
    // this is called.
    const auto shown = [&view] {
        QStringList texts;
        for (const char* name : { "btnFriendAdd", "btnFriendRemove", "btnContactAdd", "btnContactRemove" }) {
            auto* button = view.findChild<QPushButton*>(QLatin1String(name));
            if (button->isVisible())
                texts << button->text();
        }
        return texts;
    };
    // The roster arrives after the book is built. Without this wait Ann could still count as a
    // stranger when her card is set.
    QTRY_VERIFY(book.contacts->getRosterManager()->hasPeer(QStringLiteral("ann@example.test")));
    view.setPeer(book.ann, 1);
    QCOMPARE(shown(), (QStringList { QStringLiteral("Remove Friend"), QStringLiteral("Add as Contact") }));
    auto stranger = QSharedPointer<DomainPeer>::create(QStringLiteral("eve@example.test"), QStringLiteral("Eve"));
    view.setPeer(stranger, 1);
    QCOMPARE(shown(), (QStringList { QStringLiteral("Add as Friend"), QStringLiteral("Add as Contact") }));
    view.setPeer(book.bo, 2);
    QCOMPARE(shown(), (QStringList { QStringLiteral("Add as Friend"), QStringLiteral("Remove Contact") }));
    view.setPeer(friendAnn, 0);
    QCOMPARE(shown(), (QStringList { QStringLiteral("Remove Friend") }));
    view.setPeer(QSharedPointer<DirectoryPeer>::create(QStringLiteral("dan@example.test"), QStringLiteral("Dan")));
    QCOMPARE(shown(), (QStringList { QStringLiteral("Add as Contact"), QStringLiteral("Remove Contact") }));
}

// A contact whose queued change the server refused shows the server's errors on its card;
// the next contact shown without one has no strip.
void ContactsPageTest::aCardWhoseChangeFailedShowsTheServersErrors()
{
    ContactsTest::Book book;
    // The number ties the two records together: the journal entry and the contact carry the same
    // iid, and the card finds the errors of its contact by it.
    const int iid = 424242;
    AddressPeerDbProviderOffline journal(book.contacts->getDbEngine());
    auto refused = QSharedPointer<OfflineChange>::create();
    refused->setIid(iid);
    refused->setCommand(QStringLiteral("save-for-the-card-test"));
    // The change is stored first without an error and then updated with one, as happens when a
    // queued change is sent and refused afterwards. The card reads the errors from this journal,
    // so both steps must reach the database.
    QVERIFY(journal.insert(QVector<QSharedPointer<OfflineChange>> { refused }));
    refused->setErrorInfo(TransactionErrorInfo(
        400, QStringLiteral("The card to replace does not exist"), QStringLiteral("contactsReplace")));
    QVERIFY(journal.update(refused));
    // The failed contact is a copy, so the book's own Bo keeps his state. He is shown at the end
    // as the contact without errors, and the strip has to disappear for him.
    auto failed = QSharedPointer<AddressPeer>::create(*book.bo);
    failed->setIID(iid);
    failed->setObjectState(Kestrune::Environment::osError);
    CardViewForm view;
    view.setContactsManager(book.contacts);
    view.resize(700, 400);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    view.setPeer(failed, 2);
    auto* errors = view.findChild<ErrorMessageWidget*>(QStringLiteral("errorWidget"));
    QVERIFY(errors && errors->isVisible());
    QVERIFY2(errors->errorText().contains(QLatin1String("The card to replace does not exist")),
        qPrintable(errors->errorText()));
    // The picture is an extra for runs that ask for it; without the environment variable nothing
    // is written and the test checks the same things.
    const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(view.grab().save(folder + QStringLiteral("/contact-card-failed.png")));
    view.setPeer(book.bo, 2);
    QVERIFY(!errors->isVisible());
}

// "Add as Contact" on a domain user's card opens the card editor on a new card of the default
// address book made from the directory's record; saving it journals the new card.
void ContactsPageTest::addAsContactOpensANewCardOfTheDefaultBook()
{
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Domain"));
    fixture.selectContact(QStringLiteral("Ann Lee"));
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.cardView()));
    auto* add = page.cardView()->findChild<QPushButton*>(QStringLiteral("btnContactAdd"));
    QVERIFY(add && add->isVisible());
    QCOMPARE(add->text(), QStringLiteral("Add as Contact"));
    // Both values are filled while the dialog is open and read after it has closed. The shared
    // pointer keeps the new card alive beyond its editor, and it stays null if no editor appeared,
    // which the check after the click reports.
    QSharedPointer<AddressPeer> edited;
    QString shownName;
    const int journalled = fixture.book.journalledChanges();
    // This is queued before the click because the click does not return while the modal editor is
    // open. The lambda runs inside the editor's event loop, waits until it is the active window,
    // notes the card and accepts. Capturing by reference works since the locals are still on the
    // stack then.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<CardEditorDialog*>(QApplication::activeModalWidget()));
        auto* editor = qobject_cast<CardEditorDialog*>(QApplication::activeModalWidget());
        edited = editor->cardForm()->peer().dynamicCast<AddressPeer>();
        shownName = editor->cardForm()->field(QStringLiteral("lineEditDisplayName"))->text();
        editor->accept();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(edited);
    QCOMPARE(edited->folderName(), QStringLiteral("Contacts"));
    QCOMPARE(edited->getPeer(), QStringLiteral("ann@example.test"));
    QCOMPARE(shownName, QStringLiteral("Ann Lee"));
    // Accepting the editor must write exactly one entry to the journal; opening it alone must not
    // add another.
    QCOMPARE(fixture.book.journalledChanges(), journalled + 1);
}

// A member who is a user of the server's domain gets a chat button (with chats on), which
// starts a chat with him; a member from elsewhere gets the mail button only.
void ContactsPageTest::aGroupsDomainMemberGetsAChatButton()
{
    ContactsTest::Book book(
        true, AgentModules::Module::Contacts | AgentModules::Module::Mail | AgentModules::Module::ChatsV2);
    QStringList started;
    // The chat starter is a replaceable function in a shared object. The test puts in a recorder,
    // and the guard takes it out again, as the recorder refers to a local list that ends with this
    // function.
    ContactActions::instance().startChat
        = [&started](Kestrune::Environment::XIMSSAgent*, const QString& peer) { started << peer; };
    const auto restore = qScopeGuard([] { ContactActions::instance().startChat = nullptr; });
    GroupViewForm view;
    // The agent is set before the group: it tells the view which members belong to the domain and
    // whether chats are on, and the buttons are made per member.
    view.setAgent(book.agent.get());
    view.resize(700, 400);
    view.setGroup(book.team);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    const auto chats = view.findChildren<QAbstractButton*>(QStringLiteral("memberChat"));
    // The team has two members, Ann from the domain and cy. Both have an address, so there are two
    // mail buttons, but only Ann gets a chat button.
    QCOMPARE(chats.size(), 1);
    QCOMPARE(view.findChildren<QAbstractButton*>(QStringLiteral("memberMail")).size(), 2);
    QTest::mouseClick(chats.first(), Qt::LeftButton);
    QCOMPARE(started, QStringList { QStringLiteral("ann@example.test") });
    const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(view.grab().save(folder + QStringLiteral("/group-view-chat.png")));
    // Without chats the member has the mail button only.
    ContactsTest::Book noChats;
    GroupViewForm plain;
    plain.setAgent(noChats.agent.get());
    plain.setGroup(noChats.team);
    // This view is not shown at all. findChildren() also finds hidden buttons, so an empty result
    // means that none was made and not merely that none is visible.
    QVERIFY(plain.findChildren<QAbstractButton*>(QStringLiteral("memberChat")).isEmpty());
}

// The phone numbers stand before the e-mail addresses, each as a link; a click hands the
// number to the calls module (through the page), and a phone without a number keeps its row.
void ContactsPageTest::aCardsPhonesComeFirstAndAClickAsksForACall()
{
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("bo@example.test"), QStringLiteral("Bo Example"));
    card->addEmail(ExtendedEMail(ExtendedEMail::Work, QStringLiteral("bo@work.test")));
    // The number is stored with a blank at each end. Both the row and the signal must give it
    // trimmed, as "+47 555 0100".
    card->addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral(" +47 555 0100 ")));
    card->addPhone(ExtendedPhone(ExtendedPhone::Work, QString()));
    // No account is bound; the card is given its record directly. That leaves only the path from
    // the label through the card to the page's callNumber signal.
    ContactsWidget page;
    QSignalSpy calls(&page, &ContactsWidget::callNumber);
    CardViewForm* view = page.cardView();
    view->setPeer(card, 2);
    // Only the first three rows are compared. The e-mail was added to the record before the phones
    // but is listed after them, and the phone without a number still has its caption followed by
    // nothing.
    QCOMPARE(view->shownFields().mid(0, 3),
        (QStringList { QStringLiteral("Cell Phone: +47 555 0100"), QStringLiteral("Work Phone: "),
            QStringLiteral("Work Email: bo@work.test") }));
    page.resize(900, 600);
    page.show();
    // Nothing was selected in the list, so the page has not switched to the card by itself. It
    // must be the current pane for its labels to be visible and take clicks.
    page.viewport()->setCurrentWidget(view);
    QVERIFY(MaerluneTest::waitForWindowExposed(&page));
    const auto phones = view->findChildren<QLabel*>(QStringLiteral("phoneValue"));
    QCOMPARE(phones.size(), 2);
    QCOMPARE(phones.first()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(phones.first(), Qt::LeftButton, {}, QPoint(4, phones.first()->height() / 2));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().first().toString(), QStringLiteral("+47 555 0100"));
    // The empty number calls nobody.
    QTest::mouseClick(phones.last(), Qt::LeftButton, {}, QPoint(2, phones.last()->height() / 2));
    // The count must still be 1: the click on the empty number was delivered but led to no second
    // signal.
    QCOMPARE(calls.size(), 1);
}

void ContactsPageTest::onlyWebAddressesBecomeLinks_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("markup");
    // The address appears twice in a link and is escaped in both places, so each & becomes &amp;.
    // In the quote row the two differ: inside the href the quote is percent-encoded as %22 and
    // cannot end the attribute, while in the visible text it is written as &quot;.
    QTest::newRow("https") << QStringLiteral("https://ann.test/a?b=1&c=2")
                           << QStringLiteral(
                                  "<a href=\"https://ann.test/a?b=1&amp;c=2\">https://ann.test/a?b=1&amp;c=2</a>");
    QTest::newRow("bare host") << QStringLiteral("ann.test")
                               << QStringLiteral("<a href=\"http://ann.test\">ann.test</a>");
    QTest::newRow("quote in the address")
        << QStringLiteral("http://ann.test/\"onmouseover=\"x")
        << QStringLiteral(
               "<a href=\"http://ann.test/%22onmouseover=%22x\">http://ann.test/&quot;onmouseover=&quot;x</a>");
    // Any scheme other than a web one gives no link. The text is still shown, and it still has to
    // be escaped, as the label that receives the result reads it as markup.
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("javascript with markup")
        << QStringLiteral("javascript:alert('<b>')") << QStringLiteral("javascript:alert('&lt;b&gt;')");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("own scheme") << QStringLiteral("data:text/html,<script>")
                                << QStringLiteral("data:text/html,&lt;script&gt;");
}

void ContactsPageTest::onlyWebAddressesBecomeLinks()
{
    QFETCH(QString, site);
    QFETCH(QString, markup);
    QCOMPARE(CardViewForm::webSiteMarkup(site), markup);
}

void ContactsPageTest::theEditorChecksTheBirthdayAndTheDialogFollowsIt_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stored");
    // Typed digit by digit, the slashes come by themselves; slashes typed as well are not doubled.
    QTest::newRow("a date") << "17051980" << QStringLiteral("17/05/1980") << true << QStringLiteral("19800517");
    QTest::newRow("slashes typed too") << "14/02/2019" << QStringLiteral("14/02/2019") << true
                                       << QStringLiteral("20190214");
    // These two have the right shape but are refused: February has no 31st, and a year needs four
    // digits. The text stays as typed so that it can be corrected. An empty field is accepted,
    // since a birthday is optional.
    QTest::newRow("no such day") << "31022000" << QStringLiteral("31/02/2000") << false << QString();
    QTest::newRow("two-digit year") << "170580" << QStringLiteral("17/05/80") << false << QString();
    QTest::newRow("empty") << "" << QString() << true << QString();
}

void ContactsPageTest::theEditorChecksTheBirthdayAndTheDialogFollowsIt()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, stored);
    CardEditorDialog dialog;
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("x@example.test"), QStringLiteral("X"));
    dialog.setExtendedPeer(card);
    QLineEdit* birthday = dialog.cardForm()->field(QStringLiteral("lineEditBirthday"));
    // The keys are sent one by one because the slashes are put in while typing. "17051980" must
    // read 17/05/1980 in the field and is stored as 19800517, year first.
    QTest::keyClicks(birthday, keys);
    QCOMPARE(birthday->text(), typed);
    QCOMPARE(dialog.cardForm()->validity() == CardEditForm::Valid, valid);
    QCOMPARE(dialog.saveButton()->isEnabled(), valid);
    // Only a valid date can be saved, so the stored value is compared just for those rows. The
    // card given to the dialog is the object that is written to.
    if (valid) {
        QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(card->getBirthday(), stored);
    }
    // Clearing the field must enable Save again, also after a wrong date: the button follows the
    // current text and not the last error.
    birthday->clear();
    QVERIFY(dialog.saveButton()->isEnabled());
}

void ContactsPageTest::theDisplayNameFollowsTheNamesUntilTypedAndAgainOnceCleared()
{
    CardEditForm form;
    form.setExtendedPeer(QSharedPointer<ExtendedPeer>::create());
    QLineEdit* display = form.field(QStringLiteral("lineEditDisplayName"));
    QLineEdit* first = form.field(QStringLiteral("lineEditFirstName"));
    QLineEdit* last = form.field(QStringLiteral("lineEditLastName"));
    // The display name starts out empty, which is the state in which it follows the first and last
    // name. Each change of either then rebuilds it.
    display->clear();
    first->setText(QStringLiteral("Ann"));
    last->setText(QStringLiteral("Lee"));
    QCOMPARE(display->text(), QStringLiteral("Ann Lee"));
    // A name of one's own stops the following: the first name becomes "Anna", but "Annie" stays. A
    // text set by the program counts as typed here.
    display->setText(QStringLiteral("Annie"));
    first->setText(QStringLiteral("Anna"));
    QCOMPARE(display->text(), QStringLiteral("Annie"));
    // Cleared by hand (twice in a row too) the generated name comes back, it never locks.
    display->clear();
    QCOMPARE(display->text(), QStringLiteral("Anna Lee"));
    // The field holds the generated name at this point, so both calls empty it and have it filled
    // again. If emptying counted as typing a name, the field would stop following and "Ada Lee"
    // would not appear.
    display->setText(QString());
    display->clear();
    first->setText(QStringLiteral("Ada"));
    QCOMPARE(display->text(), QStringLiteral("Ada Lee"));

    // A new card without e-mail gets a generated address in the account's domain.
    form.save();
    QVERIFY(!form.peer()->getPeer().isEmpty());
}

void ContactsPageTest::aPhotoIsStoredAtMostAThousandPixelsAsPng_data()
{
    QTest::addColumn<QSize>("chosen");
    QTest::addColumn<QSize>("stored");
    // The photo is fitted into 1000 by 1000 with its proportions kept: 4000 by 2000 is divided by
    // 4, 1200 by 3000 by 3. A photo that already fits, such as 640 by 480, is not enlarged.
    QTest::newRow("wide") << QSize(4000, 2000) << QSize(1000, 500);
    QTest::newRow("tall") << QSize(1200, 3000) << QSize(400, 1000);
    QTest::newRow("both large, square") << QSize(1500, 1500) << QSize(1000, 1000);
    QTest::newRow("small") << QSize(640, 480) << QSize(640, 480);
}

void ContactsPageTest::aPhotoIsStoredAtMostAThousandPixelsAsPng()
{
    QFETCH(QSize, chosen);
    QFETCH(QSize, stored);
    CardEditForm form;
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("x@example.test"), QStringLiteral("X"));
    form.setExtendedPeer(card);
    // The picture is handed to the form directly, so no file dialog opens. It reaches the card
    // only with save().
    form.choosePhoto(photo(chosen.width(), chosen.height()));
    form.save();
    // The card keeps its photo as Base64 text. The decoded bytes must begin with the PNG
    // signature, and loading them as PNG proves that the data is whole and gives the size to
    // compare.
    const QByteArray bytes = QByteArray::fromBase64(card->getAvatar());
    QVERIFY(bytes.startsWith("\x89PNG"));
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    QCOMPARE(image.size(), stored);

    // Removing the photo clears it from the card.
    form.findChild<QPushButton*>(QStringLiteral("btnAvatarRemove"))->click();
    form.save();
    QVERIFY(!card->hasAvatar());
}

void ContactsPageTest::exportProposesASafeFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << QStringLiteral("Bo Berg") << QStringLiteral("Bo Berg.vcf");
    // Each slash becomes an underscore, and so does the second dot of each pair and a dot at the
    // very start. The result has as many characters as the name and is a single file name, with
    // nothing left that leads to another folder.
    QTest::newRow("path") << QStringLiteral("../../.ssh/authorized_keys")
                          << QStringLiteral("___.__.ssh_authorized_keys.vcf");
    QTest::newRow("leading dot") << QStringLiteral(".profile") << QStringLiteral("_profile.vcf");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a_b.vcf");
}

void ContactsPageTest::exportProposesASafeFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    // The two checks after the comparison state the rule itself: no slash and no leading dot. They
    // would still catch a row added later with a wrong expected name.
    const QString proposed = ContactsWidget::exportFileName(Peer(QStringLiteral("x@example.test"), name));
    QCOMPARE(proposed, file);
    QVERIFY(!proposed.contains(QLatin1Char('/')));
    QVERIFY(!proposed.startsWith(QLatin1Char('.')));
}

void ContactsPageTest::exportWritesTheSelectedContactAndImportOpensItInTheEditor()
{
    QTemporaryDir folder;
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    fixture.selectContact(QStringLiteral("Bo Berg"));
    const QString path = folder.filePath(ContactsWidget::exportFileName(*fixture.book.bo));
    // The path is given directly, in place of the file dialog. Reading the file back with VCard
    // checks the written format through the same reader that the import uses.
    QVERIFY(page.exportVcfTo(path));
    const QList<ExtendedPeer> back = VCard::ReadFromFile(path);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().getDisplayName(), QStringLiteral("Bo Berg"));

    // Importing opens the editor on a new contact of the selected address book; nothing is
    // stored before Save.
    QVERIFY(page.importVcfFrom(path));
    // The editor can turn up in different ways: as the active modal window, as a child of the page
    // or as a visible top-level window. The condition tries them in this order, and each attempt
    // assigns the pointer, so it refers to the dialog once the condition holds. The macro
    // evaluates the expression again and again until then.
    CardEditorDialog* editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<CardEditorDialog*>(QApplication::activeModalWidget())) != nullptr
        || (editor = page.findChild<CardEditorDialog*>()) != nullptr || [&editor] {
               for (QWidget* widget : QApplication::topLevelWidgets())
                   if ((editor = qobject_cast<CardEditorDialog*>(widget)) && widget->isVisible())
                       return true;
               return false;
           }());
    auto contact = editor->cardForm()->peer().dynamicCast<AddressPeer>();
    QVERIFY(contact);
    QCOMPARE(contact->folderName(), QStringLiteral("Contacts"));
    QCOMPARE(int(contact->objectState()), 1);
    QCOMPARE(editor->cardForm()->field(QStringLiteral("lineEditDisplayName"))->text(), QStringLiteral("Bo Berg"));
    // The count is taken while the imported card is only open in the editor. Cancelling must leave
    // it as it is, so an import that is not saved leaves no trace.
    const int saved = fixture.book.journalledChanges();
    editor->reject();
    QCOMPARE(fixture.book.journalledChanges(), saved);
}

void ContactsPageTest::importRefusesFilesWithoutExactlyOneCard()
{
    QTemporaryDir folder;
    const QString two = folder.filePath(QStringLiteral("two.vcf"));
    QFile file(two);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD\n");
    file.close();
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. The result exists but has no bytes, which is a different case from a missing
    // file.
    const QString empty = folder.filePath(QStringLiteral("empty.vcf"));
    QFile(empty).open(QIODevice::WriteOnly);

    VCardHandlerImpl handler;
    // The helper has to be there before the first call, because each refusal shows a message box
    // that blocks until it is answered. It also keeps the texts in the order of the calls: the
    // two-card file first, then the empty one.
    AnsweredBoxes boxes;
    QVERIFY(!handler.openFromFile(two, QStringLiteral("Contacts")));
    QVERIFY(!handler.openFromFile(empty, QStringLiteral("Contacts")));
    QCOMPARE(boxes.said,
        (QStringList { QStringLiteral("Maerlune: This file contains multiple vCard objects and it import of such files "
                                      "is not supported at the moment. Please select a file containing only 1 vCard "
                                      "object."),
            QStringLiteral("Maerlune: Unable to find any vCard information in a file.") }));
    // One card but no folder: nothing opens and nothing is said.
    QVERIFY(!handler.open({ ExtendedPeer() }, QString()));
}

void ContactsPageTest::groupNamesAreCheckedBeforeTheGroupIsWritten_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("valid");
    // Letters of any script, digits, blanks and the signs - + _ . are accepted. A slash, angle
    // brackets or a name of blanks only make the name invalid.
    QTest::newRow("letters, digits and signs") << QStringLiteral("Team-2 + friends_of.Bo") << true;
    QTest::newRow("non-Latin letters") << QString::fromUtf8("Команда") << true;
    QTest::newRow("slash") << QStringLiteral("a/b") << false;
    QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    QTest::newRow("markup") << QStringLiteral("<b>x</b>") << false;
}

void ContactsPageTest::groupNamesAreCheckedBeforeTheGroupIsWritten()
{
    QFETCH(QString, title);
    QFETCH(bool, valid);
    CardGroupEditorDialog dialog;
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("old@groups.test"), QStringLiteral("Old"));
    dialog.setPeer(group);
    dialog.form()->findChild<QLineEdit*>(QStringLiteral("lineEditTitle"))->setText(title);
    QCOMPARE(dialog.saveButton()->isEnabled(), valid);
    // An invalid name is reported on the log, and the expected line must be announced before
    // trySave() writes it. Qt Test fails the test if an announced message does not come, so this
    // also checks the warning. The name is trimmed in it: three blanks appear as ''.
    if (!valid)
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Current group name '%1' is not valid!").arg(title.trimmed())));
    // trySave() is called directly because a disabled button takes no click. It has to refuse on
    // its own, and a refused group must keep the name "Old".
    QCOMPARE(dialog.form()->trySave(), valid);
    QCOMPARE(group->getDisplayName(), valid ? title.trimmed() : QStringLiteral("Old"));
}

void ContactsPageTest::savingAGroupKeepsTheMembersWithAnAddress()
{
    ContactsTest::Book book;
    GroupEditForm form;
    form.setGroup(book.team);
    // The rows go from 2 to 4 with the two added, and to 3 once the first is removed. One of these
    // has a user but no address and is dropped on saving, so two members remain in the group.
    QCOMPARE(form.rows().size(), 2);
    GroupContactForm* noAddress = form.addGroupContact();
    noAddress->setUser(QStringLiteral("Nobody"));
    GroupContactForm* noName = form.addGroupContact();
    noName->setEmail(QStringLiteral("dee@example.test"));
    // The first member leaves.
    form.rows().first()->parentWidget()->findChild<QToolButton*>(QStringLiteral("btnRowRemove"))->click();
    QTRY_COMPARE(form.rows().size(), 3);
    QVERIFY(form.trySave());
    QStringList members;
    for (const QSharedPointer<Peer>& member : book.team->members())
        members << member->getDisplayName() + QLatin1Char('<') + member->getPeer() + QLatin1Char('>');
    QCOMPARE(members,
        (QStringList { QStringLiteral("cy@example.test<cy@example.test>"), QStringLiteral("<dee@example.test>") }));
    // A saved group gets an address made of its name, four digits and the account's domain.
    QVERIFY2(QRegularExpression(QStringLiteral("^Team\\.\\d{4}@")).match(book.team->getPeer()).hasMatch(),
        qPrintable(book.team->getPeer()));
}

void ContactsPageTest::theGroupViewShowsNameNoteAndMembersAsText()
{
    auto group
        = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g@groups.test"), QStringLiteral("<i>Friends</i>"));
    group->setNote(QStringLiteral("<a href=\"javascript:alert(1)\">x</a>"));
    // The group's name, its note and a member's name each carry tags, because they are shown by
    // different widgets and each has to leave them as text.
    group->setMembers({ QSharedPointer<Peer>::create(QStringLiteral("a@example.test"), QStringLiteral("<b>A</b>")) });
    GroupViewForm view;
    view.setGroup(group);
    auto* name = view.findChild<QLabel*>(QStringLiteral("title"));
    auto* note = view.findChild<QLabel*>(QStringLiteral("subtitle"));
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(note->textFormat(), Qt::PlainText);
    QCOMPARE(name->text(), QStringLiteral("<i>Friends</i>"));
    QCOMPARE(view.members()->rowCount(), 1);
    QCOMPARE(view.members()->item(0, 1)->text(), QStringLiteral("<b>A</b>"));
}

void ContactsPageTest::aGroupMembersMailButtonOpensANewMessageToTheMember()
{
    const auto composer = QSharedPointer<MailComposer>::create();
    EmailComposeSdk::Register(composer);
    auto group = QSharedPointer<AddressGroupPeer>::create(QStringLiteral("g@groups.test"), QStringLiteral("Team"));
    // A member without an address gets no button.
    group->setMembers({ QSharedPointer<Peer>::create(QStringLiteral("a@example.test"), QStringLiteral("Ann")),
        QSharedPointer<Peer>::create(QString(), QStringLiteral("Nobody")) });
    GroupViewForm view;
    view.setGroup(group);
    view.resize(700, 400);
    view.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&view));
    const auto buttons = view.findChildren<QAbstractButton*>(QStringLiteral("memberMail"));
    // Two members but one button: the entry without an address has nothing a message could be sent
    // to. The search also finds hidden buttons, so none was even made for it.
    QCOMPARE(buttons.size(), 1);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    EmailComposeSdk::Remove(composer);
    QCOMPARE(composer->received.size(), 1);
    QCOMPARE(composer->received.first().addresses.size(), 1);
    QCOMPARE(composer->received.first().addresses.first().getPeer(), QStringLiteral("a@example.test"));
    QCOMPARE(composer->received.first().addresses.first().getRealName(), QStringLiteral("Ann"));
}

void ContactsPageTest::aSelectedGroupIsShownAndEditedInPlace()
{
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    // A new group can be created in an address book, so the button must already be enabled before
    // anything is selected.
    QVERIFY(page.button(QStringLiteral("btnContactGroup"))->isEnabled());
    fixture.selectContact(QStringLiteral("Team"));
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.groupView()));
    QCOMPARE(page.groupView()->members()->rowCount(), 2);
    QTest::mouseClick(page.button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.groupEdit()));
    auto* title = page.groupEdit()->findChild<QLineEdit*>(QStringLiteral("lineEditTitle"));
    title->setText(QStringLiteral("a/b"));
    // The page's own Save button follows the check of the form inside it. "a/b" has to disable it
    // and "Crew" to enable it, both right after the change of text.
    QVERIFY(!page.button(QStringLiteral("btnEditSave"))->isEnabled());
    title->setText(QStringLiteral("Crew"));
    QVERIFY(page.button(QStringLiteral("btnEditSave"))->isEnabled());
    const int saves = fixture.book.journalledChanges();
    QTest::mouseClick(page.button(QStringLiteral("btnEditSave")), Qt::LeftButton);
    QCOMPARE(page.viewport()->currentWidget(), static_cast<QWidget*>(page.groupView()));
    QCOMPARE(page.groupView()->groupPeer()->getDisplayName(), QStringLiteral("Crew"));
    QTRY_COMPARE(fixture.book.journalledChanges(), saves + 1);
}

namespace {

QStringList pickerRows(AttachCardWidget& picker)
{
    // The same way of waiting as in shownNames(), but on the picker's own model. The list is
    // cleared on each pass, and a marker is added if the rows do not finish loading in time.
    QStringList rows;
    const auto read = [&picker, &rows] {
        rows.clear();
        for (int row = 0; row < picker.contactModel()->rowCount(); ++row)
            rows << nameOf(picker.contactModel()->index(row, 0));
        return !picker.contactModel()->isSelected() && !rows.contains(QStringLiteral("?"));
    };
    if (!MaerluneTest::waitFor(read))
        rows << QStringLiteral("<still loading>");
    return rows;
}

QModelIndex pickerRow(AttachCardWidget& picker, const QString& name)
{
    // An unknown name gives an invalid index, which is what the tests poll for. If two rows had
    // the same name, the first would be returned.
    const int row = pickerRows(picker).indexOf(name);
    return row < 0 ? QModelIndex() : picker.contactModel()->index(row, 0);
}

QStringList selectedNames(AttachCardWidget& picker)
{
    // The selection is in the order the rows were picked or restored, which is not defined here,
    // so the names are sorted before they are compared.
    QStringList names;
    for (const QModelIndex& index : picker.contactList()->selectionModel()->selectedIndexes())
        names << nameOf(index);
    names.sort();
    return names;
}

} // namespace

void ContactsPageTest::theAttachPickerKeepsPicksAcrossFoldersAndSearches()
{
    ContactsTest::Book book;
    // An address that begins with another's: picking one must not mark the other.
    auto longer = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.test.org"), QStringLiteral("Bo Two"));
    longer->setFolderName(QStringLiteral("Contacts"));
    // The contact goes straight into the table of the address book, before the picker is made, so
    // the picker's first query already finds it.
    QVERIFY(AddressPeerDbProvider(book.contacts->getDbEngine()).insert(longer));
    AttachCardWidget picker(book.agent.get());
    picker.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
    QVERIFY(!picker.attachButton()->isEnabled());
    QVERIFY(qobject_cast<ContactFolderItemDelegate*>(picker.folderTree()->itemDelegate()));
    picker.folderTree()->setCurrentIndex(folderIndex(picker.folderTree(), QStringLiteral("Contacts")));
    QTRY_VERIFY(pickerRow(picker, QStringLiteral("Bo Berg")).isValid());
    // A real click on the row is used once, to cover the path through the view. visualRect() gives
    // coordinates of the viewport, so the click must be sent to the viewport and not to the list.
    QTest::mouseClick(picker.contactList()->viewport(), Qt::LeftButton, {},
        picker.contactList()->visualRect(pickerRow(picker, QStringLiteral("Bo Berg"))).center());
    QCOMPARE(picker.countLabel()->text(), QStringLiteral("Selected: 1"));
    QVERIFY(picker.attachButton()->isEnabled());

    // Another folder, and back: the pick stays, and only the exact address is marked.
    picker.folderTree()->setCurrentIndex(folderIndex(picker.folderTree(), QStringLiteral("Domain")));
    QTRY_VERIFY(pickerRow(picker, QStringLiteral("Ann Lee")).isValid());
    picker.toggleIndex(pickerRow(picker, QStringLiteral("Ann Lee")));
    QCOMPARE(picker.countLabel()->text(), QStringLiteral("Selected: 2"));
    picker.folderTree()->setCurrentIndex(folderIndex(picker.folderTree(), QStringLiteral("Contacts")));
    QTRY_VERIFY(pickerRow(picker, QStringLiteral("Bo Two")).isValid());
    QTRY_COMPARE(selectedNames(picker), QStringList { QStringLiteral("Bo Berg") });

    // A search that hides the pick keeps it; unpicking by a click removes it.
    picker.searchLine()->setText(QStringLiteral("cy"));
    QTRY_COMPARE(pickerRows(picker), QStringList { QStringLiteral("cy@example.test") });
    // selected() counts the picks themselves and not the marked rows: the search shows only cy,
    // and both picks are still there.
    QCOMPARE(picker.selected().size(), 2);
    picker.searchLine()->clear();
    QTRY_VERIFY(pickerRow(picker, QStringLiteral("Bo Berg")).isValid());
    QTRY_COMPARE(selectedNames(picker), QStringList { QStringLiteral("Bo Berg") });
    // The second toggle of the same row takes the pick away again. What remains is Ann, who is not
    // even in the folder shown.
    picker.toggleIndex(pickerRow(picker, QStringLiteral("Bo Berg")));
    QCOMPARE(picker.selected().size(), 1);
    QCOMPARE(picker.selected().first()->getPeer(), QStringLiteral("ann@example.test"));
}

void ContactsPageTest::attachingWritesOneFilePerPickedContactInsideOneFolder()
{
    // The pointer is of type Peer, as a picker hands it on, while the object behind it is an
    // ExtendedPeer with the fields of a full card.
    const auto card = [](const QString& name) {
        return QSharedPointer<Peer>(new ExtendedPeer(QStringLiteral("x@example.test"), name));
    };
    const QStringList paths = VCardHandlerImpl::writeFiles(
        { card(QStringLiteral("Ann Lee")), card(QStringLiteral("../../evil")), card(QStringLiteral("Ann Lee")) });
    QCOMPARE(paths.size(), 3);
    const QString folder = QFileInfo(paths.first()).absolutePath();
    // The name "../../evil" must not lead out of the folder, so each path is checked against the
    // folder of the first. Each file must also hold exactly one readable card.
    for (const QString& path : paths) {
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        QCOMPARE(VCard::ReadFromFile(path).size(), 1);
    }
    // The same name twice gives the same file, the second replacing the first.
    QCOMPARE(paths.at(0), paths.at(2));
    QVERIFY(!QFileInfo(paths.at(1)).fileName().startsWith(QLatin1Char('.')));

    // Cancelling the picker gives no files, at once.
    VCardHandlerImpl handler;
    QWidget parent;
    QTimer cancel;
    // saveToFile() opens the picker and blocks until it closes. The timer runs inside that loop
    // and rejects the picker as soon as it is the active modal window.
    cancel.setInterval(10);
    connect(&cancel, &QTimer::timeout, [] {
        if (auto* picker = qobject_cast<AttachCardWidget*>(QApplication::activeModalWidget()))
            picker->reject();
    });
    cancel.start();
    // The future must be finished when the call returns. result() on an unfinished future would
    // wait, so that is checked first.
    const QFuture<QStringList> none = handler.saveToFile(parent);
    QVERIFY(none.isFinished());
    QVERIFY(none.result().isEmpty());
}

void ContactsPageTest::theCompleterOffersTenRowsOfEachSourceAndKeepsOneModel()
{
    ContactsTest::Book book;
    QLineEdit edit;
    // The completer is on the stack without a parent and is declared after the field, so it is
    // destroyed first, while the field it works on still exists.
    ContactsModelCompleter completer(&edit, nullptr);
    edit.setCompleter(&completer);
    QVERIFY(!completer.model());
    QCOMPARE(completer.filterMode(), Qt::MatchContains);
    QCOMPARE(completer.caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(completer.maxVisibleItems(), 11);
    completer.setAgent(book.agent.get());
    // A QPointer turns null when its object is deleted. Setting the agent again must have deleted
    // the first model by the time the call returns, so models do not pile up with each call.
    QPointer<ContactsPeerModelCompleter> first = completer.model();
    QVERIFY(first);
    QCOMPARE(first->limit(), 10);
    completer.setAgent(book.agent.get());
    QVERIFY(!first);
    QVERIFY(completer.model());
    QCOMPARE(completer.model()->limit(), ContactsModelCompleter::RowLimit);
    // Typing searches the list.
    QSignalSpy searched(completer.model(), &ContactsPeerModelCompleter::selectStarted);
    edit.setText(QStringLiteral("bo"));
    // The search may start at once or a little later. wait() only sees signals sent after it is
    // called, so the count is looked at first; without that a search already started would look
    // like none.
    QVERIFY(searched.count() > 0 || searched.wait());
    QCOMPARE(completer.model()->findString(), QStringLiteral("bo"));
    completer.setAgent(nullptr);
    QVERIFY(!completer.model());
}

void ContactsPageTest::theSubscriptionDialogFindsTheContactToAdd_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("said");
    // The two accepted rows come from different sources, the address book and the domain. The
    // refused ones give different messages: an address that is not found is an input error, while
    // a friend who is already in the roster is named as such.
    QTest::newRow("an address-book contact") << QStringLiteral("bo@home.test") << true << QString();
    QTest::newRow("a colleague of the domain") << QStringLiteral("ann@example.test") << true << QString();
    QTest::newRow("nobody") << QStringLiteral("nobody@example.test") << false
                            << QStringLiteral("Input error: No user was selected");
    QTest::newRow("already a friend")
        << QStringLiteral("fay@example.test") << false
        << QStringLiteral("Unable to add user to friend list: Unable to add user to friend list because user with "
                          "same address already exists.");
    QTest::newRow("empty") << QString() << false << QStringLiteral("Input error: No user was selected");
}

void ContactsPageTest::theSubscriptionDialogFindsTheContactToAdd()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QFETCH(QString, said);
    ContactsTest::Book book(true, AgentModules::Module::Contacts | AgentModules::Module::Mail,
        { QSharedPointer<RosterPeer>::create(
            QStringLiteral("fay@example.test"), QStringLiteral("Fay"), QStringLiteral("Work")) });
    PeerSubscribeDialog dialog(book.contacts);
    QCOMPARE(dialog.confirmButton()->text(), QStringLiteral("Add to Buddies"));
    dialog.emailLine()->setText(address);
    dialog.groupLine()->setText(QStringLiteral("Friends"));
    // Refusals come as a blocking message box, so the helper must be running before the button is
    // clicked. In the accepted rows its list must stay empty.
    AnsweredBoxes boxes;
    dialog.show();
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    // A refused dialog stays open with its result unset, which is not Accepted. Comparing with the
    // expected flag therefore covers both outcomes.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(boxes.said, said.isEmpty() ? QStringList() : QStringList { said });
    if (accepted) {
        QCOMPARE(dialog.selectedPeer()->getPeer(), address);
        QCOMPARE(dialog.selectedGroup(), QStringLiteral("Friends"));
    }
}

void ContactsPageTest::theSubscriptionDialogUpdatesOnlyAFriendsGroup()
{
    ContactsTest::Book book(true, AgentModules::Module::Contacts | AgentModules::Module::Mail,
        { QSharedPointer<RosterPeer>::create(
            QStringLiteral("fay@example.test"), QStringLiteral("Fay"), QStringLiteral("Work")) });
    const auto fay = book.contacts->getRosterManager()->getPeer(QStringLiteral("fay@example.test"));
    QVERIFY(fay);
    // Given an existing friend and his group, the dialog works as an editor: the address is fixed
    // and the button says "Update". Only the group can be changed.
    PeerSubscribeDialog dialog(book.contacts, fay, fay->getGroup(), nullptr);
    QVERIFY(dialog.emailLine()->isReadOnly());
    QCOMPARE(dialog.emailLine()->text(), QStringLiteral("fay@example.test"));
    QCOMPARE(dialog.groupLine()->text(), QStringLiteral("Work"));
    QCOMPARE(dialog.confirmButton()->text(), QStringLiteral("Update"));
    dialog.groupLine()->setText(QStringLiteral("Family"));
    dialog.show();
    QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedGroup(), QStringLiteral("Family"));
    // The dialog must hand back the same object it was given, and not a new one with the same
    // address. The conversion only makes both sides the same pointer type.
    QCOMPARE(dialog.selectedPeer(), QSharedPointer<Peer>(fay));

    // A contact that is no friend cannot have its group changed.
    PeerSubscribeDialog other(book.contacts, book.bo, QString(), nullptr);
    AnsweredBoxes boxes;
    other.show();
    QTest::mouseClick(other.confirmButton(), Qt::LeftButton);
    QVERIFY(other.result() != QDialog::Accepted);
    QCOMPARE(boxes.said, QStringList { QStringLiteral("Input error: No user was selected") });
}

void ContactsPageTest::theContactMenuFollowsTheSelection_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("menu");
    // Each entry: visible ("+") or hidden ("-"), then enabled ("on") or not ("off").
    QTest::newRow("one contact") << QStringList { QStringLiteral(
        "Bo Berg") } << QStringLiteral("Add as Friend +on|Remove from Friends -|Change group... -|Edit +on|Export +on");
    QTest::newRow("a group") << QStringList { QStringLiteral(
        "Team") } << QStringLiteral("Add as Friend -|Remove from Friends -|Change group... -|Edit +on|Export +on");
    // Editing needs exactly one contact, so the entry is hidden for two, while exporting and
    // adding as friends work for several. A group cannot be a friend and loses that entry instead.
    QTest::newRow("two contacts") << QStringList { QStringLiteral("Bo Berg"), QStringLiteral("cy@example.test") }
                                  << QStringLiteral(
                                         "Add as Friend +on|Remove from Friends -|Change group... -|Edit -|Export +on");
}

void ContactsPageTest::theContactMenuFollowsTheSelection()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, menu);
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    QTRY_VERIFY(rowOf(page, selected.first()).isValid());
    // With nothing selected there is no menu at all. This is checked before the selection is made,
    // since the same page is used for both.
    QVERIFY(!page.preparePeerMenu());
    // Select adds each row to those already selected; setting the current index instead would
    // leave only the last one.
    for (const QString& name : selected)
        page.contactList()->selectionModel()->select(
            rowOf(page, name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QMenu* prepared = page.preparePeerMenu();
    QVERIFY(prepared);
    QStringList entries;
    // Hidden entries remain in the menu's list of actions, so they are written with "-" and not
    // left out. This fixes the order of all entries as well as their state.
    for (QAction* action : prepared->actions()) {
        if (action->isSeparator())
            continue;
        entries << action->text() + QLatin1Char(' ')
                + (action->isVisible() ? (action->isEnabled() ? QStringLiteral("+on") : QStringLiteral("+off"))
                                       : QStringLiteral("-"));
    }
    QCOMPARE(entries.join(QLatin1Char('|')), menu);
}

void ContactsPageTest::theOwnCardEditedOfflineIsNotTakenForSaved()
{
    ContactsTest::Book book;
    QWidget parent;
    QTimer save;
    // Two timers work on the same modal windows. This one clicks Save in the editor, the other
    // answers the message box that follows; each ignores the other's window by its type.
    save.setInterval(10);
    connect(&save, &QTimer::timeout, [] {
        if (auto* editor = qobject_cast<CardEditorDialog*>(QApplication::activeModalWidget()))
            editor->saveButton()->click();
    });
    save.start();
    AnsweredBoxes boxes;
    // The call blocks until the editor is closed and returns true here even though nothing was
    // stored. That the card was not saved is told by the message box alone, so its text is
    // compared in full.
    QVERIFY(CardEditorDialog::editOwnCard(
        &parent, book.agent.get(), Peer(QStringLiteral("me@example.test"), QStringLiteral("Me"))));
    QCOMPARE(boxes.said,
        QStringList { QStringLiteral("Profile not saved: Maerlune is not connected to the server, so your own card "
                                     "cannot be saved now. Your changes were not kept.") });
}

namespace {

// A photo for the pictures: a soft gradient with a head and shoulders.
QByteArray portrait(const QColor& colour)
{
    // The image starts with undefined pixels, which does no harm as the gradient covers the whole
    // of it before the shapes are drawn.
    QImage image(160, 160, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 160);
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(1, colour);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QPoint(80, 62), 30, 34);
    // The second ellipse reaches from y = 104 to 194, below the 160-pixel picture. Only its upper
    // part is drawn, which gives the shoulders.
    painter.drawEllipse(QRect(28, 104, 104, 90));
    // The painter must let go of the image before it is saved, so that all drawing is finished.
    // The PNG is returned as Base64, the form in which a card stores its photo.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

} // namespace

/// Pictures of the page with a realistic book, list and table, a card and the editor, in
/// $MAERLUNE_SCREENSHOT_DIR (scripts/screenshots-contacts-page.sh); skipped without it. One
/// theme a run: $MAERLUNE_SCREENSHOT_THEME, "Light" by default ("Space" is the dark one).
void ContactsPageTest::everyToolbarButtonIsWholeOrInTheMoreMenu_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("chatsAndCalls");
    QTest::addColumn<bool>("crowded");
    // The page beside the sidebar on a 1024-pixel screen (with and without the chat and call
    // buttons), a narrower window, and room for all.
    QTest::newRow("1024 screen, every module") << 941 << true << true;
    QTest::newRow("1024 screen, no chats or calls") << 941 << false << false;
    // The need for the menu depends on the width as well as on the number of buttons: without
    // chats and calls all fit in 941 pixels, but not in 720.
    QTest::newRow("narrow window") << 720 << false << true;
    QTest::newRow("wide, every module") << 1600 << true << false;
}

void ContactsPageTest::everyToolbarButtonIsWholeOrInTheMoreMenu()
{
    QFETCH(int, width);
    QFETCH(bool, chatsAndCalls);
    QFETCH(bool, crowded);
    LibFontAwesome::InitializeResources(); // the glyphs as the program draws them
    AgentModules::Modules modules = AgentModules::Module::Contacts | AgentModules::Module::Mail;
    if (chatsAndCalls)
        modules |= AgentModules::Module::Chats | AgentModules::Module::Calls;
    Page fixture(modules);
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    const QStringList all { QStringLiteral("btnChat"), QStringLiteral("btnAudioCall"), QStringLiteral("btnVideoCall"),
        QStringLiteral("btnEmail"), QStringLiteral("btnContactEdit"), QStringLiteral("btnFriendAdd"),
        QStringLiteral("btnContactAdd"), QStringLiteral("btnContactGroup"), QStringLiteral("btnColumnView"),
        QStringLiteral("btnTableView"), QStringLiteral("btnRefresh") };
    // The buttons the account offers all show on a wide page; the chat and call buttons only
    // where the account has chats and calls.
    page.resize(1600, 600);
    QTRY_COMPARE(page.width(), 1600);
    QStringList names;
    for (const QString& name : all) {
        if (page.button(name)->isVisible())
            names.append(name);
    }
    QVERIFY(names.contains(QStringLiteral("btnEmail")) && names.contains(QStringLiteral("btnRefresh")));
    QCOMPARE(names.contains(QStringLiteral("btnChat")), chatsAndCalls);
    QCOMPARE(names.contains(QStringLiteral("btnVideoCall")), chatsAndCalls);
    page.resize(width, 600);
    // The row lays itself out again after the resize, so both the width and the state of the
    // "more" button are waited for before anything is measured.
    QTRY_COMPARE(page.width(), width);
    auto* row = page.findChild<QWidget*>(QStringLiteral("pageDefaultButtons"));
    LibUi::ToolbarButton* more = page.button(QStringLiteral("btnToolbarMore"));
    QVERIFY(row && more);
    QTRY_COMPARE(more->isVisible(), crowded);
    // Opens the "more" menu, notes its entries with their icons and clicks the one named
    // @p choice (none: closes it).
    QHash<QString, QImage> menuIcons;
    // Opening the menu blocks inside the click until the menu closes again. The timer is therefore
    // queued first and works from the menu's own event loop, and the list it fills is complete
    // when the click returns.
    const auto openMenu = [more, &menuIcons](const QString& choice) {
        QStringList entries;
        QTimer::singleShot(0, [&entries, &menuIcons, choice] {
            auto* menu = qobject_cast<LibUi::PopupMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries.append(action->objectName());
                menuIcons.insert(action->objectName(), action->icon().pixmap(16, 16).toImage());
                if (!choice.isEmpty() && action->objectName() == choice)
                    chosen = action;
            }
            // Without a match the menu must still be closed, or the click that opened it would not
            // return. This also covers the plain reading of the entries with an empty choice.
            if (!chosen) {
                menu->hideThisAndSubMenu();
                return;
            }
            PopupMenuTest::clickEntry(*menu, chosen);
        });
        QTest::mouseClick(more, Qt::LeftButton);
        return entries;
    };
    const QStringList inMenu = crowded ? openMenu(QString()) : QStringList();
    // Each button shows its own glyph, in the row or as its entry's icon in the menu: every
    // one has ink, and no two share a shape (a missing glyph would be blank, or the same
    // box for all).
    QHash<QString, QImage> shapes;
    for (const QString& name : names) {
        LibUi::ToolbarButton* button = page.button(name);
        QVERIFY2(button, qPrintable(name));
        // A button is either in the row or in the menu, never in both and never in neither. Both
        // branches add to the same table, so the glyphs are compared across the two places.
        if (button->isVisible()) {
            // A button in the row shows its whole label, inside the row.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
            QVERIFY2(row->rect().contains(button->geometry()), qPrintable(name));
            QVERIFY2(!inMenu.contains(name), qPrintable(name));
            // Only the area of the icon is taken, so that the label does not make two equal glyphs
            // look different. The mask also drops the colour and leaves the shape.
            shapes.insert(name, inkMask(button->grab(button->iconRect()).toImage()));
        } else {
            QVERIFY2(inMenu.contains(name), qPrintable(name));
            shapes.insert(name, inkMask(menuIcons.value(name)));
        }
    }
    // Each pair is compared once, as the inner loop starts behind the outer one. More than 8
    // pixels of ink are asked for, so that a stray dot does not pass for a glyph.
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it) {
        QVERIFY2(inkCount(it.value()) > 8, qPrintable(it.key()));
        for (auto other = std::next(it); other != shapes.cend(); ++other)
            QVERIFY2(it.value() != other.value(), qPrintable(it.key() + QLatin1Char('/') + other.key()));
    }
    // The search field stays readable and "Undock" stays in the row.
    QVERIFY(page.searchWidget()->width() >= page.searchWidget()->fontMetrics().averageCharWidth() * 10);
    auto* undock = page.findChild<LibUi::ToolbarButton*>(QStringLiteral("btnUndock"));
    QVERIFY(undock->isVisible());
    QVERIFY(row->rect().contains(undock->geometry()));
    if (!crowded)
        return;
    QVERIFY(!inMenu.isEmpty());
    // A choice in the menu does what its button does ("Table" is among the last to move).
    QVERIFY(inMenu.contains(QStringLiteral("btnTableView")));
    // (The view kept from an earlier row is put back to the columns first.)
    page.button(QStringLiteral("btnColumnView"))->click();
    QTRY_VERIFY(page.contactList()->isVisible());
    // The choice is made in the menu while the button itself is hidden. The button must still end
    // up checked, so that it shows the right state when it returns to the row.
    openMenu(QStringLiteral("btnTableView"));
    QTRY_VERIFY(page.contactTable()->isVisible());
    QVERIFY(page.button(QStringLiteral("btnTableView"))->isChecked());
    // Made wide again, the page takes every button back into the row.
    page.resize(1600, 600);
    // Widening is tested after the menu was used, so the buttons have to come back from a real
    // round trip and the "more" button has to vanish.
    QTRY_VERIFY(!more->isVisible());
    for (const QString& name : names)
        QVERIFY2(page.button(name)->isVisible(), qPrintable(name));
}

void ContactsPageTest::theCollapseButtonSwapsItsGlyphAndKeepsItsColour()
{
    // The icon font must be loaded first. Without it the glyphs would not be drawn as such, and
    // two different ones could look alike.
    LibFontAwesome::InitializeResources();
    Page fixture;
    LibUi::ToolbarButton* collapse = fixture.page.button(QStringLiteral("btnCollapseView"));
    QVERIFY(collapse->text().isEmpty());
    // The picture is taken before the click, as the button changes its glyph when it is checked.
    // There is no label, so the icon is all that tells the two states apart.
    const QImage open = collapse->grab(collapse->iconRect()).toImage();
    collapse->click();
    QVERIFY(collapse->isChecked());
    QCOMPARE(fixture.page.splitter()->sizes().value(0), 0);
    const QImage shut = collapse->grab(collapse->iconRect()).toImage();
    // Another glyph, in the same colour as the unchecked one (not the accent of a checked button).
    QVERIFY(inkCount(inkMask(open)) > 8);
    QVERIFY(inkMask(open) != inkMask(shut));
    // The most frequent colour is compared and not the single pixels, because the smoothed edges
    // of two different shapes mix with the ground in different ways.
    QCOMPARE(inkColour(shut), inkColour(open));
}

void ContactsPageTest::thePageKeepsItsPanesViewAndFolderAcrossARestart()
{
    // The book stays the same for both pages, while the inner block destroys the first page before
    // the second is made. What the second one knows can therefore only come from what was kept
    // outside the page.
    ContactsTest::Book book;
    {
        ContactsWidget page;
        page.bindAgent(book.agent.get());
        page.resize(1100, 600);
        page.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&page));
        QTest::mouseClick(page.button(QStringLiteral("btnTableView")), Qt::LeftButton);
        page.folderTree()->setCurrentIndex(folderIndex(page.folderTree(), QStringLiteral("Domain")));
        // The pane is closed last, after the folder was chosen in it. The restart must bring back
        // all three choices, although the pane with the chosen folder is not visible.
        QTest::mouseClick(page.button(QStringLiteral("btnCollapseView")), Qt::LeftButton);
        QCOMPARE(page.splitter()->sizes().value(0), 0);
    }
    // The next start: the table, the folder pane shut, the folder chosen last.
    ContactsWidget page;
    page.bindAgent(book.agent.get());
    page.resize(1100, 600);
    page.show();
    QVERIFY(MaerluneTest::waitForWindowExposed(&page));
    // The view chosen, whether or not the folder's rows are in yet (without rows the page
    // shows "No results found" in the views' place).
    QVERIFY(!page.contactTable()->isHidden());
    QVERIFY(page.contactList()->isHidden());
    QVERIFY(page.button(QStringLiteral("btnTableView"))->isChecked());
    // Both view buttons are checked, so that a page that shows the table but marks the columns, or
    // marks both, does not pass.
    QVERIFY(!page.button(QStringLiteral("btnColumnView"))->isChecked());
    QVERIFY(page.button(QStringLiteral("btnCollapseView"))->isChecked());
    QCOMPARE(page.splitter()->sizes().value(0), 0);
    QCOMPARE(page.folderTree()->currentIndex().data().toString(), QStringLiteral("Domain"));
    // Opened again, the pane gets its width back.
    QTest::mouseClick(page.button(QStringLiteral("btnCollapseView")), Qt::LeftButton);
    // The width before the restart was 0, so the page must have another one to go back to. The
    // check asks only for some width, not for a certain one.
    QVERIFY(page.splitter()->sizes().value(0) > 0);
}

void ContactsPageTest::aFriendsRowShowsItsPresenceAndRosterGroup()
{
    // One row painted for a friend of each presence and group; the rest of the row alike.
    const auto paint = [](int status, const QString& group) {
        // The address and the name are the same in each picture, so two rows can differ only by
        // what the presence or the group adds.
        auto friendEntry
            = QSharedPointer<RosterPeer>::create(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        friendEntry->setGroup(group);
        friendEntry->setStatus(XIMSS::PeerStatus(status));
        return paintedRow(friendEntry.staticCast<Peer>());
    };
    const QImage offline = paint(0, QString());
    const QImage online = paint(8, QString());
    const QImage inGroup = paint(0, QStringLiteral("Work"));
    // The dot sits on the avatar (left); the group's pill at the right of the second line.
    const auto differs = [](const QImage& a, const QImage& b, const QRect& area) {
        // right() and bottom() of a QRect are the last column and row inside it: for the avatar, 0
        // to 59 and 0 to 51. The loops therefore include them.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return true;
        return false;
    };
    const QRect avatar(0, 0, 60, 52);
    const QRect right(220, 26, 100, 26);
    // Each change is looked for in its own area and ruled out in the other. A dot drawn on the
    // text side, or a pill that shifts the avatar, would fail as well as a missing one.
    QVERIFY(differs(offline, online, avatar));
    QVERIFY(!differs(offline, online, right));
    QVERIFY(differs(offline, inGroup, right));
    QVERIFY(!differs(offline, inGroup, avatar));
}

void ContactsPageTest::aRowMarksARecordByItsSynchronisationState()
{
    LibFontAwesome::InitializeResources(); // the glyphs as the program draws them
    // The right end of the first line, painted for a record of each state.
    const auto paint
        = [](const QSharedPointer<Peer>& record) { return paintedRow(record).copy(QRect(280, 0, 40, 26)); };
    const auto contact = [](Kestrune::Environment::ObjectState state) {
        auto record = QSharedPointer<AddressPeer>::create(QStringLiteral("bo@home.test"), QStringLiteral("Bo"));
        record->setObjectState(state);
        return record.staticCast<Peer>();
    };
    using namespace Kestrune::Environment;
    // Three pictures serve as patterns for the rest: no mark, refused and waiting. They must
    // differ from each other first, or the comparisons with them would say nothing.
    const QImage plain = paint(contact(osSynced));
    const QImage refused = paint(contact(osError));
    const QImage waiting = paint(contact(osChanged));
    QVERIFY(refused != plain);
    QVERIFY(waiting != plain);
    QVERIFY(waiting != refused);
    QCOMPARE(paint(contact(osIgnoreSync)), plain);
    QCOMPARE(paint(contact(osNone)), refused);
    // Four more states share the mark of a changed record, since in each of them something is
    // still to be settled with the server.
    for (const ObjectState pending : { osNew, osRemoved, osWaitServer, osNeedSyncServer }) {
        QCOMPARE(paint(contact(pending)), waiting);
    }
    // A friend's row has no mark (the roster keeps no state), nor has a plain address.
    const auto friendEntry = QSharedPointer<RosterPeer>::create(QStringLiteral("bo@home.test"), QStringLiteral("Bo"));
    // The friend has the state osNone, the same that gives an address-book contact the refused
    // mark above. The delegate must therefore look at the kind of record and not at the state
    // alone.
    QCOMPARE(friendEntry->objectState(), osNone);
    QCOMPARE(paint(friendEntry.staticCast<Peer>()), plain);
    QCOMPARE(paint(QSharedPointer<Peer>::create(QStringLiteral("bo@home.test"), QStringLiteral("Bo"))), plain);
}

void ContactsPageTest::emailToAGroupIsAddressedToItsMembers()
{
    // Each request is kept with its addresses and its body, both of which are checked below: the
    // members must be in the address list and not in the text.
    struct Recording : EmailComposeSdk::Factory
    {
        void compose(EmailComposePayload payload) override { payloads << payload; }
        QVector<EmailComposePayload> payloads;
    };
    auto composer = QSharedPointer<Recording>::create();
    EmailComposeSdk::Register(composer);
    Page fixture;
    ContactsWidget& page = fixture.page;
    fixture.selectFolder(QStringLiteral("Contacts"));
    fixture.selectContact(QStringLiteral("Team"));
    LibUi::ToolbarButton* email = page.button(QStringLiteral("btnEmail"));
    QVERIFY(email->isEnabled());
    QTest::mouseClick(email, Qt::LeftButton);
    QCOMPARE(composer->payloads.size(), 1);
    QStringList to;
    for (const auto& address : composer->payloads.first().addresses)
        to << address.getPeer();
    // The members are given in the order of the group, and cy is there as well although he has no
    // name. The group's own address must not appear.
    QCOMPARE(to, (QStringList { QStringLiteral("ann@example.test"), QStringLiteral("cy@example.test") }));
    QVERIFY(composer->payloads.first().body.isEmpty());

    // A group whose members have no address has nobody to write to.
    page.selectedPeerItem().dynamicCast<AddressGroupPeer>()->setMembers({ QSharedPointer<Peer>::create() });
    fixture.selectContact(QStringLiteral("Bo Berg"));
    fixture.selectContact(QStringLiteral("Team"));
    QVERIFY(!email->isEnabled());
    EmailComposeSdk::Remove(composer);
}

void ContactsPageTest::postalAddressesAreEditedInRowsOfSevenParts()
{
    auto card = QSharedPointer<ExtendedPeer>::create(QStringLiteral("ida@example.test"), QStringLiteral("Ida"));
    card->addAddress(officeAddress());
    CardEditForm form;
    form.setExtendedPeer(card);
    // The card has one address, so the form has one row at this point. The pointer is kept, as
    // this row is changed now and removed further down.
    auto* row = form.findChild<QFrame*>(QStringLiteral("addressRow"));
    QVERIFY(row);
    QCOMPARE(row->findChild<QLineEdit*>(QStringLiteral("lineEditStreet"))->text(), QStringLiteral("12 Harbour Road"));
    // The kind is compared through the same translation the form uses, so the check does not
    // depend on the language of the run.
    QCOMPARE(row->findChild<QComboBox*>()->currentText(), ExtendedAddress::typeLocaleString(ExtendedAddress::Work));
    row->findChild<QLineEdit*>(QStringLiteral("lineEditCity"))->setText(QStringLiteral("Oslo"));
    // A second row: filled it is kept, left empty it is not.
    const QList<QLineEdit*> home = form.addAddressRow();
    // A new row hands back its seven fields in order; the last one, at index 6, is the country.
    // The third row is added and left empty on purpose.
    QCOMPARE(home.size(), 7);
    home.value(6)->setText(QStringLiteral("Sweden"));
    form.addAddressRow();
    form.save();
    const auto addresses = card->getAddressesList();
    // Three rows give two addresses, as the empty one is dropped. The first keeps its street and
    // takes the new city; the second has only a country, and its kind is Home because that is what
    // a new row starts with.
    QCOMPARE(addresses.size(), 2);
    QCOMPARE(addresses.at(0).getType(), ExtendedAddress::Work);
    QCOMPARE(addresses.at(0).getCity(), QStringLiteral("Oslo"));
    QCOMPARE(addresses.at(0).getStreet(), QStringLiteral("12 Harbour Road"));
    QCOMPARE(addresses.at(1).getType(), ExtendedAddress::Home);
    QCOMPARE(addresses.at(1).getCountry(), QStringLiteral("Sweden"));
    // Removing a row drops its address at the next save.
    QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("btnRowRemove")), Qt::LeftButton);
    form.save();
    QCOMPARE(card->getAddressesList().size(), 1);
    QCOMPARE(card->getAddressesList().first().getCountry(), QStringLiteral("Sweden"));
}

void ContactsPageTest::screenshots()
{
    const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
    // Only "Space" gives files ending in dark; any other theme is saved under light, so two such
    // runs write over each other.
    const QString theme = qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME", QStringLiteral("Light"));
    const QString suffix = theme == QLatin1String("Space") ? QStringLiteral("dark") : QStringLiteral("light");
    // The resources have to be registered before the theme is applied, and the theme before the
    // page is made, so that the page is built with its final look.
    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    ThemeTest::apply(theme);
    // The folder dialog names books of the account's address books.
    AddressBook::registerBooks();

    Page fixture;
    struct Person
    {
        // The texts are UTF-8 and are converted when used. A default QColor is invalid and means
        // that the person has no photo, so the pictures show both kinds of row.
        const char* first;
        const char* last;
        const char* organization;
        const char* title;
        const char* phone;
        QColor photo;
    };
    const Person people[] = {
        { "Amelia", "Hart", "Northwind Traders", "Head of Sales", "+44 20 7946 0101", QColor(70, 130, 180) },
        { "Dmitri", "Volkov", "Fjord Logistics", "Dispatcher", "+47 22 12 34 56", QColor() },
        { "Elena", "Garc\u00eda", "Acme Iberia", "Architect", "+34 91 555 0199", QColor(190, 110, 90) },
        { "Hiroshi", "Tanaka", "Kumo Systems", "Engineer", "+81 3 5555 0123", QColor() },
        { "Ingrid", "Larsen", "Fjord Logistics", "Accountant", "+47 22 98 76 54", QColor(120, 160, 100) },
        { "Kwame", "Mensah", "Sahel Energy", "Project Manager", "+233 30 555 0188", QColor() },
        { "Lucia", "Rossi", "Studio Rossi", "Designer", "+39 06 5555 0142", QColor(160, 100, 170) },
        { "Noah", "Fischer", "Bergwerk AG", "Geologist", "+49 30 5555 0177", QColor() },
    };
    // The cards are written straight into the table of contacts and not through the editor, so
    // nothing is added to the journal of waiting changes.
    AddressPeerDbProvider cards(fixture.book.contacts->getDbEngine());
    for (const Person& person : people) {
        const QString first = QString::fromUtf8(person.first);
        const QString last = QString::fromUtf8(person.last);
        auto card = QSharedPointer<AddressPeer>::create(first.toLower() + QLatin1Char('.')
                + QString(last).toLower().replace(QChar(0xed), QLatin1Char('i')) + QStringLiteral("@example.test"),
            first + QLatin1Char(' ') + last);
        card->setFirstName(first);
        card->setLastName(last);
        card->setOrganization(QString::fromUtf8(person.organization));
        card->setJobTitle(QString::fromUtf8(person.title));
        card->addEmail(ExtendedEMail(ExtendedEMail::Work, card->getPeer()));
        card->addPhone(ExtendedPhone(ExtendedPhone::Work, QString::fromUtf8(person.phone)));
        card->setWebSite(QStringLiteral("https://")
            + QString::fromUtf8(person.organization).section(QLatin1Char(' '), 0, 0).toLower()
            + QStringLiteral(".test"));
        card->setBirthday(QStringLiteral("19840312"));
        card->setNote(QStringLiteral("Met at the spring fair; prefers calls in the morning."));
        if (person.photo.isValid())
            card->setAvatar(portrait(person.photo));
        card->addAddress(officeAddress());
        card->setFolderName(QStringLiteral("Contacts"));
        QVERIFY(cards.insert(card));
    }
    // The book as the server's folder listing leaves it: in step.
    qobject_cast<AddressBook*>(fixture.book.contacts->getAddressBook())
        ->getMailbox(QStringLiteral("Contacts"))
        ->setObjectState(Kestrune::Environment::osSynced);
    ContactsWidget& page = fixture.page;
    page.resize(1280, 760);
    // The page read the book before these were stored: choosing the folder again reads them.
    fixture.selectFolder(QStringLiteral("Domain"));
    fixture.selectFolder(QStringLiteral("Contacts"));
    // Eight new cards and the three contacts the book already has make 11. Waiting for them keeps
    // the picture from showing a half-filled list.
    QTRY_COMPARE(shownNames(page).size(), 11);
    fixture.selectContact(QStringLiteral("Amelia Hart"));
    QTest::qWait(100); // only lets the page paint before the picture
    QVERIFY(page.grab().save(QStringLiteral("%1/contacts-list-%2.png").arg(folder, suffix)));
    QVERIFY(page.folderTree()->grab().save(QStringLiteral("%1/contacts-tree-%2.png").arg(folder, suffix)));
    QTest::mouseClick(page.button(QStringLiteral("btnTableView")), Qt::LeftButton);
    fixture.selectContact(QStringLiteral("Elena Garc\u00eda"));
    QTest::qWait(100); // only lets the page paint before the picture
    QVERIFY(page.grab().save(QStringLiteral("%1/contacts-table-%2.png").arg(folder, suffix)));
    QTest::mouseClick(page.button(QStringLiteral("btnColumnView")), Qt::LeftButton);
    fixture.selectContact(QStringLiteral("Lucia Rossi"));
    QVERIFY(page.cardView()->grab().save(QStringLiteral("%1/contacts-card-%2.png").arg(folder, suffix)));
    QTest::mouseClick(page.button(QStringLiteral("btnContactEdit")), Qt::LeftButton);
    QTest::qWait(100); // only lets the page paint before the picture
    QVERIFY(page.grab().save(QStringLiteral("%1/contacts-editor-%2.png").arg(folder, suffix)));
    // The editor is left without saving, so the card and its row in the list look the same in the
    // pictures that follow.
    page.onContactEditCancel();
    fixture.selectContact(QStringLiteral("Team"));
    QVERIFY(page.grab().save(QStringLiteral("%1/contacts-group-%2.png").arg(folder, suffix)));

    fixture.selectContact(QStringLiteral("Lucia Rossi"));
    {
        // The block ends the dialog before the folder menu is opened, so that it does not stand in
        // front of it.
        CardEditorDialog dialog;
        dialog.setExtendedPeer(page.selectedPeerItem().dynamicCast<ExtendedPeer>());
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QStringLiteral("%1/contacts-editor-dialog-%2.png").arg(folder, suffix)));
    }

    // The folder menu of an address book, and the dialog that names a new book below it.
    fixture.selectFolder(QStringLiteral("Contacts"));
    ContactFolderActions* folders = page.folderActions();
    // The actions are told which folder is current before the menu is opened, as its entries
    // depend on the folder.
    folders->onCheckFolderContextMenu(page.folderTree()->currentIndex(), QModelIndex());
    // popup() returns at once, where exec() would block until the menu closes. That is what allows
    // the menu to be grabbed on the next lines and hidden afterwards.
    folders->contextMenu()->popup(page.folderTree()->mapToGlobal(QPoint(80, 60)));
    QTest::qWait(100); // only lets the page paint before the picture
    QVERIFY(folders->contextMenu()->grab().save(QStringLiteral("%1/contacts-folder-menu-%2.png").arg(folder, suffix)));
    folders->contextMenu()->hide();
    // The flag does two things. It stops a second run of the handler, since the wait inside it
    // lets the 20 ms timer fire again while the dialog is still open, and it proves at the end
    // that the dialog appeared at all.
    bool named = false;
    QTimer grabber;
    grabber.setInterval(20);
    connect(&grabber, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<MailboxCreateRenameDialog*>(QApplication::activeModalWidget());
        if (!dialog || named)
            return;
        named = true;
        QTest::keyClicks(dialog->nameField(), QStringLiteral("Suppliers"));
        QTest::qWait(100); // only lets the page paint before the picture
        QVERIFY(dialog->grab().save(QStringLiteral("%1/contacts-folder-dialog-%2.png").arg(folder, suffix)));
        dialog->reject();
    });
    grabber.start();
    // This call blocks until the handler has rejected the dialog. The timer must therefore be
    // running before it, and no new book is created.
    folders->createFolderClicked();
    QVERIFY(named);
}

// The macro supplies main() with the application object that widgets need. The moc output is
// included after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(ContactsPageTest)
#include "tst_contactspage.moc"
