/*
 * Checks when a hint shows, when it stays away and what it remembers. A hint decides in show()
 * whether it really appears, so the tests call show() and then look at isVisible(). A restart is
 * played by destroying one hint and building another with the same name, which leaves the settings
 * as the only link between them. Further tests cover the hints' counters, extra widgets, fixed
 * sizes and translated texts.
 */
#include "../../../Support/WindowWaits.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/HintWidget.h"
#include "Utils/LanguageManager.h"

#include <LibUi/Checkbox.h>

#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace {

// Brings the tick to the wanted state, then confirms. A click toggles, so it is sent only when the
// state differs. A failed comparison returns from this helper alone: the button is then not
// pressed, and the calling test runs on.
void confirm(HintWidget& hint, bool permanently)
{
    auto* box = hint.findChild<LibUi::Checkbox*>(QStringLiteral("cbHidePermanently"));
    if (box->isChecked() != permanently)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(box->isChecked(), permanently);
    QTest::mouseClick(hint.findChild<QToolButton*>(QStringLiteral("btnConfirm")), Qt::LeftButton);
}

} // namespace

class TestHints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. An empty value forgets the earlier answer; otherwise a hint hidden
    // for good in one test would stay hidden in the next.
    void init()
    {
        GuiApplicationSettings::instance()->setValue(HintWidget::settingsKey(QStringLiteral("Test")), QVariant());
    }

    void confirmedWithTheTickStaysAwayAfterARestart()
    {
        {
            HintWidget hint(QStringLiteral("Test"));
            hint.show();
            QVERIFY(hint.isVisible());
            // Confirming hides the hint at once as well as storing the choice.
            confirm(hint, true);
            QVERIFY(!hint.isVisible());
        }
        // The key is spelled out here rather than built with settingsKey(), so a change of the
        // stored name shows up as a failure.
        QCOMPARE(
            GuiApplicationSettings::instance()->value(QStringLiteral("Hints.Test.DefaultSettings")).toBool(), true);
        HintWidget again(QStringLiteral("Test"));
        again.show();
        QVERIFY(!again.isVisible());
    }

    void iUnderstandAloneKeepsTheHintAwayAfterARestart()
    {
        {
            HintWidget hint(QStringLiteral("Test"));
            hint.show();
            // The tick is set from the start, so pressing the button alone hides the hint for
            // good.
            QVERIFY(hint.findChild<LibUi::Checkbox*>(QStringLiteral("cbHidePermanently"))->isChecked());
            QTest::mouseClick(hint.findChild<QToolButton*>(QStringLiteral("btnConfirm")), Qt::LeftButton);
        }
        HintWidget again(QStringLiteral("Test"));
        again.show();
        QVERIFY(!again.isVisible());
    }

    void confirmedWithoutTheTickStaysAwayForThisWidgetOnly()
    {
        {
            HintWidget hint(QStringLiteral("Test"));
            hint.show();
            confirm(hint, false);
            // The same widget refuses to show again although nothing was stored, while a new one,
            // below, appears.
            hint.show();
            QVERIFY(!hint.isVisible());
        }
        HintWidget again(QStringLiteral("Test"));
        again.show();
        QVERIFY(again.isVisible());
    }

    void closedWithTheCrossShowsAgain()
    {
        HintWidget hint(QStringLiteral("Test"));
        hint.show();
        // The cross only hides the hint: neither the widget nor the settings remember it.
        QTest::mouseClick(hint.findChild<QToolButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
        QVERIFY(!hint.isVisible());
        hint.show();
        QVERIFY(hint.isVisible());
    }

    void detailsHintShowsOnlyWithMessagesWithoutContents()
    {
        HintDetailsSearch hint;
        hint.show();
        // With a count of zero, show() has no effect.
        QVERIFY(!hint.isVisible());
        hint.incDontHaveDetailsCount(3);
        hint.show();
        QVERIFY(hint.isVisible());
        auto* body = hint.findChild<QLabel*>(QStringLiteral("hintBody"));
        // The leading space keeps a number such as 13 from passing for 3.
        QVERIFY(body->text().contains(QStringLiteral(" 3 E-mails")));
        // Going from 3 to 2 rewrites the text of the visible hint without another show().
        hint.decDontHaveDetailsCount();
        QVERIFY(hint.isVisible());
        QVERIFY(body->text().contains(QStringLiteral(" 2 E-mails")));

        QSignalSpy settings(&hint, &HintDetailsSearch::mailSettingsRequested);
        QTest::mouseClick(hint.findChild<QToolButton*>(QStringLiteral("btnGoToSettings")), Qt::LeftButton);
        QCOMPARE(settings.count(), 1);
    }

    void extraWidgetsShareOneGrid()
    {
        HintWidget hint(QStringLiteral("Test"));
        auto* frame = hint.findChild<QFrame*>(QStringLiteral("frameBody"));
        // The hint is never shown here, so isVisible() would be false in any case; isHidden()
        // tells whether the frame itself was hidden.
        QVERIFY(frame->isHidden());
        // A null widget is ignored and does not open the empty frame.
        hint.addWidget(nullptr, 0, 0);
        QVERIFY(frame->isHidden());
        hint.addWidget(new QLabel(QStringLiteral("a")), 0, 0);
        QVERIFY(!frame->isHidden());
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        QVERIFY(grid);
        // The second widget joins the grid made for the first. A QWidget keeps the layout it has,
        // so the grid must be reused.
        hint.addWidget(new QLabel(QStringLiteral("b")), 0, 1);
        QCOMPARE(frame->layout(), grid);
        QCOMPARE(grid->count(), 2);
    }

    void hintKeysAndTexts()
    {
        // Dots within the name are kept as they are between the prefix and the suffix.
        QCOMPARE(HintWidget::settingsKey(QStringLiteral("Mail.FolderReader")),
            QStringLiteral("Hints.Mail.FolderReader.DefaultSettings"));
        HintSettingsWidget settings;
        QCOMPARE(settings.findChildren<QLabel*>(QStringLiteral("hintMinorText")).size(), 2);
        // Taller than the other hints: its two legend rows stand below the body text.
        QCOMPARE(settings.size(), QSize(372, 270));
        HintFolderReader reader;
        QCOMPARE(reader.findChild<QLabel*>(QStringLiteral("hintTitle"))->text(),
            QStringLiteral("Limited E-mail collection"));
    }

    // The legend of the settings hint keeps its whole text in a longer language: it wraps
    // within the hint's fixed width instead of running out of it.
    void theSettingsLegendWrapsInALongerLanguage()
    {
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        languages.setCurrentLanguage(QStringLiteral("Russian"));
        // The language is shared by the whole process. The guard puts it back even when a failed
        // check leaves the test early.
        auto restore = qScopeGuard([&] { languages.setCurrentLanguage(before); });
        // Built after the switch, so its texts are Russian from the start.
        HintSettingsWidget settings;
        settings.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&settings));
        const QList<QLabel*> legend = settings.findChildren<QLabel*>(QStringLiteral("hintMinorText"));
        QCOMPARE(legend.size(), 2);
        QCOMPARE(legend.first()->text(), QStringLiteral("Это значение совпадает со значением сервера по умолчанию."));
        for (QLabel* label : legend) {
            // right() is the last pixel inside the label, so it must be less than the hint's
            // width.
            QVERIFY2(label->geometry().right() < settings.width(), qPrintable(label->text()));
            // A label that does not wrap must fit its whole text on one line.
            QVERIFY2(label->wordWrap() || label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                qPrintable(label->text()));
        }
    }
};

QTEST_MAIN(TestHints)
#include "tst_hints.moc"
