// The settings tree: entries built from tabs, their parents found when inserted, the
// plug-in pages under "Plugins", the icon role and the registry by type.

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsContract/PluginSettingsTab.h"
#include "Forms/SettingsContract/RootPluginSettingsTab.h"
#include "Forms/SettingsContract/SettingsModel.h"
#include "Forms/SettingsContract/SettingsTabItem.h"

#include <ICustomPlugin.h>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

namespace {

// A tab without a page or settings, which answers the model's questions from its constructor
// arguments. Its glyph is 0xF000 plus the number of its type, so a test can tell from the glyph
// which tab it came from.
class FakeTab : public ISettingsTab
{
public:
    FakeTab(SettingsTabType type, const QString& name, SettingsTabType parent = SettingsTabType::None,
        bool saveButtons = true)
        : m_name(name)
        , m_type(type)
        , m_parent(parent)
        , m_saveButtons(saveButtons)
    {
    }
    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF000 + int(m_type)); }
    SettingsTabType tabType() const override { return m_type; }
    QString tabName() const override { return m_name; }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return m_parent; }
    bool isSaveButtonsEnable() const override { return m_saveButtons; }
    void loadSettings() override { }
    void saveSettings() override { }

    // Public so that a test can rename the tab after its entry has been built.
    QString m_name;

private:
    SettingsTabType m_type;
    SettingsTabType m_parent;
    bool m_saveButtons;
};

// A plug-in page that counts the calls reaching it, so a test can see that a tab forwards them. It
// has no widget.
class FakePluginPage : public ICustomSettingsPlugin
{
public:
    explicit FakePluginPage(const QString& name)
        : m_name(name)
    {
    }
    QString name() const override { return m_name; }
    QString description() const override { return QString(); }
    QIcon icon() const override
    {
        // A painted pixmap makes the icon non-null; a default QIcon could not be told from an icon
        // the model had lost.
        QPixmap red(8, 8);
        red.fill(Qt::red);
        return QIcon(red);
    }
    QWidget* widget() override { return nullptr; }
    void loadSettings() override { ++loads; }
    void saveSettings() override { ++saves; }

    int loads = 0;
    int saves = 0;

private:
    QString m_name;
};

/// The tree as text: "A(B, C), D"; each entry "title:tab index".
QString flatten(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    // Walks the rows depth first, starting at the invisible root when no parent is given.
    // Parentheses appear only around existing children, so an entry without any is just its title.
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString part = index.data().toString();
        if (model.rowCount(index) > 0)
            part += QLatin1Char('(') + flatten(model, index) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

class SettingsModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesFindTheirParentWhenInsertedAndOrphansGoToTheTop()
    {
        SettingsModel model;
        // The tester listens to the model's signals and checks its indexes, parents and row counts
        // at each change, so a wrong insertion fails the test even where no line below looks at
        // it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Parents are added before their children, because an entry looks for its parent at the
        // moment it is inserted.
        FakeTab general(SettingsTabType::General, QStringLiteral("General"));
        FakeTab devices(SettingsTabType::Devices, QStringLiteral("Devices"), SettingsTabType::General, false);
        FakeTab modules(SettingsTabType::Modules, QStringLiteral("Modules"));
        FakeTab home(SettingsTabType::Home, QStringLiteral("Home window"), SettingsTabType::Modules);
        // Its parent, Mail, is not in the tree (the account has no mail).
        FakeTab signature(SettingsTabType::SignatureAndFont, QStringLiteral("Signature"), SettingsTabType::Mail);
        FakeTab about(SettingsTabType::About, QStringLiteral("About"), SettingsTabType::None, false);
        int index = 0;
        for (ISettingsTab* tab :
            std::initializer_list<ISettingsTab*> { &general, &devices, &modules, &home, &signature, &about })
            model.addItem(tab, index++);

        QCOMPARE(flatten(model), QStringLiteral("General(Devices), Modules(Home window), Signature, About"));
        SettingsTabItem* item = model.tabItem(SettingsTabType::Home);
        QVERIFY(item);
        // The tab index is the number passed to addItem(), counted over all tabs and not within
        // the parent: Home is the first child of Modules but was added fourth, so it has 3.
        QCOMPARE(item->tabIndex(), 3);
        QCOMPARE(item->parent(), model.tabItem(SettingsTabType::Modules));
        // Item and index must lead to each other in both directions, and the parent must be the
        // same seen from either.
        QCOMPARE(model.itemAt(item->dataIndex()), item);
        QCOMPARE(item->dataIndex().parent(), model.tabItem(SettingsTabType::Modules)->dataIndex());
        QVERIFY(!model.tabItem(SettingsTabType::Devices)->isSaveButtonsEnable());
        // An orphan does not bring its missing parent into the registry: a type that was not added
        // gives null.
        QVERIFY(!model.tabItem(SettingsTabType::Mail));

        // A title is taken when the entry is built: a later change shows after a rebuild.
        home.m_name = QStringLiteral("Startseite");
        QCOMPARE(model.data(item->dataIndex()).toString(), QStringLiteral("Home window"));
        // clear() must empty the registry together with the rows, otherwise a lookup by type would
        // return an entry that is gone.
        model.clear();
        QVERIFY(!model.tabItem(SettingsTabType::General));
        QCOMPARE(model.rowCount(), 0);
        model.addItem(&modules, 0);
        model.addItem(&home, 1);
        QCOMPARE(flatten(model), QStringLiteral("Modules(Startseite)"));
    }

    void theIconRoleHoldsTheGlyphOrThePluginIconAndOtherRolesNothing()
    {
        SettingsModel model;
        FakeTab about(SettingsTabType::About, QStringLiteral("About"));
        RootPluginSettingsTab plugins;
        FakePluginPage page(QStringLiteral("Weather"));
        model.addItem(&about, 0);
        model.addItem(&plugins, 1);
        model.addItem(&page, 2);
        const QModelIndex aboutIndex = model.index(0, 0);
        const QVariant glyph = aboutIndex.data(SettingsModel::IconRole);
        // The glyph travels as its own type and not as a number or a QIcon, so whoever draws the
        // entry can tell a font glyph from a plug-in's picture by the variant's type.
        QCOMPARE(QString::fromLatin1(glyph.typeName()), QStringLiteral("LibFontAwesome::Glyph"));
        QCOMPARE(glyph.value<LibFontAwesome::Glyph>(), LibFontAwesome::Glyph(0xF001));
        // The page is the first child of the second top-level row, "Plugins".
        const QModelIndex pageIndex = model.index(0, 0, model.index(1, 0));
        QCOMPARE(pageIndex.data().toString(), QStringLiteral("Weather"));
        QCOMPARE(pageIndex.data(SettingsModel::IconRole).userType(), int(QMetaType::QIcon));
        QVERIFY(!pageIndex.data(SettingsModel::IconRole).value<QIcon>().isNull());
        // An invalid variant tells a view to use its default for the role. The casts give the list
        // one element type; Qt::UserRole + 2 is an int already.
        for (int role : { int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::UserRole), Qt::UserRole + 2 })
            QVERIFY2(!aboutIndex.data(role).isValid(), qPrintable(QString::number(role)));
        QVERIFY(!model.data(QModelIndex()).isValid());
    }

    void pluginPagesAreListedOnlyUnderThePluginsEntry()
    {
        SettingsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FakePluginPage weather(QStringLiteral("Weather"));
        FakePluginPage notes(QStringLiteral("Notes"));
        // Without the "Plugins" entry a page is not listed at all.
        model.addItem(&weather, 0);
        // The refused page leaves no trace in the registry either, so a later lookup cannot find
        // an entry outside the tree.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.tabItem(SettingsTabType::Plugin));

        // A plug-in tab added as an ordinary tab is ignored: it goes through its page.
        PluginSettingsTab pluginTab(&weather);
        model.addItem(&pluginTab, 0);
        QCOMPARE(model.rowCount(), 0);

        RootPluginSettingsTab plugins;
        QCOMPARE(plugins.tabName(), QStringLiteral("Plugins"));
        model.addItem(&plugins, 0);
        model.addItem(&weather, 1);
        model.addItem(&notes, 2);
        QCOMPARE(flatten(model), QStringLiteral("Plugins(Weather, Notes)"));
        // The pages share one type: the registry keeps the last one.
        QCOMPARE(model.tabItem(SettingsTabType::Plugin)->title(), QStringLiteral("Notes"));
        // Looking up the shared type therefore reaches only Notes, added with index 2; Weather has
        // to be reached through its row.
        QCOMPARE(model.tabItem(SettingsTabType::Plugin)->tabIndex(), 2);
        QVERIFY(model.tabItem(SettingsTabType::Plugin)->isSaveButtonsEnable());
    }

    void pluginTabsLoadAndSaveThroughTheirPage()
    {
        FakePluginPage weather(QStringLiteral("Weather"));
        PluginSettingsTab tab(&weather);
        QCOMPARE(tab.tabName(), QStringLiteral("Weather"));
        QCOMPARE(tab.parentTabType(), SettingsTabType::RootPlugin);
        // One load and two saves, so that a swapped or doubled call would show in the counters.
        tab.loadSettings();
        tab.saveSettings();
        tab.saveSettings();
        QCOMPARE(weather.loads, 1);
        QCOMPARE(weather.saves, 2);
        // A tab without a page has an empty name, and its load and save do nothing.
        PluginSettingsTab empty(nullptr);
        QCOMPARE(empty.tabName(), QString());
        empty.loadSettings();
        empty.saveSettings();
    }

    void aNullEntryIsRefused()
    {
        SettingsModel model;
        // Must be set before the call that logs. The cast below picks the overload for ready-made
        // items, since a bare nullptr would fit the other pointer overloads as well.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Current item equal nullptr!")));
        model.addItem(static_cast<SettingsTabItem*>(nullptr));
        QCOMPARE(model.rowCount(), 0);
    }
};

// QPixmap and QIcon need a GUI application object, which this macro creates before the tests run.
// The moc file is included because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(SettingsModelTest)
#include "tst_settingsmodel.moc"
