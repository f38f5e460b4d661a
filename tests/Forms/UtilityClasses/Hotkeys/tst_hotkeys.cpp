/*
 * Checks how shortcuts become rows of key caps and how lists of such rows are sorted, translated
 * and laid out. The tests find names, caps and titles by object name, so renaming those objects
 * breaks them. Translators and the interface language belong to the whole process: tests that
 * change them restore them, since others expect English texts. Width checks poll with QTRY macros,
 * because layouts settle only as events are processed.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeyWidget.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysGlobalInfoWidget.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysListForm.h"

#include "Utils/LanguageManager.h"

#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtCore/QTranslator>
#include <QtTest/QTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

/// The list's lines as "name: cap cap".
QStringList lines(const QWidget& list)
{
    // A line without a shortcut has no caps and ends in ": ", and one without a name begins with
    // it. The expected lists rely on both.
    QStringList result;
    for (QWidget* line : list.findChildren<QWidget*>(QStringLiteral("HotkeyWidget"))) {
        QStringList caps;
        for (QLabel* cap : line->findChildren<QLabel*>(QStringLiteral("hotkeyIcon")))
            caps.append(cap->text());
        result.append(line->findChild<QLabel*>(QStringLiteral("hotkeyName"))->text() + QStringLiteral(": ")
            + caps.join(QLatin1Char(' ')));
    }
    return result;
}

} // namespace

class TestHotkeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysAreSplitIntoCaps_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("three keys") << QKeySequence(QStringLiteral("Ctrl+Shift+A"))
                                    << QStringList { "Ctrl", "Shift", "A" };
        QTest::newRow("enter") << QKeySequence(QStringLiteral("Ctrl+Enter")) << QStringList { "Ctrl", "Enter" };
        // An empty sequence gives no caps at all, not one empty cap.
        QTest::newRow("no shortcut") << QKeySequence() << QStringList {};
        // The text form is "Ctrl++", so cutting it at each plus sign would lose the key itself.
        QTest::newRow("the plus key") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << QStringList { "Ctrl", "+" };
        // The caps of both chords stand in one list, with nothing to mark where the second begins.
        QTest::newRow("two chords") << QKeySequence(QStringLiteral("Ctrl+K, Alt+B"))
                                    << QStringList { "Ctrl", "K", "Alt", "B" };
    }

    // The caps are named in the interface language, as Qt's own translations name the keys.
    void keyNamesAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("German") << "de" << QStringList { "Strg", "Umschalt", "A" };
        // In Russian the key names stay as in English, so only the German row shows a visible
        // change.
        QTest::newRow("Russian") << "ru" << QStringList { "Ctrl", "Shift", "A" };
    }

    void keyNamesAreTranslated()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, caps);
        QTranslator qtTexts;
        // Qt's own texts come from its translations folder. If they cannot be loaded, the test
        // stops here, before anything is installed.
        QVERIFY(qtTexts.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&qtTexts);
        const QKeySequence keys(QStringLiteral("Ctrl+Shift+A"));
        // Built while the translator is installed, as the caps take their names at that moment.
        HotkeyWidget line(QStringLiteral("Attach File"), keys);
        QStringList shown;
        for (QLabel* cap : line.findChildren<QLabel*>(QStringLiteral("hotkeyIcon")))
            shown.append(cap->text());
        // Removed before the comparisons, because a failed one returns at once and would leave the
        // translator to later tests. It also lets the last check see that keyCaps() gives English
        // names again, with none kept from before.
        QCoreApplication::removeTranslator(&qtTexts);
        QCOMPARE(shown, caps);
        QCOMPARE(HotkeyWidget::keyCaps(keys), (QStringList { "Ctrl", "Shift", "A" }));
    }

    void keysAreSplitIntoCaps()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QStringList, caps);
        HotkeyWidget line(QStringLiteral("Send"), keys);
        QStringList shown;
        for (QLabel* cap : line.findChildren<QLabel*>(QStringLiteral("hotkeyIcon")))
            shown.append(cap->text());
        QCOMPARE(shown, caps);
    }

    void listsFromActionsAndButtons()
    {
        // Covers what a list may be given: actions with and without a shortcut, a button, and an
        // object that is neither.
        QAction withShortcut(QStringLiteral("&Reply"));
        withShortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        QAction withoutShortcut(QStringLiteral("Forward"));
        QToolButton button;
        button.setText(QStringLiteral("Mails"));
        button.setShortcut(QKeySequence(QStringLiteral("Alt+1")));
        QObject stranger;
        HotkeysListForm list(QString(), QVector<QObject*> { &withShortcut, &withoutShortcut, &button, &stranger });
        // An empty title makes no category label.
        QCOMPARE(list.findChildren<QLabel*>(QStringLiteral("category")).size(), 0);
        // Each object gets a line in the order given, even the plain QObject with neither name nor
        // keys. The "&" of the action's text is kept.
        QCOMPARE(lines(list),
            (QStringList { QStringLiteral("&Reply: Ctrl R"), QStringLiteral("Forward: "),
                QStringLiteral("Mails: Alt 1"), QStringLiteral(": ") }));
    }

    // The window speaks the interface language: its tabs, list titles and names.
    void theWindowIsTranslated()
    {
        LanguageManager& languages = LanguageManager::instance();
        const QString before = languages.currentLanguage();
        languages.setCurrentLanguage(QStringLiteral("German"));
        // Restores the language on each way out, failed checks included.
        auto restore = qScopeGuard([&] { languages.setCurrentLanguage(before); });
        // Created after the switch, so that tabs, titles and names are all made in German.
        HotkeysGlobalInfoWidget window({});
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList { "Allgemein", "E-Mail", "Dateiablage", "Navigation" }));
        QStringList categories;
        for (QLabel* category : tabs->widget(1)->findChildren<QLabel*>(QStringLiteral("category")))
            categories << category->text();
        QCOMPARE(categories, (QStringList { "E-Mail-Verwaltung", "E-Mail schreiben" }));
        const QStringList general = lines(*tabs->widget(0));
        // Looks for one line only, as the order by name differs between languages.
        QVERIFY2(general.contains(QStringLiteral("Einf\u00fcgen: Strg V")), qPrintable(general.join(QLatin1Char('|'))));
    }

    void generalTabIsSortedByName()
    {
        HotkeysGlobalInfoWidget window({});
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        // In order of the names: Create, Paste, Search, Shortcuts.
        QCOMPARE(lines(*tabs->widget(0)),
            (QStringList { QStringLiteral("Create New Item: Ctrl N"), QStringLiteral("Paste: Ctrl V"),
                QStringLiteral("Search: Ctrl F"), QStringLiteral("Shortcuts: Ctrl ?") }));
        // The window deletes itself when closed, but here it stands on the stack, so this test
        // must not close it.
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        // Only direct children count as lists; the lines and labels inside them would be found
        // otherwise.
        const QList<QWidget*> lists = tabs->widget(1)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.first()->minimumWidth(), 371);
    }

    void infoPanelPutsTwoListsSideBySide()
    {
        HotkeysInfoWidget panel;
        panel.setText(QStringLiteral("No E-mail selected"), QStringLiteral("Select one"));
        panel.addHotkeys(QStringLiteral("A"), QMap<QString, QKeySequence> { { QStringLiteral("x"), QKeySequence() } });
        panel.addHotkeys(QStringLiteral("B"), QMap<QString, QKeySequence> { { QStringLiteral("y"), QKeySequence() } });
        panel.resize(740, 500);
        panel.show();
        // The flow layout gets 40 px less than the panel's 740. Waiting for this width comes
        // first, since the lists' widths are worked out from it.
        QTRY_COMPARE(panel.flowLayout()->geometry().width(), 700);
        // Sent by hand with an unchanged size, so that the panel handles a resize after the layout
        // has reached its final width.
        QResizeEvent resize(panel.size(), panel.size());
        QCoreApplication::sendEvent(&panel, &resize);
        QCOMPARE(panel.flowLayout()->horizontalSpacing(), 70);
        // Both lists fit side by side: 2 * 314 + 70 px of spacing = 698, within the 700.
        QCOMPARE(panel.flowLayout()->itemAt(0)->widget()->minimumWidth(), 314);
    }

    // The lists' minimum widths follow a wide panel; they do not keep it wide afterwards.
    void aWidePanelNarrowsAgain()
    {
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* panel = new HotkeysInfoWidget(&host);
        panel->setText(QStringLiteral("No E-mail selected"), QStringLiteral("Select one"));
        panel->addHotkeys(QStringLiteral("A"), QMap<QString, QKeySequence> { { QStringLiteral("x"), QKeySequence() } });
        panel->addHotkeys(QStringLiteral("B"), QMap<QString, QKeySequence> { { QStringLiteral("y"), QKeySequence() } });
        layout->addWidget(panel);
        host.resize(1400, 500);
        host.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&host));
        // At 1400 px the two lists share the width, so each minimum grows beyond 500.
        QTRY_VERIFY(panel->flowLayout()->itemAt(0)->widget()->minimumWidth() > 500);
        host.resize(500, 500);
        // A layout does not let its window become narrower than the minimum of its contents. Had
        // the lists kept their minimums of over 500, the host could not reach 500.
        QTRY_COMPARE(host.width(), 500);
        QTRY_VERIFY2(panel->geometry().right() < host.width(), qPrintable(QString::number(panel->geometry().right())));
        // Two lists side by side within 500 px leave each less than half, which is 250.
        QTRY_VERIFY(panel->flowLayout()->itemAt(0)->widget()->minimumWidth() < 250);
    }
};

QTEST_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
