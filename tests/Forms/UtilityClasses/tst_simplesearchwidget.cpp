// The simple search header: title and magnifier, search field and clear button.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SimpleSearchWidget.h"

#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>

using namespace ControlsTest;

// Checks a header that keeps a title page and a search page in one stacked widget and changes
// between them on the magnifier, the clear button and Escape. Each test builds its own Fixture, so
// texts and signal counts start afresh, and reads the outcome from the current page, the fields
// and the recorded textChanged signals.
class SimpleSearchWidgetTest : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        Fixture()
        {
            // Sets the title, not the search text; it is still there after a search has been
            // cleared.
            widget.setText(QStringLiteral("Participants"));
            widget.resize(300, 35);
            widget.show();
        }
        // Comes first because the form reference and the spy below are both taken from it.
        SimpleSearchWidget widget;
        const Ui_SimpleSearchWidget& ui = widget.form();
        QSignalSpy changed { &widget, &SimpleSearchWidget::textChanged };
    };

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void theMagnifierOpensTheFieldAndTypingIsReported()
    {
        Fixture f;
        QVERIFY(MaerluneTest::waitForWindowExposed(&f.widget));
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.framePlaceholder));
        QCOMPARE(f.ui.lblPlaceholder->text(), QStringLiteral("Participants"));
        QCOMPARE(f.ui.leSearch->placeholderText(), QStringLiteral("Name or Email"));
        QTest::mouseClick(f.ui.btnSearch, Qt::LeftButton);
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.frameSearch));
        QTest::keyClicks(f.ui.leSearch, QStringLiteral("bo"));
        // One signal per key, "b" and then "bo", each with the text so far.
        QCOMPARE(f.changed.size(), 2);
        QCOMPARE(f.changed.last().first().toString(), QStringLiteral("bo"));
    }

    void clearEmptiesTheFieldOnceAndShowsTheTitle()
    {
        Fixture f;
        QTest::mouseClick(f.ui.btnSearch, Qt::LeftButton);
        QTest::keyClicks(f.ui.leSearch, QStringLiteral("x"));
        // Forgets the signal from typing "x", so the next count belongs to the clear button alone.
        f.changed.clear();
        QTest::mouseClick(f.ui.btnClear, Qt::LeftButton);
        QCOMPARE(f.changed.size(), 1);
        QCOMPARE(f.changed.first().first().toString(), QString());
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.framePlaceholder));
        QCOMPARE(f.ui.lblPlaceholder->text(), QStringLiteral("Participants"));

        QTest::mouseClick(f.ui.btnSearch, Qt::LeftButton);
        QTest::mouseClick(f.ui.btnClear, Qt::LeftButton);
        // The field was already empty, so this second clear reports no change and the count stays
        // at 1, yet the title page comes back.
        QCOMPARE(f.changed.size(), 1);
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.framePlaceholder));
    }

    void escapeLeavesTheSearch()
    {
        Fixture f;
        // With the title showing, Escape has nothing to leave and the page stays.
        QTest::keyClick(&f.widget, Qt::Key_Escape);
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.framePlaceholder));
        QTest::mouseClick(f.ui.btnSearch, Qt::LeftButton);
        QTest::keyClicks(f.ui.leSearch, QStringLiteral("abc"));
        f.changed.clear();
        // The line edit does not take Escape, so it reaches the header.
        QTest::keyClick(f.ui.leSearch, Qt::Key_Escape);
        QCOMPARE(f.ui.stackedWidget->currentWidget(), static_cast<QWidget*>(f.ui.framePlaceholder));
        QCOMPARE(f.ui.leSearch->text(), QString());
        // The three letters go in a single change, not one by one.
        QCOMPARE(f.changed.size(), 1);
    }

    void theTitleIsPlainText()
    {
        Fixture f;
        f.widget.setText(QStringLiteral("<b>Group</b>"));
        // As plain text, the tags in a name are shown as typed and not read as markup.
        QCOMPARE(f.ui.lblPlaceholder->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(SimpleSearchWidgetTest)
#include "tst_simplesearchwidget.moc"
