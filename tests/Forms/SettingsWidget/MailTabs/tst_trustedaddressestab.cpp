// The "Trusted Addresses" tab against the loopback test server, reached under General: the
// stored patterns as lines, a submitted pattern saved at once, removals saved at once, and the
// composer's banner about foreign domains following the saved list. Text still being typed in
// a line is never saved: a "*" typed and not submitted trusts nobody.

#include "MailTabsTestSupport.h"

#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/PatternValidator.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineEditWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineViewWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesLineWidget.h"
#include "Forms/SettingsWidget/SettingsTabs/TrustedAddresses/TrustedAddressesTab.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/WarningOutsideAddressDomainWidget.h"

#include "Agent/AgentSettings.h"
#include "Agent/TrustedAddresses.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;

namespace {

// The list starts as two patterns, b.example and partner.example. initTestCase waits for exactly
// two, and the first tests spell both names out, so a change here has to be carried through to
// them.
const QByteArray Fixture = R"({
    "server": { "domain": "example.test", "defaultPrefs": { "EnableDomainBooks": "YES",
        "CanChangeTrustedAddresses": "YES", "LimitAttachSize": "-1" } },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example",
          "prefs": { "TrustedAddresses": "b.example,partner.example" },
          "mailboxes": [ { "name": "INBOX" } ] }
    ] })";

/// The lines from the top, "pattern" in view mode and "[text]" in edit mode.
QStringList lines(const TrustedAddressesTab* tab)
{
    // The brackets let one list comparison check order, text and mode together: "[]" is an empty
    // line being edited, and a result without "[" means that no line is in edit mode.
    QStringList texts;
    for (const TrustedAddressesLineWidget* line : tab->allLineWidgets())
        texts << (line->isEditMode() ? QStringLiteral("[%1]").arg(line->editPage()->lineEdit()->text())
                                     : line->pattern());
    return texts;
}

// The key goes to the edit page's field, so the line has to be in edit mode for this to act as a
// submission.
void pressReturn(TrustedAddressesLineWidget* line)
{
    QTest::keyClick(line->editPage()->lineEdit(), Qt::Key_Return);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they all share one signed-in account.
// Patterns saved by one test are still stored when the next begins, so reordering the tests
// changes the lists they start from.
class TrustedAddressesTabTest : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and deleted in cleanupTestCase, so that one environment spans all
    // the tests.
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    // Usable only once initTestCase has signed alice in, because m_alice is null until then. It
    // returns a reference to the account's own list, so each call sees the present patterns.
    TrustedAddresses& trusted() { return m_alice->settings()->trustedAddresses(); }

    /// Whether a new composer warns about a message to @p address.
    bool composerWarnsAbout(const QString& address)
    {
        // A new composer is built for each question, so the answer comes from the list as it
        // stands now. isVisibleTo() asks whether the banner would show within the composer,
        // whatever the state of the composer's own window, and it is read before the pointer
        // destroys the composer.
        std::unique_ptr<MailWriterWidget> writer(MailWriterWidget::createMailWriterWidget(nullptr));
        writer->show();
        writer->form().addressTo->addAddress(Kestrune::Mail::Address::create(address));
        return writer->form().warningWidget->isVisibleTo(writer.get());
    }

    // init() empties the server's record, so these are the writes made since the current test
    // began. The filter leaves out writes of other preferences.
    QStringList trustedWrites() const { return prefWrites(m_live.server).filter(QStringLiteral("TrustedAddresses=")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(Fixture));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("INBOX")));
        // Signing in does not mean that the preferences have arrived. Both waits must pass first,
        // otherwise a window could open on an empty or locked list.
        QTRY_VERIFY_WITH_TIMEOUT(trusted().canChange(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(trusted().patterns().size(), 2, 10000);
    }
    void cleanupTestCase()
    {
        // The accounts go first, while the environment they were created in still exists.
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    // Only the recorded requests are cleared; the stored patterns stay as the previous test left
    // them.
    void init() { m_live.server.clearRequests(); }

    void theTabSitsUnderGeneralWithoutSaveButtonsAndListsTheStoredPatterns()
    {
        Window<TrustedAddressesTab> w(SettingsTabType::TrustedAddresses);
        QVERIFY(w.tab);
        const QModelIndex entry = w.widget.treeView()->currentIndex();
        QCOMPARE(entry.data().toString(), QStringLiteral("Trusted Addresses"));
        QCOMPARE(entry.parent().data().toString(), QStringLiteral("General"));
        QVERIFY(!w.widget.actionButtons()->isVisible());
        // Each loaded line goes to the top: the last stored pattern stands first.
        QCOMPARE(lines(w.tab), (QStringList { "partner.example", "b.example" }));
        // Only the bottom line has no separator.
        QVERIFY(w.tab->allLineWidgets().constFirst()->styleSheet().contains(QStringLiteral("1px solid")));
        QVERIFY(w.tab->allLineWidgets().constLast()->styleSheet().contains(QStringLiteral("border-bottom: none")));
    }

    void aSubmittedPatternIsSavedAtOnceAndQuietsTheComposersBanner()
    {
        Window<TrustedAddressesTab> w(SettingsTabType::TrustedAddresses);
        // The same address is asked about again after the save, which ties the banner's
        // disappearance to the new pattern.
        QVERIFY(composerWarnsAbout(QStringLiteral("carol@friends.example")));

        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        TrustedAddressesLineWidget* line = w.tab->allLineWidgets().constFirst();
        QVERIFY(line->isEditMode());
        // Focus may arrive only after the event loop has run, so this is polled.
        QTRY_VERIFY(line->editPage()->lineEdit()->hasFocus());
        // While one line is edited, neither the button nor the shortcut adds another.
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        QTest::keySequence(&w.widget, QKeySequence::New);
        // Two stored lines plus the one being edited make three; a second line added by the click
        // or the shortcut would give four.
        QCOMPARE(w.tab->lineWidgetCount(), 3);

        // The blanks and capitals are deliberate: "  Friends.Example " must come out as
        // "friends.example", both on the line and in the preference.
        QTest::keyClicks(line->editPage()->lineEdit(), QStringLiteral("  Friends.Example "));
        pressReturn(line);
        QCOMPARE(lines(w.tab), (QStringList { "friends.example", "partner.example", "b.example" }));
        // The written order is alphabetical, unlike the order on screen, where the new line stands
        // first. Comparing with a list of one also proves that a single submission causes a single
        // write.
        QTRY_COMPARE_WITH_TIMEOUT(trustedWrites(),
            QStringList { QStringLiteral("TrustedAddresses=b.example,friends.example,partner.example") }, 10000);
        QVERIFY(!composerWarnsAbout(QStringLiteral("carol@friends.example")));
        // A domain that is not listed still raises the banner, so the check above cannot pass
        // merely because the banner stopped working.
        QVERIFY(composerWarnsAbout(QStringLiteral("eve@elsewhere.example")));
    }

    void textNotSubmittedNeverBecomesATrustedPattern()
    {
        Window<TrustedAddressesTab> w(SettingsTabType::TrustedAddresses);
        const QStringList before = trusted().patterns();
        // "*" typed into a new line and never submitted...
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        // New lines go to the top, so the first widget is the one just added.
        TrustedAddressesLineWidget* typed = w.tab->allLineWidgets().constFirst();
        QTest::keyClicks(typed->editPage()->lineEdit(), QStringLiteral("*"));
        // ...and an existing line being edited to "*" without Return.
        TrustedAddressesLineWidget* edited = w.tab->allLineWidgets().constLast();
        QTest::mouseClick(edited->viewPage()->editButton(), Qt::LeftButton);
        edited->editPage()->lineEdit()->setText(QStringLiteral("*"));

        // A removal saves the list, and so does the window's Save.
        TrustedAddressesLineWidget* removed = w.tab->allLineWidgets().at(1);
        // The pattern is copied before the click, since the line may not outlive its removal.
        const QString removedPattern = removed->pattern();
        QTest::mouseClick(removed->viewPage()->removeButton(), Qt::LeftButton);
        w.tab->saveSettings();
        // Only the removed pattern may go. The line whose text was changed to "*" must still count
        // with its stored pattern: from b, friends and partner, removing partner has to leave b
        // and friends, even while b's line is being edited.
        QStringList expected = before;
        expected.removeAll(removedPattern);
        QTRY_COMPARE_WITH_TIMEOUT(trusted().patterns(), expected, 10000);
        for (const QString& write : trustedWrites())
            QVERIFY2(!write.contains(QLatin1Char('*')), qPrintable(write));
        QVERIFY(composerWarnsAbout(QStringLiteral("eve@elsewhere.example")));
        // Loading again rebuilds the lines from the stored list, so neither typed "*" may survive
        // it.
        w.tab->loadSettings();
        QVERIFY(!lines(w.tab).join(QLatin1Char(' ')).contains(QLatin1Char('*')));
    }

    void typedPatternsAreCheckedBeforeTheyAreSubmitted()
    {
        Window<TrustedAddressesTab> w(SettingsTabType::TrustedAddresses);
        QTest::mouseClick(w.tab->addButton(), Qt::LeftButton);
        TrustedAddressesLineWidget* line = w.tab->allLineWidgets().constFirst();
        const QLabel* error = line->editPage()->errorLabel();
        // Nothing has been typed yet, so this submits an empty text.
        pressReturn(line);
        QVERIFY(error->isVisibleTo(line));
        QCOMPARE(error->text(), QStringLiteral("Invalid Pattern"));
        // A stored pattern typed in capitals.
        QTest::keyClicks(line->editPage()->lineEdit(), w.tab->allLineWidgets().at(1)->pattern().toUpper());
        // The new line is at index 0, so index 1 is a stored pattern. Its upper-case form must be
        // recognised as a duplicate, so the comparison ignores case.
        pressReturn(line);
        QCOMPARE(error->text(), QStringLiteral("Such Pattern Already Exists"));
        QVERIFY(line->isEditMode());
        // Escape on a line that never had a pattern removes it; nothing was saved.
        QTest::keyClick(line->editPage()->lineEdit(), Qt::Key_Escape);
        // The line may be removed only once events have run, hence the polling. From here on the
        // pointer is only compared with the list; it must not be dereferenced, and neither must
        // the error label taken from it.
        QTRY_VERIFY(!w.tab->allLineWidgets().contains(line));
        QVERIFY(!lines(w.tab).join(QLatin1Char(' ')).contains(QLatin1Char('[')));

        // Editing a line and pressing Return unchanged: already exists.
        TrustedAddressesLineWidget* first = w.tab->allLineWidgets().constFirst();
        QTest::mouseClick(first->viewPage()->editButton(), Qt::LeftButton);
        // The line's own pattern counts as existing too, so Escape is the way out of an unchanged
        // edit. As this line has a pattern, Escape returns it to view mode and does not remove it.
        pressReturn(first);
        QCOMPARE(first->editPage()->errorLabel()->text(), QStringLiteral("Such Pattern Already Exists"));
        QTest::keyClick(first->editPage()->lineEdit(), Qt::Key_Escape);
        QVERIFY(first->isViewMode());
    }

    void theValidatorWantsADottedNameAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        // The result travels as an int, so the validator's enum needs no metatype declaration for
        // the data table.
        QTest::addColumn<int>("result");
        QTest::newRow("bare domain") << "example.com" << int(PatternValidator::Valid);
        QTest::newRow("full address") << "bob@example.com" << int(PatternValidator::Valid);
        QTest::newRow("blank before a dotted name") << "x example.com" << int(PatternValidator::Valid);
        QTest::newRow("a single word") << "localhost" << int(PatternValidator::Invalid);
        QTest::newRow("only a wildcard") << "*" << int(PatternValidator::Invalid);
        QTest::newRow("blanks") << "   " << int(PatternValidator::Invalid);
        // Once trimmed and lowered this is "known.example", which is also a well-formed dotted
        // name: being known takes precedence over being valid.
        QTest::newRow("known, in other case") << " KNOWN.example " << int(PatternValidator::AlreadyExists);
    }
    void theValidatorWantsADottedNameAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(int, result);
        PatternValidator validator;
        validator.setPatterns({ QStringLiteral("known.example") });
        QCOMPARE(int(validator.validate(text)), result);
    }

    void removingTheOnlyPatternLeavesOneEmptyLineAndStoresNothing()
    {
        // Replaces whatever the earlier tests left. It has to come before the window is created,
        // which then loads this single pattern.
        trusted().setPatterns({ QStringLiteral("only.example") });
        Window<TrustedAddressesTab> w(SettingsTabType::TrustedAddresses);
        QCOMPARE(lines(w.tab), QStringList { QStringLiteral("only.example") });
        QTest::mouseClick(w.tab->allLineWidgets().constFirst()->viewPage()->removeButton(), Qt::LeftButton);
        // The tab does not stay without lines: an empty one in edit mode takes the place of the
        // removed one.
        QCOMPARE(lines(w.tab), QStringList { QStringLiteral("[]") });
        QTRY_COMPARE_WITH_TIMEOUT(trusted().patterns(), QStringList(), 10000);
        // Only the latest write is compared, so an earlier one for only.example does not matter.
        // An emptied list is sent as an empty value.
        QTRY_COMPARE_WITH_TIMEOUT(trustedWrites().constLast(), QStringLiteral("TrustedAddresses="), 10000);
        // Escape on the only line keeps it.
        QTest::keyClick(w.tab->allLineWidgets().constFirst()->editPage()->lineEdit(), Qt::Key_Escape);
        // Gives a removal queued by the key press the chance to run; without it the count could be
        // taken too early and pass wrongly.
        QCoreApplication::processEvents();
        QCOMPARE(w.tab->lineWidgetCount(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TrustedAddressesTabTest)
#include "tst_trustedaddressestab.moc"
