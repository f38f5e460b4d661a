// The main window's side of the composer: it owns the controller that every composer
// window joins, asks through it at exit, and answers the compose extension point.

#include "../../MainWindow/MainWindowTestSupport.h"

#include "ComposeSdk.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"
#include "Forms/MainWindow/CoreForm.h"

#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

class ComposerCoreFormTest : public QObject
{
    Q_OBJECT

private:
    MainWindowTest::Environment* m_env = nullptr;

private Q_SLOTS:
    void initTestCase() { m_env = new MainWindowTest::Environment; }
    void cleanupTestCase() { delete m_env; }
    void init() { m_env->reset(); }

    void composerWindowsJoinTheMainWindowsController()
    {
        QTest::ignoreMessage(QtWarningMsg, "Load last toggled button failed!");
        CoreForm window;
        MailWriterWidgetController* controller = window.mailWriterWidgetController();
        QVERIFY(controller);
        QCOMPARE(MailWriterWidgetController::instance(), controller);
        QCOMPARE(controller->parent(), &window);

        // Other modules open a composer through the extension point.
        EmailComposeSdk::Compose({ QStringLiteral("From the calendar"), QString(), {}, {}, 0, {} });
        QCOMPARE(controller->widgetsCount(), 1);
        MailWriterWidget* composed = controller->widgets().first();
        QCOMPARE(composed->subject(), QStringLiteral("From the calendar"));
        QVERIFY(composed->isVisible());

        // At exit two changed windows make one question, parented to the main window.
        MailWriterWidget* second = MailWriterWidget::createMailWriterWidget(nullptr);
        for (MailWriterWidget* changed : { composed, second }) {
            auto* subject = changed->form().lineEditSubject;
            QVERIFY(subject);
            subject->setText(subject->text() + QStringLiteral(" (edited)"));
        }
        QString title;
        QWidget* boxParent = nullptr;
        QTimer::singleShot(50, [&]() {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                boxParent = box->parentWidget();
                box->button(QMessageBox::No)->click();
            }
        });
        Q_EMIT window.aboutToQuit();
        QCOMPARE(title, QStringLiteral("Saving changes"));
        QCOMPARE(boxParent, static_cast<QWidget*>(&window));
        // Both were closed without saving.
        QTRY_COMPARE(controller->widgetsCount(), 0);
    }
};

QTEST_MAIN(ComposerCoreFormTest)
#include "tst_composercoreform.moc"
