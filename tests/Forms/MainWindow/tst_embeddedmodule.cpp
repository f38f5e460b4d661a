// The pane beside a module page that shows another module: the toggle button, its
// menu of modules, the remembered width in a splitter, and providers added later.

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
    QString localizedName() const override { return m_name; }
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
        EmbeddedModuleRegistry::Instance()->clear();
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Calendar, QStringLiteral("Calendar")));
        EmbeddedModuleRegistry::Instance()->add(
            QSharedPointer<Provider>::create(EmbeddedModule::Tasks, QStringLiteral("Tasks")));
    }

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
        QCOMPARE(calendar.pane->currentModule(), std::optional<EmbeddedModule>(EmbeddedModule::Tasks));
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

    void aProviderAddedLaterJoinsTheMenu()
    {
        EmbeddedModuleRegistry::Instance()->clear();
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
