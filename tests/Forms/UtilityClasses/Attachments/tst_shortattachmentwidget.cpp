// The one-line transfer row: its button and menu through a transfer, an error and a repeat,
// and its progress bar, driven as the owner drives it and clicked with real events.

#include "../../../Support/WindowWaits.h"
#include "../ControlsTestSupport.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/ShortAttachmentWidget.h"

#include <LibUi/PopupMenu.h>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>

namespace {
/// Counts the events of one type that reach a widget.
class EventCounter : public QObject
{
public:
    EventCounter(QObject* watched, QEvent::Type type, int* count)
        : m_type(type)
        , m_count(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        *m_count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

QStringList menuTexts(const ShortAttachmentWidget& row)
{
    QStringList texts;
    for (const QAction* action : row.menu()->actions())
        texts << action->text();
    return texts;
}
} // namespace

class ShortAttachmentWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(true); }

    void aTransferThatFailsIsRepeatedAndFinished()
    {
        ShortAttachmentWidget row(QStringLiteral("/home/u/report.pdf"), 0, BaseAttachmentWidget::Direction::Download,
            ShortAttachmentWidget::SaveOnly);
        row.show();
        QCOMPARE(row.form().lblFileName->text(), QStringLiteral("report.pdf"));
        QCOMPARE(row.size(), QSize(180, 31));
        QVERIFY(!row.hasErrorState());
        QVERIFY(row.form().progressBar->isHidden());
        QCOMPARE(menuTexts(row), QStringList { QStringLiteral("Delete") });

        // While it runs, the button cancels the transfer.
        QSignalSpy cancelled(&row, &BaseAttachmentWidget::transferCancelled);
        QSignalSpy repeated(&row, &BaseAttachmentWidget::transferRepeated);
        QTest::mouseClick(row.form().btnTransferAction, Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);

        // After an error it repeats it, and the menu offers the repeat too.
        row.onException(QStringLiteral("Disk full"));
        QVERIFY(row.hasErrorState());
        QCOMPARE(row.form().btnTransferAction->toolTip(), QStringLiteral("Disk full"));
        QCOMPARE(menuTexts(row), (QStringList { QStringLiteral("Delete"), QStringLiteral("Repeat") }));
        QTest::mouseClick(row.form().btnTransferAction, Qt::LeftButton);
        QCOMPARE(repeated.count(), 1);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!row.hasErrorState());
        QVERIFY(row.form().btnTransferAction->toolTip().isEmpty());
        // The menu's "Repeat" of a second error does the same.
        row.onException(QStringLiteral("Again"));
        row.menu()->actions().last()->trigger();
        QCOMPARE(repeated.count(), 2);
        QVERIFY(!row.hasErrorState());

        // A plain download, done: the file and its folder can be opened from the menu.
        QSignalSpy openFile(&row, &ShortAttachmentWidget::openFileClicked);
        QSignalSpy openFolder(&row, &ShortAttachmentWidget::openFolderClicked);
        row.onFinished();
        QCOMPARE(menuTexts(row), (QStringList { QStringLiteral("Open file"), QStringLiteral("Go to folder") }));
        row.menu()->actions().first()->trigger();
        row.menu()->actions().last()->trigger();
        QCOMPARE(openFile.count(), 1);
        QCOMPARE(openFolder.count(), 1);
    }

    void aFinishedDownloadThatIsOpenedByTheServiceHasNoMenu()
    {
        ShortAttachmentWidget row(
            QStringLiteral("notes.txt"), 0, BaseAttachmentWidget::Direction::Download, ShortAttachmentWidget::OpenFile);
        row.onFinished();
        QVERIFY(row.menu()->actions().isEmpty());
    }

    void theBarShowsWholePercentsBetweenOneAndNinetyNine_data()
    {
        QTest::addColumn<qulonglong>("read");
        QTest::addColumn<qulonglong>("total");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("value");
        QTest::newRow("half a percent") << 1ULL << 200ULL << false << 0;
        QTest::newRow("one percent") << 2ULL << 200ULL << true << 1;
        QTest::newRow("half") << 100ULL << 200ULL << true << 50;
        QTest::newRow("done") << 200ULL << 200ULL << false << 100;
    }
    void theBarShowsWholePercentsBetweenOneAndNinetyNine()
    {
        QFETCH(qulonglong, read);
        QFETCH(qulonglong, total);
        QFETCH(bool, visible);
        QFETCH(int, value);
        ShortAttachmentWidget row(
            QStringLiteral("a.zip"), 0, BaseAttachmentWidget::Direction::Upload, ShortAttachmentWidget::SaveOnly);
        row.show();
        row.updateProgress(read, total);
        QCOMPARE(row.form().progressBar->isVisible(), visible);
        QCOMPARE(row.form().progressBar->value(), value);
        // No total: nothing changes.
        row.updateProgress(5, 0);
        QCOMPARE(row.form().progressBar->value(), value);
        QVERIFY(!row.hasErrorState());
    }

    void aLeftClickInsideTheRowIsReported()
    {
        ShortAttachmentWidget row(
            QStringLiteral("a.zip"), 0, BaseAttachmentWidget::Direction::Upload, ShortAttachmentWidget::SaveOnly);
        row.show();
        QSignalSpy clicked(&row, &BaseAttachmentWidget::clicked);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(90, 10));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(row.property("pressed").toBool(), false);
    }

    // The mouse leaves the row while its menu is open (the menu opens above the row, and the
    // mouse goes to one of its entries): Qt sends the row a leave but no hover event, as it
    // does for every widget outside an open pop-up, and the row kept its hover look drawn after
    // the menu had closed. The row is drawn again at the leave, and at an enter alike.
    void theHoverLookGoesWhenTheMouseLeavesWhileTheMenuIsOpen()
    {
        QWidget window;
        window.resize(300, 200);
        ShortAttachmentWidget row(QStringLiteral("minutes.txt"), 0, BaseAttachmentWidget::Direction::Upload,
            ShortAttachmentWidget::SaveOnly, &window);
        row.move(10, 150);
        row.onFinished();
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        int paints = 0;
        EventCounter counter(&row, QEvent::Paint, &paints);
        QTest::mouseClick(&row, Qt::RightButton, {}, QPoint(90, 10));
        QTRY_VERIFY(row.menu()->isVisible());
        QVERIFY(QApplication::activePopupWidget() != nullptr);
        for (const QEvent::Type crossing : { QEvent::Enter, QEvent::Leave }) {
            QTRY_VERIFY(paints > 0);
            paints = 0;
            // What Qt's dispatch does for a widget outside the open pop-up: the under-mouse
            // flag and the crossing event, without a hover event.
            row.setAttribute(Qt::WA_UnderMouse, crossing == QEvent::Enter);
            QEvent event(crossing);
            QApplication::sendEvent(&row, &event);
            QTRY_VERIFY2(paints > 0, crossing == QEvent::Enter ? "enter" : "leave");
        }
        row.menu()->hide();
        QTRY_VERIFY(!row.menu()->isVisible());
    }

    // A row deleted after an error and its repeat, then a theme change: the style sheet's
    // caches forgot its button (each state change cut every connection of the button, Qt's own
    // destroyed() one with them, and the theme change polished the deleted button: a crash).
    void aRowDeletedAfterAnErrorIsForgottenByTheNextThemeChange()
    {
        auto row = std::make_unique<ShortAttachmentWidget>(
            QStringLiteral("a.zip"), 0, BaseAttachmentWidget::Direction::Upload, ShortAttachmentWidget::SaveOnly);
        row->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(row.get()));
        row->onException(QStringLiteral("Disk full"));
        QTest::mouseClick(row->form().btnTransferAction, Qt::LeftButton);
        row.reset();
        ControlsTest::changeThemeOverFreedMemory(sizeof(QFontIconButton));
    }
};

QTEST_MAIN(ShortAttachmentWidgetTest)
#include "tst_shortattachmentwidget.moc"
