#include "../TestAccounts.h"
#include "AccessRights/ACLDialog.h"
#include "AccessRights/AclUserWidget.h"
#include "AccessRights/CustomAclMenu.h"
#include "Forms/UtilityClasses/AppButton.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

using namespace Kestrune::Environment;

namespace {
constexpr ACLTypes L = ACLType::Lookup;
constexpr ACLTypes R = ACLType::Read;
constexpr ACLTypes W = ACLType::Write;

/// Runs @p action and returns the text of the message box it opens (closing it),
/// or an empty string when none opened.
QString messageBoxTextOf(const std::function<void()>& action)
{
    QString text;
    QTimer poll;
    poll.setInterval(10);
    // A modal box runs its own event loop inside action(), so code after the call cannot close it;
    // the timer fires within that nested loop instead. The cast skips any other modal widget, and
    // the text is copied before accept() ends the box. If several boxes open in turn, the last
    // text wins.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    // Must start before action(), which does not return while a box is open.
    poll.start();
    action();
    return text;
}

void typeAndAdd(ACLDialog& dialog, const QString& text)
{
    QLineEdit* edit = dialog.form().lePeer;
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// Triggers "Delete" in the row's rights menu and lets the queued removal run.
void removeRow(AclUserWidget* row)
{
    CustomAclMenu* control = row->aclMenu();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    // The click has to return with the menu still open, and last() needs at least one match, so a
    // menu under another object name would break this helper.
    auto* menu = control->findChildren<LibUi::PopupMenu*>(QStringLiteral("aclMenu")).last();
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Delete")) {
            action->trigger();
        }
    }
    menu->close();
    // Two steps are needed: processEvents() runs the queued removal, but deferred deletions posted
    // at this loop level stay pending until they are sent explicitly. Treat the row pointer as
    // dangling afterwards.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps the order of rows(), so comparing against this list checks sorting as well as content.
QStringList rowAddresses(const ACLDialog& dialog)
{
    QStringList addresses;
    for (AclUserWidget* row : dialog.rows()) {
        addresses << row->address();
    }
    return addresses;
}

// zoe is inserted before anna, so a dialog that kept insertion order would fail the ordering test.
// anna is stored bare, zoe with a foreign server.
ACLData twoGrantees()
{
    ACLData data;
    data.addData("zoe@other.test", ACLRecord(L | R));
    data.addData("anna", ACLRecord(L | R | W));
    return data;
}
} // namespace

class TestAclDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        // A failure here makes Qt Test skip the remaining tests, which rely on this account.
        QVERIFY(TestAccounts::seed({ QStringLiteral("me@example.test") }, QStringLiteral("example.test")));
    }

    void emptyListIsPrivate()
    {
        ACLDialog dialog(DomainType::Calendar, "Calendar", ACLData());
        dialog.show();
        QCOMPARE(dialog.form().lblShareCount->text(), QStringLiteral("Available only to me"));
        QVERIFY(dialog.rows().isEmpty());
        QCOMPARE(dialog.form().defaultAcl->text(), QStringLiteral("Read"));
        QVERIFY(!dialog.form().btnAdd->isEnabled());
        // isVisible() is true only once the parent window is shown, hence the show() above.
        QVERIFY(dialog.form().cbSubfolders->isVisible());
        QVERIFY(dialog.subfoldersChecked());
    }

    void listShowsOneRowPerGranteeInKeyOrder()
    {
        ACLDialog dialog(DomainType::Mail, "INBOX", twoGrantees());
        QCOMPARE(dialog.form().lblShareCount->text(), QStringLiteral("Available to 2 user"));
        QCOMPARE(rowAddresses(dialog), (QStringList { "anna@example.test", "zoe@other.test" }));
        // Lookup, read and write together match no named choice and read as "Custom"; lookup with
        // read is "Read".
        QCOMPARE(dialog.rows().first()->aclMenu()->text(), QStringLiteral("Custom"));
        QCOMPARE(dialog.rows().last()->aclMenu()->text(), QStringLiteral("Read"));
    }

    // A grantee of the account's server is one grantee whether written bare, with
    // the server, or with the server in other letter case.
    void duplicateGranteesAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("bare name") << "anna";
        QTest::newRow("with the server") << "anna@example.test";
        QTest::newRow("server in capitals") << "anna@EXAMPLE.Test";
        QTest::newRow("outside address") << "zoe@other.test";
    }

    void duplicateGranteesAreRefused()
    {
        QFETCH(QString, typed);
        ACLDialog dialog(DomainType::Mail, "INBOX", twoGrantees());
        dialog.show();
        const QString message = messageBoxTextOf([&] { typeAndAdd(dialog, typed); });
        QCOMPARE(message, QStringLiteral("Current peer already exists!"));
        QCOMPARE(dialog.rows().size(), 2);
        // A refused entry stays in the field exactly as typed, without being normalised.
        QCOMPARE(dialog.form().lePeer->text(), typed);
    }

    void returnInAnEmptyFieldWarnsInsteadOfClosing()
    {
        ACLDialog dialog(DomainType::Mail, "INBOX", ACLData());
        dialog.show();
        // The spy has to be connected before the key press; a Return that reached the dialog's
        // default handling could close it and would be counted here.
        QSignalSpy finished(&dialog, &QDialog::finished);
        const QString message = messageBoxTextOf([&] { QTest::keyClick(dialog.form().lePeer, Qt::Key_Return); });
        QCOMPARE(message, QStringLiteral("Current text is empty!"));
        QCOMPARE(finished.count(), 0);
    }

    void addButtonFollowsTheFieldAfterTheEventLoop()
    {
        ACLDialog dialog(DomainType::Mail, "INBOX", ACLData());
        dialog.show();
        QTest::keyClicks(dialog.form().lePeer, "bo");
        QVERIFY(!dialog.form().btnAdd->isEnabled());
        QTRY_VERIFY(dialog.form().btnAdd->isEnabled());
        // Checked without waiting, so the rights button must have switched by the time btnAdd
        // does.
        QVERIFY(dialog.form().defaultAcl->isEnabled());
        dialog.form().lePeer->clear();
        QTRY_VERIFY(!dialog.form().btnAdd->isEnabled());
        QVERIFY(!dialog.form().defaultAcl->isEnabled());
    }

    void addingAndSavingGivesTheChangeSet()
    {
        ACLDialog dialog(DomainType::Mail, "INBOX", twoGrantees());
        dialog.show();
        typeAndAdd(dialog, "bob");
        // Only the address part of a "Name <address>" entry becomes the grantee.
        typeAndAdd(dialog, "Carl Outside <carl@other.test>");
        QCOMPARE(dialog.form().lePeer->text(), QString());
        QCOMPARE(rowAddresses(dialog),
            (QStringList { "anna@example.test", "bob@example.test", "carl@other.test", "zoe@other.test" }));

        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::mouseClick(dialog.form().btnSave, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        const ACLData changes = dialog.difference();
        QCOMPARE(changes.allPeers(), (QList<QString> { "bob", "carl@other.test" }));
        QCOMPARE(changes.getACL("bob").acl(), L | R);
        QCOMPARE(dialog.result().size(), 4);
    }

    void removedGranteesAreClearedUnlessAddedAgain()
    {
        ACLDialog dialog(DomainType::Mail, "INBOX", twoGrantees());
        dialog.show();
        removeRow(dialog.rows().first());
        QCOMPARE(rowAddresses(dialog), QStringList { "zoe@other.test" });

        ACLDialog again(DomainType::Mail, "INBOX", twoGrantees());
        again.show();
        removeRow(again.rows().first());
        typeAndAdd(again, "anna");

        QTest::mouseClick(dialog.form().btnSave, Qt::LeftButton);
        // A removed grantee is not simply dropped: it stays in the result and in the difference
        // with mode clear.
        QCOMPARE(dialog.result().mode("anna"), ACLRecord::clear);
        QCOMPARE(dialog.difference().mode("anna"), ACLRecord::clear);

        QTest::mouseClick(again.form().btnSave, Qt::LeftButton);
        // Adding anna again cancels the clear mark, and the earlier write right does not come
        // back: L | R | W becomes L | R.
        QCOMPARE(again.result().mode("anna"), ACLRecord::null);
        QCOMPARE(again.result().getACL("anna").acl(), L | R); // the row's new rights
    }

    void savingNothingChangedRejects()
    {
        ACLDialog dialog(DomainType::Folder, "/docs", twoGrantees());
        dialog.show();
        typeAndAdd(dialog, "bob");
        // The rows are now anna, bob, zoe, so index 1 is the bob just added. Adding and removing
        // him cancels out and leaves no clear entry, as he was not in the initial list.
        removeRow(dialog.rows().at(1));
        // Unticking subfolders does not count as a change by itself, so Save still rejects.
        dialog.setSubfoldersChecked(false);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(dialog.form().btnSave, Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(dialog.result().allPeers(), twoGrantees().allPeers());
        QVERIFY(dialog.difference().isEmpty());
    }

    void fileHidesSubfoldersButKeepsThemChecked()
    {
        ACLDialog dialog(DomainType::File, "/docs/plan.txt", ACLData());
        dialog.show();
        QVERIFY(!dialog.form().cbSubfolders->isVisible());
        QVERIFY(dialog.subfoldersChecked());
    }

    // The header's icon is the object's kind: a file for a stored file (it showed a folder).
    void theIconIsTheObjectsKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint>("glyph");
        QTest::newRow("a stored file") << int(DomainType::File) << 0xF15Bu;
        QTest::newRow("a storage folder") << int(DomainType::Folder) << 0xF07Bu;
        QTest::newRow("a mail folder") << int(DomainType::Mail) << 0xF07Bu;
    }
    void theIconIsTheObjectsKind()
    {
        QFETCH(int, type);
        QFETCH(uint, glyph);
        ACLDialog dialog(DomainType(type), "/docs/plan.txt", ACLData());
        // Style, colour and size must equal those the dialog uses, or the images differ even with
        // the right glyph.
        const QImage expected = LibFontAwesome::Rasterize(
            LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(glyph), QColor(QLatin1String("#50C7FF")), 40)
                                    .toImage();
        // Compared as QImage because its equality operator looks at pixel content, which QPixmap
        // does not offer.
        QCOMPARE(dialog.form().lblFolderIcon->pixmap(Qt::ReturnByValue).toImage(), expected);
        // The two glyphs differ: the comparison tells them apart.
        QVERIFY(LibFontAwesome::Rasterize(
                    LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF15B), QColor(QLatin1String("#50C7FF")), 40)
                    .toImage()
            != LibFontAwesome::Rasterize(
                LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF07B), QColor(QLatin1String("#50C7FF")), 40)
                   .toImage());
    }

    void objectNameIsPlainText()
    {
        ACLDialog dialog(DomainType::Mail, "<b>Shared</b>", ACLData());
        // With QLabel's default automatic format the tags would be rendered as bold text instead
        // of being shown as part of the name.
        QCOMPARE(dialog.form().lblFilename->textFormat(), Qt::PlainText);
    }
};

// Supplies main() with a QApplication, which widgets require. The moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAclDialog)
#include "tst_acldialog.moc"
