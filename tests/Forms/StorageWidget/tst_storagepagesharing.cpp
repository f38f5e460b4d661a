// Sharing from the storage page against alice's storage on the loopback server: "Share link"
// puts the link on the clipboard once the server took the new password and copies it at once
// afterwards, "Revoke link" takes it away, "Share to User..." writes the access list through
// the access-rights dialog (to the folders below as well), and the subscription button and
// "Unsubscribe" follow what bob shares with alice.

#include "StoragePageTestSupport.h"

#include "AccessRights/ACLDialog.h"
#include "AccessRights/AclUserWidget.h"
#include "Forms/StorageWidget/FileInfoForm.h"
#include "Forms/StorageWidget/StorageWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/SubscribeWidget.h"
#include "Storage/StorageFileDirItem.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

using Kestrune::Storage::StorageBase;
using namespace StoragePageTest;

namespace {

/// Selects one row of the table, as a click does, and prepares the context menu for it.
bool select(StorageWidget& page, const QString& name)
{
    QTableView* table = page.form().tableView;
    const QModelIndex index = tableRow(page, name);
    if (!index.isValid()) {
        return false;
    }
    table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    Q_EMIT table->clicked(index);
    return page.prepareContextMenu(page.getSelectedIndexes());
}

bool shown(const StorageWidget& page, StorageWidget::MenuEntry entry)
{
    return page.menuAction(entry)->isVisible() && page.menuAction(entry)->isEnabled();
}

/// The top-level row of the tree whose text holds @p text.
QModelIndex topLevel(const QTreeView* tree, const QString& text)
{
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        const QModelIndex index = tree->model()->index(row, 0);
        if (index.data().toString().contains(text)) {
            return index;
        }
    }
    return {};
}

/// Selects the top-level row of the user @p user in the tree, as a click does, once it is there.
bool selectUserRoot(QTreeView* tree, const QString& user)
{
    QModelIndex root;
    if (!MaerluneTest::waitFor([&] { return (root = topLevel(tree, user)).isValid(); }, 5000)) {
        return false;
    }
    tree->selectionModel()->select(root, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->setCurrentIndex(root);
    Q_EMIT tree->clicked(root);
    return true;
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

/// The status and body of a GET of @p link, as a browser given the link would ask.
QPair<int, QByteArray> fetch(const QString& link)
{
    QNetworkAccessManager network;
    QScopedPointer<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(link))));
    QSignalSpy finished(reply.data(), &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000)) {
        return { -1, QByteArray() };
    }
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll() };
}

} // namespace

class TestStoragePageSharing : public QObject
{
    Q_OBJECT

    PageEnvironment m_env;

    XimssTest::Account* alice(XimssTest::ServerState& state) { return state.findAccount(QStringLiteral("alice")); }

    QString serverPassword(const QString& path)
    {
        QString password;
        m_env.session.server.withState(
            [&](XimssTest::ServerState& state) { password = alice(state)->fileAccessPasswords.value(path); });
        return password;
    }

    QMap<QString, QString> serverAcl(const QString& path)
    {
        QMap<QString, QString> acl;
        m_env.session.server.withState(
            [&](XimssTest::ServerState& state) { acl = alice(state)->fileAcls.value(path); });
        return acl;
    }

    std::unique_ptr<StorageWidget> openPage()
    {
        auto page = std::make_unique<StorageWidget>();
        page->resize(1200, 700);
        page->show();
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_env.start());
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("docs/sub/b.txt")), 10000);
        // bob shares his folder Plans with alice.
        m_env.session.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account bob;
            bob.login = QStringLiteral("bob");
            bob.password = QStringLiteral("bob-password");
            bob.userName = QStringLiteral("bob@example.test");
            bob.files.insert(QStringLiteral("Plans/q1.txt"), { "first", QDateTime::currentDateTimeUtc() });
            bob.files.insert(QStringLiteral("Private/x.txt"), { "x", QDateTime::currentDateTimeUtc() });
            bob.fileAcls.insert(QStringLiteral("Plans"), { { QStringLiteral("alice"), QStringLiteral("r") } });
            state.accounts.insert(bob.login, bob);
        });
    }

    void init()
    {
        m_env.settings->clear();
        m_env.settings->sync();
    }

    void shareLinkCopiesTheLinkOnceSharedAndRevokeTakesItAway()
    {
        auto page = openPage();
        QTRY_VERIFY(tableRow(*page, QStringLiteral("top.txt")).isValid());
        const QSharedPointer<StorageBase> entry = m_env.manager()->findStorageFromRoot(QStringLiteral("top.txt"));
        QGuiApplication::clipboard()->clear();

        QVERIFY(select(*page, QStringLiteral("top.txt")));
        QCOMPARE(page->menuAction(StorageWidget::ShareLink)->text(), QStringLiteral("Share link"));
        QVERIFY(!shown(*page, StorageWidget::RevokeLink));
        page->menuAction(StorageWidget::ShareLink)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!clipboardText().isEmpty(), 10000);
        QCOMPARE(entry->accessPwd().size(), 10);
        QCOMPARE(serverPassword(QStringLiteral("top.txt")), entry->accessPwd());
        QCOMPARE(clipboardText(), m_env.manager()->composeSharedLink(entry));
        // The link opens the file.
        const QString link = clipboardText();
        QCOMPARE(fetch(link), qMakePair(200, QByteArray("top")));

        // Shared now: the entry copies its link at once, without a request.
        const int writes = m_env.session.requests(QStringLiteral("fileAttrWrite")).size();
        QGuiApplication::clipboard()->clear();
        QSignalSpy copied(page.get(), &StorageWidget::copyLinkToClipboard);
        QVERIFY(select(*page, QStringLiteral("top.txt")));
        QCOMPARE(page->menuAction(StorageWidget::ShareLink)->text(), QStringLiteral("Copy link"));
        page->menuAction(StorageWidget::ShareLink)->trigger();
        QCOMPARE(clipboardText(), m_env.manager()->composeSharedLink(entry));
        QCOMPARE(copied.count(), 1);
        QCOMPARE(m_env.session.requests(QStringLiteral("fileAttrWrite")).size(), writes);

        QVERIFY(shown(*page, StorageWidget::RevokeLink));
        page->menuAction(StorageWidget::RevokeLink)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(entry->accessPwd().isEmpty(), 10000);
        QVERIFY(serverPassword(QStringLiteral("top.txt")).isEmpty());
        QCOMPARE(fetch(link).first, 404);
        QVERIFY(select(*page, QStringLiteral("top.txt")));
        QCOMPARE(page->menuAction(StorageWidget::ShareLink)->text(), QStringLiteral("Share link"));
    }

    void shareToUserWritesTheAccessListWithItsSubfolders()
    {
        auto page = openPage();
        QTRY_VERIFY(tableRow(*page, QStringLiteral("docs")).isValid());
        QVERIFY(select(*page, QStringLiteral("docs")));
        QVERIFY(shown(*page, StorageWidget::ShareToUser));
        const Ui_FileInfoForm& panel = page->form().fileInfoWidget->form();
        QVERIFY(page->form().fileInfoWidget->isVisible());
        QCOMPARE(panel.btnViewAcl->text(), QStringLiteral("Available only to me"));
        const int listings = m_env.session.requests(QStringLiteral("fileList")).size();
        QString objectName;
        whenModal([&objectName](QWidget* modal) {
            auto* dialog = qobject_cast<ACLDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            objectName = dialog->windowTitle();
            QLineEdit* edit = dialog->form().lePeer;
            QTest::keyClicks(edit, QStringLiteral("bob"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::mouseClick(dialog->form().btnSave, Qt::LeftButton);
        });
        page->menuAction(StorageWidget::ShareToUser)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(serverAcl(QStringLiteral("docs")).contains(QStringLiteral("bob")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(serverAcl(QStringLiteral("docs/sub")).contains(QStringLiteral("bob")), 10000);
        QVERIFY(serverAcl(QStringLiteral("docs/a.txt")).isEmpty()); // files below keep theirs
        QTRY_VERIFY(
            m_env.manager()->findStorageFromRoot(QStringLiteral("docs"))->acl().contains(QStringLiteral("bob")));
        // The panel tells the new list at once, without a listing in between.
        QTRY_COMPARE(panel.btnViewAcl->text(), QStringLiteral("Available to 1 user(s)"));
        QCOMPARE(m_env.session.requests(QStringLiteral("fileList")).size(), listings);
    }

    // The account reaches its server by an address (127.0.0.1) that is not its domain: a
    // grantee typed by name is of the account's domain, bob@example.test, and typed with that
    // domain he is the same grantee. His row said bob@127.0.0.1, and bob@example.test was
    // taken as a second grantee.
    void aGranteeTypedByNameIsOfTheAccountsDomain()
    {
        auto page = openPage();
        QTRY_VERIFY(tableRow(*page, QStringLiteral("top.txt")).isValid());
        QVERIFY(select(*page, QStringLiteral("top.txt")));
        QStringList rows;
        QString warning;
        whenModal([&rows, &warning](QWidget* modal) {
            auto* dialog = qobject_cast<ACLDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            QLineEdit* edit = dialog->form().lePeer;
            QTest::keyClicks(edit, QStringLiteral("bob"));
            QTest::keyClick(edit, Qt::Key_Return);
            // The warning about the same grantee, closed once it is open.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&warning] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    warning = box->text();
                    box->accept();
                }
            });
            closer.start(10);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("bob@example.test"));
            QTest::keyClick(edit, Qt::Key_Return);
            closer.stop();
            for (AclUserWidget* row : dialog->rows()) {
                rows << row->address();
            }
            QTest::mouseClick(dialog->form().btnSave, Qt::LeftButton);
        });
        page->menuAction(StorageWidget::ShareToUser)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!serverAcl(QStringLiteral("top.txt")).isEmpty(), 10000);
        QCOMPARE(rows, QStringList { QStringLiteral("bob@example.test") });
        QCOMPARE(warning, QStringLiteral("Current peer already exists!"));
        QCOMPARE(serverAcl(QStringLiteral("top.txt")).keys(), QStringList { QStringLiteral("bob") });
    }

    // The access dialog runs the event loop: while it is open the tree may be read again (the
    // folder's item replaced) or the folder may leave it. Save acts on the folder as it is then.
    void theAccessDialogActsOnTheFolderAsItIsWhenSaved()
    {
        m_env.session.setServerFile(QStringLiteral("team/plan.txt"), "plan");
        m_env.manager()->refreshStorageFileDir(QString());
        auto page = openPage();
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(*page, QStringLiteral("team")).isValid(), 10000);
        // Once the dialog is open "team" leaves the tree; then @p meanwhile, and bob is given
        // rights.
        const auto whenTheDialogIsOpen = [&](std::function<void()> meanwhile) {
            whenModal([&, meanwhile](QWidget* modal) {
                auto* dialog = qobject_cast<ACLDialog*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                m_env.manager()->localRemoveStorage(m_env.manager()->findStorageFromRoot(QStringLiteral("team")));
                QTRY_VERIFY(!tableRow(*page, QStringLiteral("team")).isValid());
                meanwhile();
                QLineEdit* edit = dialog->form().lePeer;
                QTest::keyClicks(edit, QStringLiteral("bob"));
                QTest::keyClick(edit, Qt::Key_Return);
                QTest::mouseClick(dialog->form().btnSave, Qt::LeftButton);
            });
        };

        // Read again while the dialog is open: the new item takes the rights.
        QVERIFY(select(*page, QStringLiteral("team")));
        bool replaced = false;
        whenTheDialogIsOpen([&]() {
            m_env.manager()->refreshStorageFileDir(QString());
            QTRY_VERIFY_WITH_TIMEOUT(tableRow(*page, QStringLiteral("team")).isValid(), 10000);
            replaced = true;
        });
        page->menuAction(StorageWidget::ShareToUser)->trigger();
        QVERIFY(replaced);
        QTRY_VERIFY_WITH_TIMEOUT(serverAcl(QStringLiteral("team")).contains(QStringLiteral("bob")), 10000);
        QTRY_VERIFY(
            m_env.manager()->findStorageFromRoot(QStringLiteral("team"))->acl().contains(QStringLiteral("bob")));

        // Gone from the tree while the dialog is open: nothing is written, and the page says why.
        m_env.session.server.withState(
            [&](XimssTest::ServerState& state) { alice(state)->fileAcls.remove(QStringLiteral("team")); });
        m_env.manager()->refreshStorageFileDir(QString());
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_env.manager()->findStorageFromRoot(QStringLiteral("team"))->acl().contains(QStringLiteral("bob")),
            10000);
        QTRY_VERIFY(tableRow(*page, QStringLiteral("team")).isValid());
        QVERIFY(select(*page, QStringLiteral("team")));
        const int writes = m_env.session.requests(QStringLiteral("fileAttrWrite")).size();
        QString told;
        whenTheDialogIsOpen([&]() { answerWith(QStringLiteral("OK"), &told); });
        page->menuAction(StorageWidget::ShareToUser)->trigger();
        QTRY_COMPARE(
            told, QStringLiteral("\"team\" is no longer in the file storage; its access rights were not changed."));
        QCOMPARE(m_env.session.requests(QStringLiteral("fileAttrWrite")).size(), writes);
        QVERIFY(serverAcl(QStringLiteral("team")).isEmpty());

        // The tree read once more without the folder, and that reading over before the tests
        // after this one change the tree.
        m_env.session.setServerFile(QStringLiteral("team/plan.txt"), QByteArray());
        m_env.manager()->refreshStorageFileDir(QString());
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("docs/sub/b.txt")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.manager()->findStorageFromRoot(QStringLiteral("team")), 10000);
    }

    void theSubscriptionButtonAndUnsubscribeFollowWhatBobShares()
    {
        auto page = openPage();
        QTRY_VERIFY(tableRow(*page, QStringLiteral("docs")).isValid());
        QTest::mouseClick(page->form().btnFolderSubscribe, Qt::LeftButton);
        const auto panels = page->findChildren<SubscribeWidget*>();
        QCOMPARE(panels.size(), 1);
        SubscribeWidget* panel = panels.first();
        QLineEdit* edit = panel->form().searchWidget->getLineEdit();
        QTest::keyClicks(edit, QStringLiteral("bob"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(panel->folderItems().contains(QStringLiteral("Plans")), 10000);
        QVERIFY(!panel->folderItems().contains(QStringLiteral("Private")));
        panel->folderItems().value(QStringLiteral("Plans"))->setCheckState(0, Qt::Checked);
        QTest::mouseClick(panel->form().btnSubscribe, Qt::LeftButton);

        // The shared folder appears under bob at the top of the tree, beside "My Files".
        QTRY_VERIFY_WITH_TIMEOUT(m_env.manager()->findStorageFromRoot(QStringLiteral("~bob/Plans/q1.txt")), 10000);
        QTreeView* tree = page->form().treeView;
        QModelIndex bob;
        QTRY_VERIFY((bob = topLevel(tree, QStringLiteral("bob"))).isValid());
        tree->setCurrentIndex(bob);
        QTRY_VERIFY(tableRow(*page, QStringLiteral("Plans")).isValid());
        QVERIFY(select(*page, QStringLiteral("Plans")));
        QVERIFY(shown(*page, StorageWidget::Unsubscribe));
        QVERIFY(!shown(*page, StorageWidget::ShareLink));
        QVERIFY(!shown(*page, StorageWidget::ShareToUser));
        // Share link never acts on another user's entry, whatever calls it.
        page->menuAction(StorageWidget::ShareLink)->trigger();

        QString question;
        whenModal([&question](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        page->menuAction(StorageWidget::Unsubscribe)->trigger();
        QCOMPARE(question, QStringLiteral("Unsubscribe?"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.manager()->findStorageFromRoot(QStringLiteral("~bob/Plans")), 10000);
        QStringList subscriptions;
        m_env.session.server.withState(
            [&](XimssTest::ServerState& state) { subscriptions = alice(state)->fileSubscriptions; });
        QVERIFY(subscriptions.isEmpty());
        QVERIFY(m_env.session.requests(QStringLiteral("fileAttrWrite")).isEmpty()
            || m_env.session.requests(QStringLiteral("fileAttrWrite")).last().attribute(QStringLiteral("fileName"))
                != QLatin1String("~bob/Plans"));
    }

    void modifySubscriptionOpensThePanelOnTheUsersFolders()
    {
        auto page = openPage();
        StorageManager* storage = m_env.manager();
        storage->addSubscription({ QStringLiteral("~bob/Plans") });
        QTRY_VERIFY_WITH_TIMEOUT(storage->findStorageFromRoot(QStringLiteral("~bob/Plans/q1.txt")), 10000);
        QTreeView* tree = page->form().treeView;
        QVERIFY(selectUserRoot(tree, QStringLiteral("bob")));
        // "Modify Subscription..." of the menu on bob's root: bob's folders, the subscribed one ticked.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "onUpdateSub"));
        const auto panels = page->findChildren<SubscribeWidget*>();
        QCOMPARE(panels.size(), 1);
        SubscribeWidget* panel = panels.first();
        QTRY_VERIFY_WITH_TIMEOUT(panel->folderItems().contains(QStringLiteral("Plans")), 10000);
        QCOMPARE(panel->folderItems().value(QStringLiteral("Plans"))->checkState(0), Qt::Checked);
        panel->folderItems().value(QStringLiteral("Plans"))->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(panel->form().btnSubscribe, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!storage->findStorageFromRoot(QStringLiteral("~bob/Plans")), 10000);
        QTRY_VERIFY(!topLevel(tree, QStringLiteral("bob")).isValid());
        QStringList subscriptions;
        m_env.session.server.withState(
            [&](XimssTest::ServerState& state) { subscriptions = alice(state)->fileSubscriptions; });
        QCOMPARE(subscriptions, QStringList());
    }

    void unsubscribeFromUserEndsEverySubscriptionBelowBob()
    {
        m_env.session.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* bob = state.findAccount(QStringLiteral("bob"));
            bob->files.insert(QStringLiteral("Deep/Inner/r.txt"), { "r", QDateTime::currentDateTimeUtc() });
            bob->fileAcls.insert(QStringLiteral("Deep/Inner"), { { QStringLiteral("alice"), QStringLiteral("r") } });
        });
        auto page = openPage();
        StorageManager* storage = m_env.manager();
        // One subscription directly below bob, one deeper in his storage.
        storage->addSubscription({ QStringLiteral("~bob/Plans"), QStringLiteral("~bob/Deep/Inner") });
        QTRY_VERIFY_WITH_TIMEOUT(storage->findStorageFromRoot(QStringLiteral("~bob/Deep/Inner/r.txt")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(storage->findStorageFromRoot(QStringLiteral("~bob/Plans/q1.txt")), 10000);
        QTreeView* tree = page->form().treeView;
        QVERIFY(selectUserRoot(tree, QStringLiteral("bob")));
        // "Unsubscribe from User" of the menu on bob's root.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "onUnsubAll"));
        QTRY_VERIFY_WITH_TIMEOUT(!storage->findStorageFromRoot(QStringLiteral("~bob/Plans")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!storage->findStorageFromRoot(QStringLiteral("~bob/Deep/Inner")), 10000);
        QStringList subscriptions;
        QTRY_VERIFY_WITH_TIMEOUT((m_env.session.server.withState([&](XimssTest::ServerState& state) {
            subscriptions = alice(state)->fileSubscriptions;
        }),
                                     subscriptions.isEmpty()),
            10000);
        QTRY_VERIFY(!topLevel(tree, QStringLiteral("bob")).isValid());
    }
};

QTEST_MAIN(TestStoragePageSharing)
#include "tst_storagepagesharing.moc"
