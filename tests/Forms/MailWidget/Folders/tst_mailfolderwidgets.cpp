// The folder rows, the folder picker and the folder create/rename dialog on the offscreen
// platform, over alice's folder tree (her signed-in account on the loopback server).

#include "../../../Support/WindowWaits.h"
#include "MailFoldersTestSupport.h"

#include "FolderDialog/MailboxCreateRenameDialog.h"
#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QTreeViewExt.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTreeView>

using namespace MailFoldersTest;
using LibFontAwesome::Glyph;

namespace {

// Paints one row straight through the delegate into an image, with no view or window involved, so
// two rows can be compared pixel by pixel. The option carries only the rectangle and the state, so
// two results differ only through the index or the selected flag.
QImage renderRow(MailboxItemDelegate& delegate, const QModelIndex& index, bool selected = false)
{
    QImage image(240, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without the fill, two paintings of the same row
    // could differ in the pixels the delegate leaves alone.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    delegate.paint(&painter, option, index);
    return image;
}

/// The proxy row of @p fullName in @p view's model.
QModelIndex rowOf(const QAbstractItemModel* model, const QString& fullName)
{
    // MatchFixedString on its own ignores case, so MatchCaseSensitive is added to keep names that
    // differ only in case apart. MatchRecursive is needed to reach nested folders such as
    // Projects/2026. One hit is enough.
    const QModelIndexList hits = model->match(model->index(0, 0), BaseMailboxItemModel::FullNameRole, fullName, 1,
        Qt::MatchRecursive | Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap);
    // With no hit, value(0) gives an invalid index instead of asserting, so callers can test for
    // absence with isValid().
    return hits.value(0);
}

// Selects a folder with a real mouse press at the centre of its row, so the view's own event
// handling is exercised too. If the row is missing, the failure is recorded and only this helper
// returns; the calling test runs on.
void clickRow(QTreeView* tree, const QString& fullName)
{
    const QModelIndex index = rowOf(tree->model(), fullName);
    QVERIFY2(index.isValid(), qPrintable(fullName));
    // The scroll has to come before visualRect(): it opens collapsed parents and brings the row
    // into the viewport. A row under a collapsed parent has an empty rectangle, and the click
    // would miss it.
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

/// Opens the picker's editor by a press on its row, types @p name and presses Return.
void enterName(EmailMoveWidget& picker, const QString& name)
{
    QTest::mouseClick(picker.createFolderRow(), Qt::LeftButton);
    // The press must have put the editor on top before anything is typed. The cast is there
    // because QCOMPARE needs both sides to have the same type.
    QCOMPARE(picker.stackedWidget()->currentWidget(), static_cast<QWidget*>(picker.editor()));
    picker.editor()->lineEdit()->setText(name);
    // The key goes to the line edit, as it would from a user. Callers then check that Return
    // confirms the name and leaves the dialog itself open.
    QTest::keyClick(picker.editor()->lineEdit(), Qt::Key_Return);
}

} // namespace

// One fixture serves the whole class, while init() sets up the folders before each test. Every
// test builds its own model, picker or dialog, so no widget state passes from one to the next.
class TestMailFolderWidgets : public QObject
{
    Q_OBJECT

private:
    MailTest::Fixture f;

private Q_SLOTS:
    // If this check fails, Qt Test runs none of the test functions, so they may take a started
    // fixture for granted.
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase() { f.stop(); }
    // Runs before every test function and again before every data row, so the folders named here
    // can be relied on throughout the class.
    void init()
    {
        // Team gets an access entry for a second user, while Projects gets none here.
        // sharedRowsCarryTheBadge() relies on that difference.
        auto acl = folder(QStringLiteral("Team"));
        Kestrune::Environment::ACLData list;
        list.addData(QStringLiteral("bob@example.test"), Kestrune::Environment::ACLRecord(ACLType::Lookup));
        acl->setACL(list);
        // Plans/2027 is added without a folder called Plans, which leaves Plans as a bare path
        // level. The last row of rowsShowTheirGlyphAndCounter_data() needs exactly that.
        useFolders(f,
            { acl, shared(QStringLiteral("~bob/Shared"), ACLType::Lookup | ACLType::Insert),
                folder(QStringLiteral("Plans/2027")) });
    }

    // Folder rows ------------------------------------------------------------------------

    void rowsShowTheirGlyphAndCounter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Glyph>("glyph");
        QTest::addColumn<int>("counter");
        // The inbox is the one row with a count other than zero, so it shows that counterValue()
        // reads real data.
        QTest::newRow("inbox") << "INBOX" << Glyph::Inbox << 2;
        QTest::newRow("drafts") << "Drafts" << Glyph::Pencil << 0;
        QTest::newRow("sent") << "Sent" << Glyph::PaperPlane << 0;
        QTest::newRow("trash") << "Trash" << Glyph::TrashCan << 0;
        QTest::newRow("junk") << "Junk" << static_cast<Glyph>(0xF65F) << 0;
        QTest::newRow("other") << "Projects" << Glyph::Folder << 0;
        // Shared and local folders use the plain folder glyph. Sharing is shown by the badge,
        // which sharedRowsCarryTheBadge() covers.
        QTest::newRow("shared") << "~bob/Shared" << Glyph::Folder << 0;
        QTest::newRow("local") << Local + "/Old" << Glyph::Folder << 0;
        QTest::newRow("server root has no rank") << "MRLN-SERVER-MAILBOX" << Glyph::Inbox << 0;
        // Plans comes only from the path Plans/2027, yet the model must still give it a valid
        // index and a folder glyph.
        QTest::newRow("a path level without folder") << "Plans" << Glyph::Folder << 0;
    }
    void rowsShowTheirGlyphAndCounter()
    {
        QFETCH(QString, name);
        QFETCH(Glyph, glyph);
        QFETCH(int, counter);
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        MailboxItemDelegate delegate;
        const QModelIndex index = model->mailboxItemIndex(name);
        QVERIFY(index.isValid());
        QCOMPARE(MailboxItemDelegate::glyphFor(index), glyph);
        QCOMPARE(delegate.counterValue(index), counter);
    }

    void sharedRowsCarryTheBadge()
    {
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        MailboxItemDelegate delegate;
        const QModelIndex team = model->mailboxItemIndex(QStringLiteral("Team"));
        const QModelIndex projects = model->mailboxItemIndex(QStringLiteral("Projects"));
        // The role is checked before the pixels, so a failure tells whether the model or the
        // painting is at fault.
        QVERIFY(team.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool());
        QVERIFY(!projects.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool());
        // Same glyph, the badge is the difference: compare only the icon box.
        const QRect icon(4, 0, 36, 32);
        // The two names differ, so whole rows would differ even without a badge. The crop keeps x
        // from 4 to 39 and leaves the rest of the row out.
        QVERIFY(renderRow(delegate, team).copy(icon) != renderRow(delegate, projects).copy(icon));
        // The index is the same on both sides, so only the selected state can make the images
        // differ.
        QVERIFY(renderRow(delegate, team, true) != renderRow(delegate, team));
    }

    void smallForms()
    {
        MailboxItemDelegateEditor editor;
        QCOMPARE(editor.height(), 32);
        QVERIFY(editor.findChild<QLineEdit*>(QStringLiteral("boxedInput")));
        editor.setText(QStringLiteral("Projects"));
        QCOMPARE(editor.text(), QStringLiteral("Projects"));

        MailboxItemDelegateHeaderForm header;
        QStyleOptionViewItem option;
        option.state = QStyle::State_Selected;
        header.setStyle(option);
        // The colour is read from the current theme rather than written out, so the check does not
        // depend on one palette.
        const QString accent = ThemeManager::instance()->colorString(ColorName::Accent);
        QVERIFY(header.styleSheet().contains(QStringLiteral("background-color: %1;").arg(accent)));
        // The same header is styled a second time, which shows that the accent background is
        // replaced and does not linger once the row is no longer selected.
        option.state = QStyle::State_None;
        header.setStyle(option);
        QVERIFY(header.styleSheet().contains(QStringLiteral("background-color: transparent;")));
        header.resize(60, 32);
        header.setText(QStringLiteral("A header far too long for sixty pixels of width"));
        header.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&header));
        // Polls while events are processed, because the label may only be shortened once layout
        // and painting have run.
        QTRY_VERIFY(header.isLabelElided());
    }

    // Folder picker ----------------------------------------------------------------------

    void pickerOpensOnTheServerPage()
    {
        EmailMoveWidget picker(f.agent.get());
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        QVERIFY(picker.isRemoteMailbox());
        // Nothing has been chosen yet, so there is no target to accept. The click on Projects/2026
        // below is what enables the button.
        QVERIFY(!picker.isOkEnabled());
        QCOMPARE(picker.createFolderRow()->text(), QStringLiteral("Create Mailbox"));
        const QModelIndex projects = rowOf(picker.treeView()->model(), QStringLiteral("Projects"));
        QVERIFY(picker.treeView()->isExpanded(projects));
        // Own server folders only: no local or shared folder on this page.
        QVERIFY(!rowOf(picker.treeView()->model(), Local + QStringLiteral("/Old")).isValid());
        QVERIFY(!rowOf(picker.treeView()->model(), QStringLiteral("~bob/Shared")).isValid());

        clickRow(picker.treeView(), QStringLiteral("Projects/2026"));
        QVERIFY(picker.isOkEnabled());
        QCOMPARE(picker.selectedMailboxName(), QStringLiteral("Projects/2026"));
        // Cancel is pressed while a valid folder is selected and OK is enabled, so a selection
        // alone must not accept the dialog.
        QTest::mouseClick(picker.findChild<QAbstractButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Rejected));
    }

    // An empty expected value means the typed text is refused; any other value is the full folder
    // name the picker must report.
    void pickerTakesANewName_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server") << false << "Reports"
                                << "Reports";
        QTest::newRow("local") << true << "Reports" << Local + "/Reports";
        // Both separators are removed and the outer blanks trimmed, so " a/b\c " becomes "abc".
        QTest::newRow("separators taken out") << false << " a/b\\c "
                                              << "abc";
        // Once the slash is gone only blanks remain, and trimming leaves an empty name.
        QTest::newRow("blank is no name") << false << " / "
                                          << "";
    }
    // Follows one typed name through the picker: entered, dropped for an existing folder, taken up
    // again, carried to the other page and accepted there.
    void pickerTakesANewName()
    {
        QFETCH(bool, local);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        EmailMoveWidget picker(f.agent.get());
        // The page is switched before the name is typed, so the local rows start with the Local
        // prefix in the selected name.
        if (local) {
            picker.setLocalMailboxPage();
        }
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        enterName(picker, typed);
        // OK depends on the cleaned name, not the raw text: " / " is not empty as typed but must
        // leave the button disabled.
        QCOMPARE(picker.isOkEnabled(), !expected.isEmpty());
        if (expected.isEmpty()) {
            // The editor stays open; Return did not accept the dialog.
            QVERIFY(picker.isVisible());
            QCOMPARE(picker.stackedWidget()->currentWidget(), static_cast<QWidget*>(picker.editor()));
            return;
        }
        QCOMPARE(picker.selectedMailboxName(), expected);
        QVERIFY(picker.isVisible());

        // An existing folder instead, then the new name again.
        clickRow(picker.treeView(), local ? Local + QStringLiteral("/Old") : QStringLiteral("Archive"));
        QCOMPARE(picker.selectedMailboxName(), local ? Local + QStringLiteral("/Old") : QStringLiteral("Archive"));
        // A name has already been entered, so one press on the row selects it again without any
        // typing.
        QTest::mouseClick(picker.createFolderRow(), Qt::LeftButton);
        QCOMPARE(picker.selectedMailboxName(), expected);

        // The other page keeps the name; only the prefix follows the page.
        QTest::mouseClick(picker.findChild<QAbstractButton*>(
                              local ? QStringLiteral("btnRemoteMailboxes") : QStringLiteral("btnLocalMailboxes")),
            Qt::LeftButton);
        // The press makes the new name the selection on the page just opened, where the checks
        // below read it.
        QTest::mouseClick(picker.createFolderRow(), Qt::LeftButton);
        const QString name = picker.enteredName();
        // enteredName() is the bare name, and the prefix comes from the current page. The "server"
        // row now stands on the local page, so Reports becomes Local + "/Reports"; the "local" row
        // has gone the other way and yields plain Reports.
        QCOMPARE(picker.selectedMailboxName(), local ? name : Local + QLatin1Char('/') + name);
        QTest::mouseClick(picker.findChild<QAbstractButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    void pickerRefusesDisabledTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("choosable");
        // All rows assume that Projects/2026 is the folder set as disabled in the test. The
        // refused rows are the folder itself, its subtree, its present parent, a folder that
        // already has a child called 2026, and the server root.
        QTest::newRow("the folder itself") << "Projects/2026" << false;
        QTest::newRow("a folder below it") << "Projects/2026/Q1" << false;
        QTest::newRow("its parent") << "Projects" << false;
        QTest::newRow("a folder holding its name") << "Archive" << false;
        QTest::newRow("the server root") << "MRLN-SERVER-MAILBOX" << false;
        // The counter-example: it shows that the picker refuses particular targets and not every
        // click.
        QTest::newRow("another folder") << "Sent" << true;
    }
    void pickerRefusesDisabledTargets()
    {
        QFETCH(QString, name);
        QFETCH(bool, choosable);
        // Adds Projects/2026/Q1 and Archive/2026, which the "below it" and "holding its name" rows
        // depend on. It comes before the picker is built so that its tree contains them.
        useFolders(f, { folder(QStringLiteral("Projects/2026/Q1")), folder(QStringLiteral("Archive/2026")) });
        EmailMoveWidget picker(f.agent.get());
        picker.setDisabledMailbox(QStringLiteral("Projects/2026"));
        // The server root is barred by a switch of its own, separate from the disabled folder.
        picker.disableSelectServerRoot(true);
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        clickRow(picker.treeView(), name);
        QCOMPARE(picker.isOkEnabled(), choosable);
        // The button and the name must agree: a refused click leaves no selected name behind, and
        // an allowed one does.
        QCOMPARE(picker.selectedMailboxName().isEmpty(), !choosable);
    }

    void pickerSearchesAndFilters()
    {
        EmailMoveWidget picker(f.agent.get());
        // Shared folders have to be asked for: pickerOpensOnTheServerPage() shows that they are
        // left out when no filter is set.
        picker.setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(
            BaseMailboxItemProxyModel::ServerFolders | BaseMailboxItemProxyModel::SharedFolders));
        picker.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&picker));
        QVERIFY(rowOf(picker.treeView()->model(), QStringLiteral("~bob/Shared")).isValid());
        // The lower-case text must still find Archive, so the search ignores case.
        picker.searchField()->setText(QStringLiteral("arch"));
        // This pointer is used again after the page changes. The picker must therefore keep one
        // model for both pages and change only its filtering.
        const QAbstractItemModel* model = picker.treeView()->model();
        QVERIFY(rowOf(model, QStringLiteral("Archive")).isValid());
        // The root's full name does not contain "arch", yet the root must stay in the tree while
        // the search is active.
        QVERIFY(rowOf(model, QStringLiteral("MRLN-SERVER-MAILBOX")).isValid());
        QVERIFY(!rowOf(model, QStringLiteral("Projects")).isValid());
        // Cleared before the page changes, so the search text cannot hide the local rows checked
        // next.
        picker.searchField()->clear();
        // The Local page shows the archive, whatever the server filter.
        QTest::mouseClick(picker.findChild<QAbstractButton*>(QStringLiteral("btnLocalMailboxes")), Qt::LeftButton);
        QVERIFY(picker.isLocalMailbox());
        QVERIFY(rowOf(model, Local + QStringLiteral("/Old/2020")).isValid());
        QVERIFY(!rowOf(model, QStringLiteral("Archive")).isValid());
    }

    // Create and rename dialog ------------------------------------------------------------

    void dialogBuildsFullNames_data()
    {
        // The mode travels through the table as an int and is cast back to DialogMode when the
        // dialog is built.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const int create = int(DialogMode::Create);
        const int rename = int(DialogMode::Rename);
        QTest::newRow("below a parent, separators out") << create << "Projects"
                                                        << "a/b\\c"
                                                        << "Projects/abc";
        // The server root is a row in the tree but not part of a path, so its name must not appear
        // in front of Reports.
        QTest::newRow("top level below the server root") << create << "MRLN-SERVER-MAILBOX"
                                                         << "Reports"
                                                         << "Reports";
        QTest::newRow("local") << create << Local << "Reports" << Local + "/Reports";
        QTest::newRow("only separators") << create << "Projects"
                                         << "/\\"
                                         << "";
        QTest::newRow("only blanks") << create << "Projects"
                                     << "   "
                                     << "";
        // Archive already exists with exactly this spelling, so OK stays disabled. The next row
        // differs only in case and is accepted, so the comparison is case-sensitive.
        QTest::newRow("existing name") << create << "MRLN-SERVER-MAILBOX"
                                       << "Archive"
                                       << "";
        QTest::newRow("differs only in case") << create << "MRLN-SERVER-MAILBOX"
                                              << "archive"
                                              << "archive";
        // Only the last level is replaced: Projects/2026 with 2027 typed gives Projects/2027.
        QTest::newRow("rename keeps the parent") << rename << "Projects/2026"
                                                 << "2027"
                                                 << "Projects/2027";
        QTest::newRow("rename at the top") << rename << "Archive"
                                           << "Old"
                                           << "Old";
        // An unchanged name leaves nothing to rename, so it is refused like an empty one.
        QTest::newRow("rename to its own name") << rename << "Projects/2026"
                                                << "2026"
                                                << "";
    }
    void dialogBuildsFullNames()
    {
        QFETCH(int, mode);
        QFETCH(QString, index);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        MailboxItemProxyModel proxy;
        // The model and the proxy are declared before the dialog, so they are destroyed after it
        // and stay valid for as long as it uses them.
        proxy.setSourceModel(model.get());
        MailboxItemDelegate delegate;
        // The index means different things by mode: the parent of the new folder for Create, the
        // folder being renamed for Rename.
        MailboxCreateRenameDialog dialog(f.manager, &proxy, &delegate, rowOf(&proxy, index), DialogMode(mode), nullptr);
        dialog.nameField()->setText(typed);
        QCOMPARE(dialog.okButton()->isEnabled(), !expected.isEmpty());
        if (!expected.isEmpty()) {
            QCOMPARE(dialog.newName(), expected);
        }
    }

    void dialogSavesOnReturnOnlyWhenValid()
    {
        // The request checks below expect exact numbers, so the server is reset before the dialogs
        // do anything.
        f.server.reset();
        std::unique_ptr<MailboxItemModel> model(MailboxItemModel::createMailboxItemModel(f.agent.get(), true));
        MailboxItemProxyModel proxy;
        proxy.setSourceModel(model.get());
        {
            MailboxCreateRenameDialog dialog(
                f.manager, &proxy, nullptr, rowOf(&proxy, QStringLiteral("Projects")), DialogMode::Create, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Creating new Mailbox"));
            dialog.show();
            // A lone slash leaves an empty name, so Return must neither close the dialog nor set a
            // result.
            dialog.nameField()->setText(QStringLiteral("/"));
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.resultName().isEmpty());
            // The slash is dropped, so Q/3 becomes Q3 and the full name Projects/Q3.
            dialog.nameField()->setText(QStringLiteral("Q/3"));
            QTest::keyClick(&dialog, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.resultName(), QStringLiteral("Projects/Q3"));
        }
        // The dialog is accepted before the server has necessarily seen the request, hence the
        // polling. Exactly one request also shows that the earlier Return with "/" sent nothing.
        QTRY_COMPARE(f.requests(QStringLiteral("mailboxCreate")).size(), 1);
        QVERIFY(f.requests(QStringLiteral("mailboxCreate")).first().contains(QStringLiteral("mailbox=Projects/Q3")));
        // The model was built before the folder existed, so it has to pick up the new folder by
        // itself.
        QTRY_VERIFY(model->hasMailboxItem(QStringLiteral("Projects/Q3")));

        {
            MailboxCreateRenameDialog dialog(
                f.manager, &proxy, nullptr, rowOf(&proxy, Local + QStringLiteral("/Old")), DialogMode::Rename, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Renaming Old mailbox"));
            // This dialog is not shown, so isVisible() would be false for every child. isHidden()
            // tells whether the picker itself was hidden, as it must be when renaming.
            QVERIFY(dialog.parentPicker()->isHidden());
            dialog.nameField()->setText(QStringLiteral("Older"));
            dialog.save();
        }
        // Checked without polling: a local rename has to be finished when save() returns. The
        // child 2020 must have moved along with its parent.
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(Local + QStringLiteral("/Older/2020")));
        QVERIFY(model->hasMailboxItem(Local + QStringLiteral("/Older/2020")));
        // Renaming a local folder must not reach the server.
        QVERIFY(f.requests(QStringLiteral("mailboxRename")).isEmpty());
    }

    void dialogFollowsTheModel()
    {
        MailboxItemModel model(f.agent.get());
        model.createRootServerMailbox(QStringLiteral("Server Mailboxes"));
        model.addServerMailbox(folder(QStringLiteral("Projects")));
        // No index is passed here, so the dialog chooses its parent itself; the next check expects
        // the first top-level row, the server root.
        MailboxCreateRenameDialog dialog(f.manager, &model, nullptr, DialogMode::Create, nullptr);
        QCOMPARE(dialog.parentPicker()->selectedIndex(), model.index(0, 0));
        QVERIFY(dialog.parentLabel()->isEnabled());
        // Empties the model under the open dialog. With no possible parent left, both the label
        // and the picker must be disabled.
        model.clear();
        QVERIFY(!dialog.parentLabel()->isEnabled());
        QVERIFY(!dialog.parentPicker()->isEnabled());
        // A new root is enough to enable the picker again, so the dialog must react to rows
        // arriving as well as to their removal.
        model.createRootServerMailbox(QStringLiteral("Server Mailboxes"));
        QVERIFY(dialog.parentPicker()->isEnabled());
    }
};

QTEST_MAIN(TestMailFolderWidgets)
#include "tst_mailfolderwidgets.moc"
