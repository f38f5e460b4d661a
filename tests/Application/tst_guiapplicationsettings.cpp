// Widget-state persistence against a real settings file: each widget type saved by
// one widget and restored into a fresh one, the registry, the guards on stored
// indexes and screens, and password fields that never reach the file.

#include "../Support/WindowWaits.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Settings/ApplicationSettings.h"

#include <LibUi/ButtonGroup.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <functional>
#include <memory>

namespace {

const QString kGroup = QStringLiteral("TestPage");

template <typename T>
std::unique_ptr<T> named(const QString& name)
{
    auto object = std::make_unique<T>();
    object->setObjectName(name);
    return object;
}

QStandardItemModel* makeModel(QObject* parent, int columns)
{
    auto* model = new QStandardItemModel(3, columns, parent);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < columns; ++column)
            model->setItem(row, column, new QStandardItem(QString::number(row * 10 + column)));
    return model;
}

} // namespace

class GuiApplicationSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    GuiApplicationSettings* store() const { return GuiApplicationSettings::instance(); }

    /// What the file on disk holds (a second reader, so only synced state counts).
    QVariant onDisk(const QString& key) const
    {
        QSettings file(m_settings->fileName(), QSettings::IniFormat);
        return file.value(key);
    }

    /// Loads a fresh object (nothing stored yet), changes it, saves it, then loads
    /// a second fresh object of the same name and returns it.
    template <typename T>
    std::unique_ptr<T> roundTrip(
        const QString& name, const std::function<void(T&)>& prepare, const std::function<void(T&)>& change)
    {
        auto first = named<T>(name);
        prepare(*first);
        store()->loadSettings(first.get(), kGroup, true);
        change(*first);
        store()->saveSettings(first.get(), true);
        auto second = named<T>(name);
        prepare(*second);
        store()->loadSettings(second.get(), kGroup, true);
        return second;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        store()->installApplicationSettings(m_settings);
    }

    void init() { m_settings->clear(); }

    void bothStoresShareOneObject()
    {
        store()->setValue(QStringLiteral("General/Shared"), 7);
        QCOMPARE(ApplicationSettings::instance()->value(QStringLiteral("General/Shared")).toInt(), 7);
    }

    void inputsRoundTrip()
    {
        auto line = roundTrip<QLineEdit>(
            "lineEditSearch", [](QLineEdit&) {}, [](QLineEdit& w) { w.setText("needle"); });
        QCOMPARE(line->text(), QStringLiteral("needle"));
        QCOMPARE(onDisk("TestPage/lineEditSearch/text").toString(), QStringLiteral("needle"));

        auto browser = roundTrip<QTextBrowser>(
            "textBrowser", [](QTextBrowser&) {}, [](QTextBrowser& w) { w.setPlainText("two\nlines"); });
        QCOMPARE(browser->toPlainText(), QStringLiteral("two\nlines"));
        QVERIFY(onDisk("TestPage/textBrowser/plain_text").isValid());

        auto time = roundTrip<QTimeEdit>(
            "timeEdit", [](QTimeEdit&) {}, [](QTimeEdit& w) { w.setTime(QTime(13, 45)); });
        QCOMPARE(time->time(), QTime(13, 45));
        QVERIFY(onDisk("TestPage/timeEdit/time").isValid());
        QVERIFY(!onDisk("TestPage/timeEdit/date_time").isValid());

        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
        auto date = roundTrip<QDateTimeEdit>(
            "dateTimeEdit", [](QDateTimeEdit&) {}, [&](QDateTimeEdit& w) { w.setDateTime(when); });
        QCOMPARE(date->dateTime(), when);

        auto spin = roundTrip<QSpinBox>(
            "spin", [](QSpinBox&) {}, [](QSpinBox& w) { w.setValue(42); });
        QCOMPARE(spin->value(), 42);
        auto real = roundTrip<QDoubleSpinBox>(
            "real", [](QDoubleSpinBox&) {}, [](QDoubleSpinBox& w) { w.setValue(2.5); });
        QCOMPARE(real->value(), 2.5);
    }

    void passwordFieldsAreNeverStored()
    {
        auto password = named<QLineEdit>("lineEditPassword");
        password->setEchoMode(QLineEdit::Password);
        store()->loadSettings(password.get(), kGroup, true);
        password->setText("s3cret");
        store()->saveSettings(password.get(), true);
        QVERIFY(!onDisk("TestPage/lineEditPassword/text").isValid());
        QVERIFY(!QFile(m_settings->fileName()).exists()
            || !QString::fromUtf8([&] {
                   QFile f(m_settings->fileName());
                   f.open(QIODevice::ReadOnly);
                   return f.readAll();
               }())
                    .contains("s3cret"));

        // A stored text (from a field that was plain before) is not put into it either.
        m_settings->setValue("TestPage/lineEditPassword/text", "old");
        auto again = named<QLineEdit>("lineEditPassword");
        again->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        store()->loadSettings(again.get(), kGroup, true);
        QVERIFY(again->text().isEmpty());
    }

    void checkedStatesRoundTrip()
    {
        auto check = roundTrip<QCheckBox>(
            "check", [](QCheckBox&) {}, [](QCheckBox& w) { w.setChecked(true); });
        QVERIFY(check->isChecked());
        auto tool = roundTrip<QToolButton>(
            "tool", [](QToolButton& w) { w.setCheckable(true); }, [](QToolButton& w) { w.setChecked(true); });
        QVERIFY(tool->isChecked());
        QCOMPARE(onDisk("TestPage/tool/is_checked").toBool(), true);
        auto action = roundTrip<QAction>(
            "action", [](QAction& w) { w.setCheckable(true); }, [](QAction& w) { w.setChecked(true); });
        QVERIFY(action->isChecked());
        auto kitCheck = roundTrip<LibUi::Checkbox>(
            "kitCheck", [](LibUi::Checkbox&) {}, [](LibUi::Checkbox& w) { w.setChecked(true); });
        QVERIFY(kitCheck->isChecked());
        auto kitButton = roundTrip<LibUi::ToolbarButton>(
            "kitButton", [](LibUi::ToolbarButton& w) { w.setCheckable(true); },
            [](LibUi::ToolbarButton& w) { w.setChecked(true); });
        QVERIFY(kitButton->isChecked());
    }

    void groupsRestoreTheCheckedMember()
    {
        QWidget holder;
        QRadioButton a(&holder), b(&holder);
        QButtonGroup group;
        group.setObjectName("group");
        group.addButton(&a, 3);
        group.addButton(&b, 8);
        store()->loadSettings(&group, kGroup, true);
        b.setChecked(true);
        store()->saveSettings(&group, true);
        QCOMPARE(onDisk("TestPage/group/checked_id").toInt(), 8);
        a.setChecked(true);
        store()->loadSettings(&group, kGroup, true);
        QVERIFY(b.isChecked());

        m_settings->setValue("TestPage/group/checked_id", 99);
        a.setChecked(true);
        store()->loadSettings(&group, kGroup, true);
        QVERIFY(a.isChecked());

        QActionGroup actions(nullptr);
        actions.setObjectName("actions");
        QAction* one = actions.addAction("One");
        QAction* two = actions.addAction("Two");
        one->setCheckable(true);
        two->setCheckable(true);
        one->setChecked(true);
        store()->loadSettings(&actions, kGroup, true);
        two->setChecked(true);
        store()->saveSettings(&actions, true);
        QCOMPARE(onDisk("TestPage/actions/checked_action").toString(), QStringLiteral("Two"));
        one->setChecked(true);
        store()->loadSettings(&actions, kGroup, true);
        QVERIFY(two->isChecked());
    }

    void indexesOutOfRangeAreNotApplied_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("valid") << 2 << 2;
        QTest::newRow("beyond count") << 3 << 1;
        QTest::newRow("minus one") << -1 << 1;
    }

    void indexesOutOfRangeAreNotApplied()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        m_settings->setValue("TestPage/combo/current_index", stored);
        m_settings->setValue("TestPage/tabs/current_index", stored);
        QComboBox combo;
        combo.setObjectName("combo");
        combo.addItems({ "a", "b", "c" });
        combo.setCurrentIndex(1);
        QTabWidget tabs;
        tabs.setObjectName("tabs");
        for (int i = 0; i < 3; ++i)
            tabs.addTab(new QWidget, QString::number(i));
        tabs.setCurrentIndex(1);
        store()->loadSettings(QList<QObject*> { &combo, &tabs }, kGroup, true);
        QCOMPARE(combo.currentIndex(), expected);
        QCOMPARE(tabs.currentIndex(), expected);
    }

    void splitterKeepsSizesAndOrientation()
    {
        QSplitter first;
        first.setObjectName("splitter");
        first.addWidget(new QWidget);
        first.addWidget(new QWidget);
        first.resize(400, 300);
        first.show();
        store()->loadSettings(&first, kGroup, true);
        first.setOrientation(Qt::Vertical);
        first.setSizes({ 100, 200 });
        const QList<int> sizes = first.sizes();
        store()->saveSettings(&first, true);

        QSplitter second;
        second.setObjectName("splitter");
        second.addWidget(new QWidget);
        second.addWidget(new QWidget);
        second.resize(400, 300);
        store()->loadSettings(&second, kGroup, true);
        second.show();
        QCOMPARE(second.orientation(), Qt::Vertical);
        QCOMPARE(second.sizes(), sizes);
    }

    void tableViewColumnsSortingAndHiddenSections()
    {
        QTableView first;
        first.setObjectName("tableViewEmails");
        first.setModel(makeModel(&first, 3));
        store()->loadSettings(&first, kGroup, true);
        first.setSortingEnabled(true);
        first.sortByColumn(2, Qt::DescendingOrder);
        first.setColumnWidth(0, 77);
        first.setColumnWidth(2, 55);
        first.horizontalHeader()->hideSection(1);
        store()->saveSettings(&first, true);
        QCOMPARE(onDisk("TestPage/tableViewEmails/sortingSection").toInt(), 2);
        QCOMPARE(onDisk("TestPage/tableViewEmails/column_width_array/size").toInt(), 3);

        QTableView second;
        second.setObjectName("tableViewEmails");
        second.setModel(makeModel(&second, 3));
        store()->loadSettings(&second, kGroup, true);
        QVERIFY(second.isSortingEnabled());
        QCOMPARE(second.horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(second.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(second.columnWidth(0), 77);
        QCOMPARE(second.columnWidth(2), 55);
        QVERIFY(second.horizontalHeader()->isSectionHidden(1));
        QVERIFY(!second.horizontalHeader()->isSectionHidden(0));
    }

    void tableViewWithoutSortingWritesNoSortKeys()
    {
        QTableView view;
        view.setObjectName("plain");
        view.setModel(makeModel(&view, 2));
        store()->loadSettings(&view, kGroup, true);
        store()->saveSettings(&view, true);
        QCOMPARE(onDisk("TestPage/plain/sortingEnabled").toBool(), false);
        QVERIFY(!onDisk("TestPage/plain/sortingSection").isValid());
        QVERIFY(!onDisk("TestPage/plain/sortingOrder").isValid());
    }

    void treeViewColumnWidths()
    {
        auto prepare = [](QTreeView& w) { w.setModel(makeModel(&w, 3)); };
        auto tree = roundTrip<QTreeView>("tree", prepare, [](QTreeView& w) { w.setColumnWidth(1, 123); });
        QCOMPARE(tree->columnWidth(1), 123);
    }

    void objectsNeverLoadedAreNotSaved()
    {
        QLineEdit line;
        line.setObjectName("stray");
        line.setText("x");
        store()->saveSettings(&line, true);
        QVERIFY(m_settings->allKeys().isEmpty());
    }

    void theFirstGroupStaysAndDestructionUnregisters()
    {
        auto line = named<QLineEdit>("edit");
        store()->loadSettings(line.get(), "First", true);
        store()->loadSettings(line.get(), "Second", true);
        line->setText("kept");
        store()->saveSettings(line.get(), true);
        QCOMPARE(onDisk("First/edit/text").toString(), QStringLiteral("kept"));
        QVERIFY(!onDisk("Second/edit/text").isValid());

        line.reset();
        // A new object at possibly the same address is not saved under the old entry.
        auto other = named<QLineEdit>("other");
        other->setText("new");
        store()->saveSettings(other.get(), true);
        QVERIFY(!onDisk("First/edit/text").toString().contains("new"));
        QVERIFY(!onDisk("First/other/text").isValid());
    }

    void emptyNamesAndGroupsWarnAndStillWork()
    {
        QLineEdit unnamed;
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                "WARNING: in group\\[TestPage\\] object\\[QLineEdit\\(\\d+\\)\\] has empty objectName\\(\\)"));
        store()->loadSettings(&unnamed, kGroup, true);
        unnamed.setText("flat");
        store()->saveSettings(&unnamed, true);
        QCOMPARE(onDisk("TestPage/text").toString(), QStringLiteral("flat"));

        QLineEdit bare;
        bare.setObjectName("bare");
        QTest::ignoreMessage(QtWarningMsg, "WARNING: ApplicationSettings::loadSettings used without groupName (2)");
        store()->loadSettings(&bare, QString(), true);
        bare.setText("top");
        store()->saveSettings(&bare, true);
        QCOMPARE(onDisk("bare/text").toString(), QStringLiteral("top"));
    }

    void childrenAreSavedAndLoadedWithoutGeometry()
    {
        QWidget page;
        auto* edit = new QLineEdit(&page);
        edit->setObjectName("childEdit");
        auto* spin = new QSpinBox(&page);
        spin->setObjectName("childSpin");
        store()->loadSettingsForChilds(&page, "Page");
        edit->setText("child");
        spin->setValue(9);
        store()->saveSettingsForChilds(&page);
        QVERIFY(!onDisk("Page/childEdit/geometry").isValid());

        QWidget again;
        auto* edit2 = new QLineEdit(&again);
        edit2->setObjectName("childEdit");
        auto* spin2 = new QSpinBox(&again);
        spin2->setObjectName("childSpin");
        store()->loadSettingsForChilds(&again, "Page");
        QCOMPARE(edit2->text(), QStringLiteral("child"));
        QCOMPARE(spin2->value(), 9);
    }

    void windowGeometryFollowsTheScreen()
    {
        QMainWindow first;
        first.setObjectName("CoreForm");
        auto* dock = new QDockWidget("Dock", &first);
        dock->setObjectName("dock");
        first.addDockWidget(Qt::LeftDockWidgetArea, dock);
        first.setCentralWidget(new QWidget);
        store()->loadSettings(&first, "CoreForm");
        first.setGeometry(50, 60, 420, 330);
        first.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&first));
        store()->saveSettings(&first);
        QVERIFY(onDisk("CoreForm/CoreForm/window_state").isValid());
        QCOMPARE(onDisk("CoreForm/CoreForm/screenGeometry").toRect(), QGuiApplication::primaryScreen()->geometry());

        QMainWindow second;
        second.setObjectName("CoreForm");
        second.resize(200, 150);
        store()->loadSettings(&second, "CoreForm");
        QCOMPARE(second.size(), first.size());

        // Stored for a screen that is not connected: the default geometry stays.
        m_settings->setValue("CoreForm/CoreForm/screenGeometry", QRect(5000, 5000, 10, 10));
        QMainWindow third;
        third.setObjectName("CoreForm");
        third.resize(200, 150);
        store()->loadSettings(&third, "CoreForm");
        QCOMPARE(third.size(), QSize(200, 150));
    }
};

QTEST_MAIN(GuiApplicationSettingsTest)
#include "tst_guiapplicationsettings.moc"
