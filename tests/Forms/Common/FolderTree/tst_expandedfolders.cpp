/*
 * Checks how the expanded and current folders of a tree view are remembered for each account,
 * first with ExpandedFolders as a plain value, then with ExpandedFoldersSettings attached to a
 * real QTreeView. fill() builds a small folder tree whose items carry their full path, and find()
 * turns such a path back into an index. Actions on the view or reports to the settings object are
 * followed by a fresh read through storedExpanded() and storedCurrent(). The tests share one
 * GuiApplicationSettings instance, so init() blanks both keys before each of them. Alice is the
 * current account; Bob shows that other accounts are left alone.
 */
#include "../TestAccounts.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "FolderTree/ExpandedFoldersSettings.h"

#include <QtCore/QDataStream>
#include <QtCore/QSettings>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QTreeView>

namespace {
constexpr int FullNameRole = Qt::UserRole + 2;
const QString Alice = QStringLiteral("alice@example.test");
const QString Bob = QStringLiteral("bob@example.test");
const QString Key = QStringLiteral("MailWidget");

QStandardItem* folder(const QString& fullName)
{
    // The display text is the last segment, so Work/Reports/2026 shows as 2026. The full path is
    // kept under the role, because a short name alone would not tell two branches apart.
    auto* item = new QStandardItem(fullName.section(QLatin1Char('/'), -1));
    item->setData(fullName, FullNameRole);
    return item;
}

/// INBOX, Work (with Work/Reports, which has Work/Reports/2026) and Workshop.
void fill(QStandardItemModel& model)
{
    // clear() resets the model, so a second call on a model already in a view acts as a reload:
    // the view loses its expansions and its current index.
    model.clear();
    model.appendRow(folder(QStringLiteral("INBOX")));
    QStandardItem* work = folder(QStringLiteral("Work"));
    QStandardItem* reports = folder(QStringLiteral("Work/Reports"));
    reports->appendRow(folder(QStringLiteral("Work/Reports/2026")));
    work->appendRow(reports);
    model.appendRow(work);
    QStandardItem* shop = folder(QStringLiteral("Workshop"));
    shop->appendRow(folder(QStringLiteral("Workshop/Tools")));
    model.appendRow(shop);
}

QModelIndex find(const QAbstractItemModel& model, const QString& name)
{
    // With MatchRecursive alone the comparison is exact, so Work does not hit Workshop. The search
    // starts at the first top-level row and descends from there.
    const auto hits = model.match(model.index(0, 0), FullNameRole, name, 1, Qt::MatchRecursive);
    return hits.isEmpty() ? QModelIndex() : hits.first();
}

QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> result;
    for (const char* name : names) {
        result.insert(QString::fromUtf8(name));
    }
    return result;
}

ExpandedFolders storedExpanded()
{
    return GuiApplicationSettings::instance()->value(Key + "/TreeViewExpanding").value<ExpandedFolders>();
}

ExpandedFoldersSettings::CurrentFolders storedCurrent()
{
    return GuiApplicationSettings::instance()
        ->value(Key + "/TreeViewCurrent")
        .value<ExpandedFoldersSettings::CurrentFolders>();
}
} // namespace

class TestExpandedFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No registration of the stored types here: a view's settings register them themselves
    // (a page built without the start relies on that).
    void initTestCase()
    {
        // Has to come first, as the stored values are read and written through this instance; it
        // is backed by an INI file in the home directory.
        GuiApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            QDir::home().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        QVERIFY(TestAccounts::seed({ Alice, Bob }, QStringLiteral("example.test")));
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), Alice);
    }

    void init()
    {
        // An invalid variant takes the place of what the previous test stored;
        // loadWithNothingStoredWritesNothing() relies on isValid() being false at its start.
        GuiApplicationSettings::instance()->setValue(Key + "/TreeViewExpanding", QVariant());
        GuiApplicationSettings::instance()->setValue(Key + "/TreeViewCurrent", QVariant());
    }

    // Removing a folder forgets it and what lies below it, never a sibling that
    // only shares the start of its name.
    void removeKeepsSiblingsWithTheSamePrefix_data()
    {
        QTest::addColumn<QSet<QString>>("before");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QSet<QString>>("after");
        // Workshop shares its first four letters with Work but is not below it: a folder lies
        // below Work when its name starts with Work and a slash.
        const QSet<QString> all = set({ "Work", "Work/Reports", "Work/Reports/2026", "Workshop", "Workshop/Tools" });
        QTest::newRow("folder and its tree") << all << "Work" << set({ "Workshop", "Workshop/Tools" });
        QTest::newRow("sub-folder only") << all << "Work/Reports" << set({ "Work", "Workshop", "Workshop/Tools" });
        QTest::newRow("prefix sibling") << all << "Workshop" << set({ "Work", "Work/Reports", "Work/Reports/2026" });
        QTest::newRow("unknown name") << all << "Wor" << all;
        QTest::newRow("last name leaves an empty set") << set({ "Work" }) << "Work" << QSet<QString>();
        // The root's name already ends in the separator. Adding another would look for names
        // starting with two slashes and miss /docs and /docs/a.
        QTest::newRow("storage root") << set({ "/", "/docs", "/docs/a" }) << "/" << QSet<QString>();
    }

    void removeKeepsSiblingsWithTheSamePrefix()
    {
        QFETCH(QSet<QString>, before);
        QFETCH(QString, removed);
        QFETCH(QSet<QString>, after);
        ExpandedFolders folders;
        for (const QString& name : before) {
            folders.insert(Alice, name);
        }
        folders.remove(Alice, removed);
        QCOMPARE(folders.folders(Alice), after);
        // Even when the last name is gone the account keeps its key with an empty set, so
        // "everything collapsed" differs from "nothing remembered".
        QVERIFY(folders.keys().contains(Alice));
    }

    void valueOperations()
    {
        ExpandedFolders folders;
        folders.insert(Alice, QStringLiteral("Work"));
        folders.insert(Alice, QStringLiteral("Work"));
        QCOMPARE(folders.folders(Alice).size(), 1);

        // Renaming a name that is not remembered creates nothing.
        folders.replace(Bob, QStringLiteral("Work"), QStringLiteral("Job"));
        QVERIFY(!folders.keys().contains(Bob));
        // replace() takes the old name before the new one, the reverse of onFolderRename().
        folders.replace(Alice, QStringLiteral("Work"), QStringLiteral("Job"));
        QCOMPARE(folders.folders(Alice), set({ "Job" }));

        // An empty set is kept once, then the next removal drops the account.
        folders.remove(Alice, QStringLiteral("Job"));
        QVERIFY(folders.keys().contains(Alice));
        // Other is not in the set; the call drops the account because its set is already empty.
        folders.remove(Alice, QStringLiteral("Other"));
        QVERIFY(folders.keys().isEmpty());

        // The stream form is the folder map's.
        folders.insert(Bob, QStringLiteral("INBOX"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << folders;
        }
        QMap<QString, QSet<QString>> map;
        QDataStream in(bytes);
        in >> map;
        QCOMPARE(map, folders.folderMap());
    }

    // The state follows the view's expansions, collapses and current row, for the
    // current account, and is written at once.
    void followsTheView()
    {
        QStandardItemModel model;
        fill(model);
        QTreeView view;
        view.setModel(&model);
        // Declared after the view, so it is destroyed first and does not outlive the view it was
        // given.
        ExpandedFoldersSettings state(Key, &view, nullptr);

        view.expand(find(model, QStringLiteral("Work")));
        view.expand(find(model, QStringLiteral("Work/Reports")));
        view.expand(find(model, QStringLiteral("Workshop")));
        QCOMPARE(storedExpanded().folders(Alice), set({ "Work", "Work/Reports", "Workshop" }));

        view.collapse(find(model, QStringLiteral("Work")));
        // Collapsing Work forgets Work/Reports along with it, although that folder was not
        // collapsed itself; the unrelated Workshop stays.
        QCOMPARE(storedExpanded().folders(Alice), set({ "Workshop" }));

        view.setCurrentIndex(find(model, QStringLiteral("Workshop/Tools")));
        QCOMPARE(storedCurrent().value(Alice), QStringLiteral("Workshop/Tools"));

        // A model reset without a current index keeps the remembered folder.
        fill(model);
        QCOMPARE(storedCurrent().value(Alice), QStringLiteral("Workshop/Tools"));
    }

    // The settings file carries both values as streamed variants: once a view's settings
    // exist, both stream and read back, though nobody else registered their types.
    void theStoredValuesStreamOnceAViewsSettingsExist()
    {
        // The constructor alone has to register the types, without a view or a call to load().
        ExpandedFoldersSettings state(Key, nullptr, nullptr);
        ExpandedFolders folders;
        folders.insert(Alice, QStringLiteral("Work"));
        ExpandedFoldersSettings::CurrentFolders current;
        current.insert(Alice, QStringLiteral("Work/Reports"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // A QVariant writes a custom type through its registered stream operators; without
            // them the values checked below could not be read back.
            out << QVariant::fromValue(folders) << QVariant::fromValue(current);
        }
        QDataStream in(bytes);
        QVariant readFolders;
        QVariant readCurrent;
        in >> readFolders >> readCurrent;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(readFolders.value<ExpandedFolders>().folders(Alice), set({ "Work" }));
        QCOMPARE(
            readCurrent.value<ExpandedFoldersSettings::CurrentFolders>().value(Alice), QStringLiteral("Work/Reports"));
    }

    // Renames and removals change only the reporting account's entries.
    void managerReportsChangeTheirOwnAccount()
    {
        QStandardItemModel model;
        fill(model);
        QTreeView view;
        view.setModel(&model);
        ExpandedFoldersSettings state(Key, &view, nullptr);
        view.expand(find(model, QStringLiteral("Work")));
        view.setCurrentIndex(find(model, QStringLiteral("Work")));

        // The arguments are the new name, the old name and the account. Bob remembers nothing, so
        // his report neither changes Alice's Work nor creates an entry for him.
        state.onFolderRename(QStringLiteral("Job"), QStringLiteral("Work"), Bob);
        QCOMPARE(storedExpanded().folders(Alice), set({ "Work" }));
        QVERIFY(!storedExpanded().keys().contains(Bob));

        state.onFolderRename(QStringLiteral("Job"), QStringLiteral("Work"), Alice);
        // The model still calls the folder Work: the rename reaches the stored state through the
        // call alone.
        QCOMPARE(storedExpanded().folders(Alice), set({ "Job" }));
        QCOMPARE(storedCurrent().value(Alice), QStringLiteral("Job"));

        // A rename of a folder that is not expanded still moves the current folder.
        view.collapse(find(model, QStringLiteral("Work")));
        state.onFolderRename(QStringLiteral("Task"), QStringLiteral("Job"), Alice);
        QCOMPARE(storedCurrent().value(Alice), QStringLiteral("Task"));

        state.onFolderRemove(QStringLiteral("Task"), Alice);
        // Removing the current folder takes the account's key out, rather than leaving an empty
        // name behind.
        QVERIFY(!storedCurrent().contains(Alice));
    }

    // load() expands and selects what was remembered and forgets what the model
    // no longer holds.
    void loadRestoresAndForgetsMissingFolders()
    {
        // Alice remembers one expanded folder the model has and two it lacks; Bob's entry must
        // come through load() unchanged while Alice is current.
        ExpandedFolders folders;
        folders.insert(Alice, QStringLiteral("Work"));
        folders.insert(Alice, QStringLiteral("Gone"));
        folders.insert(Alice, QStringLiteral("Gone/Child"));
        folders.insert(Bob, QStringLiteral("Workshop"));
        ExpandedFoldersSettings::CurrentFolders current { { Alice, QStringLiteral("Work/Reports/2026") } };
        GuiApplicationSettings::instance()->setValue(Key + "/TreeViewExpanding", QVariant::fromValue(folders));
        GuiApplicationSettings::instance()->setValue(Key + "/TreeViewCurrent", QVariant::fromValue(current));

        QStandardItemModel model;
        fill(model);
        QTreeView view;
        view.setModel(&model);
        ExpandedFoldersSettings state(Key, &view, nullptr);
        // Folders are looked up in the view's model, so the model is filled and set before this
        // call.
        state.load();

        QVERIFY(view.isExpanded(find(model, QStringLiteral("Work"))));
        // Workshop is remembered for Bob, not for Alice, so it stays closed.
        QVERIFY(!view.isExpanded(find(model, QStringLiteral("Workshop"))));
        QCOMPARE(view.currentIndex(), find(model, QStringLiteral("Work/Reports/2026")));
        // Gone and Gone/Child have left the stored set, and selecting the folder below
        // Work/Reports has not added that parent.
        QCOMPARE(storedExpanded().folders(Alice), set({ "Work" }));
        QCOMPARE(storedExpanded().folders(Bob), set({ "Workshop" }));

        // A remembered current folder that is gone is dropped at the next load.
        QStandardItemModel without;
        fill(without);
        // Removed before the view and the settings object see the model, so no removal is reported
        // to them; load() has to notice the absence itself.
        without.removeRow(find(without, QStringLiteral("Work")).row());
        QTreeView other;
        other.setModel(&without);
        ExpandedFoldersSettings later(Key, &other, nullptr);
        later.load();
        QVERIFY(!storedCurrent().contains(Alice));
        QCOMPARE(storedExpanded().folders(Alice), QSet<QString>());
    }

    void loadWithNothingStoredWritesNothing()
    {
        QStandardItemModel model;
        fill(model);
        QTreeView view;
        view.setModel(&model);
        ExpandedFoldersSettings state(Key, &view, nullptr);
        state.load();
        // isValid() tells an untouched key from one that holds an empty set, so even writing back
        // an empty value would fail here.
        QVERIFY(!GuiApplicationSettings::instance()->value(Key + "/TreeViewExpanding").isValid());

        // A view without a model restores nothing and does not crash.
        QTreeView bare;
        ExpandedFoldersSettings none(Key, &bare, nullptr);
        none.load();
    }
};

QTEST_MAIN(TestExpandedFolders)
#include "tst_expandedfolders.moc"
