// The pane beside a module page that shows another module: the toggle button, its
// menu of modules, the remembered width in a splitter, providers added later, and the
// pane's own choice of module.

#include "MainWindowTestSupport.h"

#include "EmbeddedModuleTargetMixin.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>

namespace {

class Provider : public EmbeddedModuleProvider
{
public:
    Provider(EmbeddedModule module, const QString& name)
        : m_module(module)
        , m_name(name)
        , m_widget(new QLabel(name))
    {
    }
    ~Provider() override { delete m_widget; }
    QString name() override { return m_name; }
    QString localizedName() override { return m_name; }
    EmbeddedModule module() const override { return m_module; }
    LibFontAwesome::Glyph glyph() const override { return LibFontAwesome::Glyph(0xF073); }
    QWidget* widget() override { return m_widget; }

private:
    EmbeddedModule m_module;
    QString m_name;
    QPointer<QWidget> m_widget;
};

/// A module page with a splitter: its content, then the pane; the button in its toolbar.
class Page : public QWidget, public EmbeddedModuleTargetMixin
{
public:
    explicit Page(EmbeddedModule own)
    {
        auto* layout = new QVBoxLayout(this);
        button = new LibUi::ToolbarButton(this);
        layout->addWidget(button);
        splitter = new QSplitter(this);
        splitter->addWidget(new QLabel(QStringLiteral("content")));
        pane = new EmbeddedModuleMainWidget;
        splitter->addWidget(pane);
        layout->addWidget(splitter);
        resize(1000, 600);
        initEmbeddedModule(*pane, *button, own);
        show();
    }
    LibUi::ToolbarButton* button;
    QSplitter* splitter;
    EmbeddedModuleMainWidget* pane;
};

void clearRegistry()
{
    EmbeddedModuleRegistry* registry = EmbeddedModuleRegistry::Instance();
    while (registry->hasProviders())
        registry->remove(registry->providers().first());
}

QString shownText(const EmbeddedModuleMainWidget& pane)
{
    for (auto* label : pane.findChildren<QLabel*>()) {
        if (label->isVisible())
            return label->text();
    }
    return QString();
}

QList<QAction*> entriesOf(const Page& page)
{
    return page.button->hasMenu() ? page.button->menu()->actions() : QList<QAction*>();
}

} // namespace

class EmbeddedModuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MainWindowTest::setTheme(QStringLiteral("Light")); }

    void init()
    {
        clearRegistry();
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Calendar, QStringLiteral("Calendar")));
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Tasks, QStringLiteral("Tasks")));
    }

    void cleanup() { clearRegistry(); }

    void aPageWithOneOtherModuleGetsAPlainToggle()
    {
        Page calendar(EmbeddedModule::Calendar);
        QVERIFY(!calendar.button->hasMenu());
        QVERIFY(calendar.button->isCheckable());
        QCOMPARE(calendar.pane->width(), 320);
        // Closed at start: the pane's section is collapsed and its width remembered.
        QCOMPARE(calendar.splitter->sizes().at(1), 0);
        QCOMPARE(calendar.rememberedPaneWidth(), 320);

        QTest::mouseClick(calendar.button, Qt::LeftButton);
        QCOMPARE(calendar.splitter->sizes().at(1), 320);
        // The calendar page never shows the calendar: the first other provider is shown.
        QVERIFY(calendar.pane->hasCurrentModule());
        QCOMPARE(shownText(*calendar.pane), QStringLiteral("Tasks"));
        QTest::mouseClick(calendar.button, Qt::LeftButton);
        QCOMPARE(calendar.splitter->sizes().at(1), 0);
    }

    void theMailPageChoosesFromAMenu()
    {
        Page mail(EmbeddedModule::Mail);
        QList<QAction*> entries = entriesOf(mail);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(0)->text(), QStringLiteral("Calendar"));
        QCOMPARE(entries.at(1)->text(), QStringLiteral("Tasks"));

        // Choosing "Tasks" while closed opens the pane with the tasks.
        entries.at(1)->trigger();
        QVERIFY(mail.button->isChecked());
        QCOMPARE(mail.pane->currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
        QVERIFY(entries.at(1)->isChecked());
        QCOMPARE(mail.splitter->sizes().at(1), 320);

        // Clicking the checked entry keeps it and the pane.
        entries.at(1)->trigger();
        QVERIFY(entries.at(1)->isChecked());
        QVERIFY(mail.button->isChecked());

        // Closing unchecks everything; opening re-checks the module shown before.
        QTest::mouseClick(mail.button, Qt::LeftButton);
        QVERIFY(!entries.at(0)->isChecked() && !entries.at(1)->isChecked());
        QCOMPARE(mail.splitter->sizes().at(1), 0);
        mail.button->setChecked(true);
        QVERIFY(entries.at(1)->isChecked());
        QCOMPARE(mail.pane->currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
    }

    void thePaneSwitchesModulesAndKeepsTheirWidgets()
    {
        EmbeddedModuleMainWidget pane;
        pane.setExcludedModule(EmbeddedModule::Mail);
        QVERIFY(!pane.currentModule());
        QVERIFY(!pane.hasCurrentModule());
        pane.resize(320, 400);
        pane.show();
        // Shown without a module: the first provider, without choosing it as current.
        QCOMPARE(shownText(pane), QStringLiteral("Calendar"));
        QVERIFY(!pane.currentModule());

        pane.setCurrentModule(EmbeddedModule::Tasks);
        QCOMPARE(pane.currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
        QCOMPARE(shownText(pane), QStringLiteral("Tasks"));
        // The calendar widget is hidden but still the pane's.
        const auto providers = EmbeddedModuleRegistry::Instance()->providers();
        QWidget* calendarWidget = providers.at(0)->widget();
        QVERIFY(calendarWidget->isHidden());
        QCOMPARE(calendarWidget->parentWidget()->window(), &pane);

        // A module nobody provides changes nothing; nor does a null widget.
        pane.setCurrentModule(EmbeddedModule::Mail);
        pane.setCurrentModule(static_cast<QWidget*>(nullptr));
        QCOMPARE(pane.currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
        QCOMPARE(shownText(pane), QStringLiteral("Tasks"));

        // Back to the calendar: the same widget again.
        pane.setCurrentModule(EmbeddedModule::Calendar);
        QCOMPARE(providers.at(0)->widget(), calendarWidget);
        QVERIFY(calendarWidget->isVisible());
        QVERIFY(providers.at(1)->widget()->isHidden());
    }

    void anEmptyRegistryLeavesThePaneEmpty()
    {
        clearRegistry();
        EmbeddedModuleMainWidget pane;
        pane.show();
        QVERIFY(!pane.hasCurrentModule());
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Calendar, QStringLiteral("Calendar")));
        // Only the calendar, and the calendar is this pane's own module: nothing to show.
        EmbeddedModuleMainWidget calendarPane;
        calendarPane.setExcludedModule(EmbeddedModule::Calendar);
        calendarPane.show();
        QVERIFY(!calendarPane.hasCurrentModule());
    }

    void aProviderAddedLaterJoinsTheMenu()
    {
        clearRegistry();
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Calendar, QStringLiteral("Calendar")));
        Page mail(EmbeddedModule::Mail);
        QVERIFY(!mail.button->hasMenu());
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Tasks, QStringLiteral("Tasks")));
        QCOMPARE(entriesOf(mail).size(), 2);
        QCOMPARE(entriesOf(mail).at(1)->text(), QStringLiteral("Tasks"));
    }
};

QTEST_MAIN(EmbeddedModuleTest)
#include "tst_embeddedmodule.moc"
