// The module page base: the dock/undock button, the state remembered per module
// in a real settings file, and the visibility signals.

#include "ControlsTestSupport.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/ModulePages/UndockWidget.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace ControlsTest;

// Drives UndockWidget pages through a toolbar button and checks what they emit and what they leave
// in an ini file. The file sits in a temporary directory and is installed once as the
// application's GUI settings, so pages and tests share it; init() empties it before each test. A
// page reads its saved state when it gets its button and writes it when it is destroyed, so tests
// set the module type before the button and use inner scopes to end a page early.
class UndockWidgetTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_settings, so on destruction this object's hold on the settings is dropped
    // before the directory is deleted.
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;

    QVariant stored(const QString& key) const
    {
        // A second QSettings on the same file sees values set through the first at once within one
        // process, so no sync() is needed. A key that is missing gives an invalid QVariant, which
        // reads as false.
        QSettings file(m_settings->fileName(), QSettings::IniFormat);
        return file.value(key);
    }

private Q_SLOTS:
    void initTestCase()
    {
        setUpApplication();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
    }

    void init() { m_settings->clear(); }

    void theKeyNamesTheModule()
    {
        QCOMPARE(UndockWidget::undockWidgetKey(MainSidebar::WidgetType::Mails),
            QStringLiteral("CoreForm/UndockState/Mails"));
        QCOMPARE(UndockWidget::undockWidgetKey(MainSidebar::WidgetType::Conference),
            QStringLiteral("CoreForm/UndockState/Conference"));
    }

    void togglingTheButtonUndocksAndTheStateIsSavedOnDestruction()
    {
        // Stands outside the inner scope on purpose, so that it is still there after the page is
        // destroyed.
        LibUi::ToolbarButton button;
        {
            UndockWidget page;
            // The type must be there before setUndockButton(), which looks up the saved state by
            // it.
            page.setProperty("WidgetType", QVariant::fromValue(MainSidebar::WidgetType::Mails));
            QSignalSpy undocked(&page, &UndockWidget::undocked);
            page.setUndockButton(&button);
            QVERIFY(button.isCheckable());
            QCOMPARE(button.text(), QStringLiteral("Undock"));
            // Nothing is saved yet, so setting the button makes the page emit nothing.
            QVERIFY(undocked.isEmpty());

            QTest::mouseClick(&button, Qt::LeftButton);
            QVERIFY(page.isUndocked());
            // The text names what the next click will do, not the present state.
            QCOMPARE(button.text(), QStringLiteral("Dock"));
            QCOMPARE(undocked.size(), 1);
            QCOMPARE(undocked.first().first().toBool(), true);
        }
        QCOMPARE(stored(QStringLiteral("CoreForm/UndockState/Mails")).toBool(), true);
        // The button outlives the page here; it must no longer reach it.
        button.setChecked(false);
    }

    void aSavedUndockedPageIsUndockedAgainWhenItsButtonIsSet()
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("CoreForm/UndockState/Mails"), true);
        UndockWidget page;
        page.setProperty("WidgetType", QVariant::fromValue(MainSidebar::WidgetType::Mails));
        // The spy has to exist before the button is set, as the saved state is applied, and
        // reported, inside that call.
        QSignalSpy undocked(&page, &UndockWidget::undocked);
        LibUi::ToolbarButton button;
        page.setUndockButton(&button);
        QVERIFY(page.isUndocked());
        QVERIFY(button.isChecked());
        QCOMPARE(button.text(), QStringLiteral("Dock"));
        QCOMPARE(undocked.size(), 1);

        // The same button again neither connects twice nor loads again.
        page.setUndockButton(&button);
        QTest::mouseClick(&button, Qt::LeftButton);
        // One signal from loading and one from the click. A doubled connection or a second load
        // would show up as a higher count.
        QCOMPARE(undocked.size(), 2);
        QVERIFY(!page.isUndocked());
    }

    void aPageWithoutAModuleTypeNeitherLoadsNorSaves()
    {
        // A trap: a page that took its missing type for a module called None would find this value
        // and start undocked.
        GuiApplicationSettings::instance()->setValue(QStringLiteral("CoreForm/UndockState/None"), true);
        {
            UndockWidget page;
            LibUi::ToolbarButton button;
            button.setText(QStringLiteral("Detach"));
            page.setUndockButton(&button);
            QVERIFY(!page.isUndocked());
            // With no state to load, even the button's own text is left alone.
            QCOMPARE(button.text(), QStringLiteral("Detach"));
            QSignalSpy undocked(&page, &UndockWidget::undocked);
            QTest::mouseClick(&button, Qt::LeftButton);
            QVERIFY(page.isUndocked());
            QCOMPARE(undocked.size(), 1);
            // Taking the button away first keeps the page from hearing the uncheck that follows.
            page.setUndockButton(nullptr);
            button.setChecked(false);
        }
        m_settings->sync();
        // The page is gone by now. Only the planted key may be left; a further one would mean that
        // the page had saved itself.
        QCOMPARE(m_settings->allKeys(), QStringList { QStringLiteral("CoreForm/UndockState/None") });
    }

    void withoutAButtonTheTextAndCheckAreLoggedAndIgnored()
    {
        UndockWidget page;
        // Has to come before the call that logs. The test also fails if the message never arrives,
        // so this checks the logging and does not just silence it.
        QTest::ignoreMessage(QtCriticalMsg, "Undock button is not set!");
        page.setUndockedText(true);
        QTest::ignoreMessage(QtCriticalMsg, "Undock button is not set!");
        page.setUndockButtonChecked(true);
        QVERIFY(!page.isUndocked());
    }

    void showingAndHidingAreReported()
    {
        UndockWidget page;
        QSignalSpy visible(&page, &UndockWidget::visibleChanged);
        page.show();
        page.hide();
        page.show();
        // Each call is reported by itself, in order, without the event loop running between them.
        QCOMPARE(visible.size(), 3);
        QCOMPARE(visible.at(0).first().toBool(), true);
        QCOMPARE(visible.at(1).first().toBool(), false);
        QCOMPARE(visible.at(2).first().toBool(), true);
    }
};

QTEST_MAIN(UndockWidgetTest)
#include "tst_undockwidget.moc"
