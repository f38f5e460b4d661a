// The rules tab of the settings window with its rule editor and the editor's condition and
// action rows: offscreen widgets with real clicks, alice signed in to the loopback server as
// the current account, so that what the tab does shows on the server.

#include "../../../Support/MailTestSupport.h"
#include "../../MainWindow/MainWindowTestSupport.h"

#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleActionForm.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleConditionForm.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleEditorDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleShort.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"
#include "Forms/SettingsWidget/SettingsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Mail/RuleService/MailRuleManager.h"

#include <XimssTestServer/Account.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace MailTest;
using XimssTest::XmlElement;

// Runs the rules widgets against one Fixture in which alice owns the rule "Spam" and the folder
// "Projects". init() builds that state and cleanup() tears it down, except that the tests listed
// in readsOnly() share a running sign-in. Tests that reach the editor through the tab or the
// window arm whenEditorOpens() first, because the modal editor holds up the calling code until the
// armed handler closes it. Results are read on two sides: the rows through rowText(), the server
// through serverRules() and subjectsIn(). Rule changes on the server are polled for, since they
// arrive after the click has returned.
Q_DECLARE_METATYPE(MailRuleConditionInfo)
Q_DECLARE_METATYPE(MailRuleActionInfo::ValueType)

namespace {

/// Hands the next modal editor to @p handle once it is open (armed before it opens).
void whenEditorOpens(std::function<void(MailRuleEditorDialog*)> handle)
{
    // The timer has no parent, so both ways out of the lambda below have to dispose of it.
    auto* timer = new QTimer;
    // Shared ownership keeps the clock alive after this function has returned, for as long as the
    // lambda exists.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The ticks arrive in the event loop that runs while the editor is open. That is how the
    // handler can act although the click that opened the editor has not returned yet.
    QObject::connect(timer, &QTimer::timeout, [timer, clock, handle]() {
        if (auto* dialog = qobject_cast<MailRuleEditorDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the handler runs: its clicks may process events, and another tick
            // would hand over the same dialog a second time. deleteLater() is used because the
            // timer is still emitting its signal here.
            timer->stop();
            timer->deleteLater();
            // The handler has to close the dialog. Nothing else does, and the call that opened the
            // editor would not return.
            handle(dialog);
        } else if (clock->elapsed() > 10000) {
            // After ten seconds without an editor the handler is dropped uncalled, so the test
            // goes on to fail at its own checks and the timer does not tick for the rest of the
            // run.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

/// The folder row of that full name in the action's folder chooser.
QModelIndex folderRow(TreeComboBox* box, const QString& name, const QModelIndex& parent = {})
{
    // Searches depth first and compares the display text of column 0, so a row is tested before
    // the rows inside it and the first match wins.
    const QAbstractItemModel* model = box->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name) {
            return index;
        }
        // An invalid result only means that this branch holds no match; the loop then goes on with
        // the next sibling.
        const QModelIndex inside = folderRow(box, name, index);
        if (inside.isValid()) {
            return inside;
        }
    }
    // Callers get an invalid index when no row matches, so a misspelt folder name shows up as a
    // wrong selection and not as an error here.
    return {};
}

// Joins name, comment and priority label, for example "Spam|offers|3". An empty comment leaves its
// place empty, as in "Invoices||5", and the last part is the label the box shows, so the top
// priority reads "Highest" and not 10.
QString rowText(MailRuleShort* row)
{
    return row->rule().name() + QLatin1Char('|') + row->rule().comment() + QLatin1Char('|')
        + row->priorityBox()->currentText();
}

} // namespace

class TestMailRulesTab : public QObject
{
    Q_OBJECT

private:
    // Declared before the fixture, so it is also destroyed after it: members go in reverse order.
    std::unique_ptr<MainWindowTest::Environment> m_env;
    std::unique_ptr<Fixture> m_fixture;
    // True while a fixture may be running and still has to be stopped.
    bool m_signedIn = false;

    /// Whether the running test function leaves the server and the account's rules as they were.
    static bool readsOnly()
    {
        // The names have to match the test functions exactly. A data-driven function needs one
        // entry for all its rows, since the current function's name comes without the row's tag. A
        // test missing here merely gets a fresh server, but one that writes to the server must not
        // be added: its changes would reach the tests that share the sign-in.
        static const QSet<QString> functions { QStringLiteral("aConditionRowFollowsItsKind"),
            QStringLiteral("anActionRowFollowsItsKind"), QStringLiteral("anActionRowOffersTheKindsOfTheAccountsLevel"),
            QStringLiteral("aStoredActionOpensWithItsFolderOrItsVariable"),
            QStringLiteral("rowsOfUnknownKindsKeepWhatTheyHold"),
            QStringLiteral("anUnknownActionShowsAsItIsAndOkKeepsIt"), QStringLiteral("theEditorConfirmsOnlyAValidName"),
            QStringLiteral("theEditorTellsANameChangeFromOtherChanges"),
            QStringLiteral("okWithoutANameKeepsTheEditorOpen") };
        return functions.contains(QString::fromLatin1(QTest::currentTestFunction()));
    }

    MailRuleManager* rules() const { return m_fixture->manager->mailRuleManager(); }
    // Gives one string per rule: name, priority, then "[element opCode text]" for each child. The
    // seeded rule reads "Spam 3 [comment  offers] [condition Subject *offer*] [action Discard ]":
    // the comment has no opCode, hence two spaces, and Discard has no text, hence the space before
    // the bracket. A condition's operator is left out, so these strings cannot tell "is" from
    // "in".
    QStringList serverRules()
    {
        QStringList found;
        // The list is filled by reference and returned right after, which relies on the callback
        // having run by the time withState() returns.
        m_fixture->server.server.withState([&](XimssTest::ServerState& state) {
            for (const XmlElement& rule : state.findAccount(QStringLiteral("alice"))->mailRules) {
                QStringList parts { rule.attribute(QStringLiteral("name")),
                    rule.attribute(QStringLiteral("priority")) };
                for (const XmlElement& child : rule.children()) {
                    parts << QStringLiteral("[%1 %2 %3]")
                                 .arg(child.name(), child.attribute(QStringLiteral("opCode")), child.text());
                }
                found << parts.join(QLatin1Char(' '));
            }
        });
        return found;
    }
    QStringList subjectsIn(const QString& folder) const
    {
        QStringList subjects;
        const auto mailbox = m_fixture->server.server.mailbox(QStringLiteral("alice"), folder);
        // A folder that does not exist reads like an empty one. The loop keeps the temporary
        // mailbox alive, because it binds to a member of it.
        for (const auto& message : mailbox.value_or(XimssTest::Mailbox()).messages) {
            // The 9 is the length of "Subject: ", so start stands on the first character of the
            // value and mid() takes what is left up to the line end: "Subject: Invoice 12" gives
            // "Invoice 12". It expects each message to carry that header and takes the raw text
            // without decoding it.
            const int start = message.raw.indexOf("Subject: ") + 9;
            subjects << QString::fromUtf8(message.raw.mid(start, message.raw.indexOf("\r\n", start) - start));
        }
        return subjects;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered at run time so that signals carrying this pointer can pass through queued
        // connections.
        qRegisterMetaType<QSharedPointer<Kestrune::Mail::EMail>>();
        m_env = std::make_unique<MainWindowTest::Environment>();
        m_fixture = std::make_unique<Fixture>();
    }

    void init()
    {
        // The rows and the editor change nothing on the server and read only the account's
        // folders and rules: they share one sign-in. The others start from a fresh server.
        if (m_signedIn && readsOnly()) {
            // A test before this one may have lowered the level to "Filter Only" or "No". The
            // shared sign-in keeps that setting, so it is put back here.
            m_fixture->manager->setRulesAllowed(QStringLiteral("Any"));
            return;
        }
        // cleanup() leaves the sign-in running after a read-only test that passed, so it has to
        // end before the environment is reset.
        if (m_signedIn) {
            m_fixture->stop();
            m_signedIn = false;
        }
        m_env->reset();
        // Set before the start and not after it: QVERIFY leaves init() at once on failure, and
        // whatever had started by then still has to be stopped later.
        m_signedIn = true;
        QVERIFY(m_fixture->start(Account::Current, [](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            XimssTest::Mailbox projects;
            projects.name = QStringLiteral("Projects");
            alice->mail.mailboxes.insert(projects.name, projects);
            // Cleared first so that the account has exactly one rule, because the tests compare
            // whole lists and row counts.
            alice->mailRules.clear();
            // The map key repeats the name attribute. The rule has a comment, a condition and an
            // action without text, so the editor and the server strings have something to show for
            // each of them.
            alice->mailRules.insert(QStringLiteral("Spam"),
                XmlElement(QStringLiteral("rule"))
                    .setAttribute(QStringLiteral("name"), QStringLiteral("Spam"))
                    .setAttribute(QStringLiteral("priority"), QStringLiteral("3"))
                    .addChild(XmlElement(QStringLiteral("comment")).setText(QStringLiteral("offers")))
                    .addChild(XmlElement(QStringLiteral("condition"))
                                  .setAttribute(QStringLiteral("opCode"), QStringLiteral("Subject"))
                                  .setAttribute(QStringLiteral("operator"), QStringLiteral("is"))
                                  .setText(QStringLiteral("*offer*")))
                    .addChild(XmlElement(QStringLiteral("action"))
                                  .setAttribute(QStringLiteral("opCode"), QStringLiteral("Discard"))));
        }));
        m_fixture->manager->setRulesAllowed(QStringLiteral("Any"));
        // The first listing of the sign-in has run.
        QTRY_COMPARE(rules()->mailRules().mailRulesNames(), QStringList { "Spam" });
    }

    void cleanup()
    {
        // A failed read-only test also gives up its sign-in, so whatever state it stopped in does
        // not reach the next test.
        if (!readsOnly() || QTest::currentTestFailed()) {
            m_fixture->stop();
            m_signedIn = false;
        }
    }

    void cleanupTestCase()
    {
        // Still signed in when the last test to run was a read-only one, or when the last start
        // failed.
        if (m_signedIn) {
            m_fixture->stop();
        }
    }

    // The condition and action rows -------------------------------------------------------------

    void aConditionRowFollowsItsKind_data()
    {
        QTest::addColumn<MailRuleConditionInfo>("kind");
        // The rows come from the program's own table of kinds, so a newly added kind is tested
        // without a change here.
        for (const MailRuleConditionInfo& info : MailRuleConditionInfo::all()) {
            QTest::newRow(info.name().toUtf8().constData()) << info;
        }
    }
    void aConditionRowFollowsItsKind()
    {
        QFETCH(MailRuleConditionInfo, kind);
        MailRuleConditionForm form;
        // Typed before the kind changes, so the last check shows that the text survives the
        // change, even for kinds whose value field is hidden.
        form.valueEdit()->setText(QStringLiteral("value"));
        // Looked up by the kind's internal name in the item data, which does not depend on the
        // label shown.
        form.typeBox()->setCurrentIndex(form.typeBox()->findData(kind.name()));
        QStringList offered;
        for (int i = 0; i < form.operatorBox()->count(); ++i) {
            offered << form.operatorBox()->itemText(i);
        }
        QStringList supported;
        // The expected list is built in the order of the operator table, so the comparison checks
        // the order of the offered operators as well as their choice.
        for (const ConditionOperatorInfo& op : ConditionOperatorInfo::all()) {
            if (kind.supportedOperators().testFlag(op.conditionOperator())) {
                supported << op.displayName();
            }
        }
        QCOMPARE(offered, supported);
        // The form is never shown, so isVisible() would be false for every child. isHidden() tells
        // whether the field itself has been hidden.
        QCOMPARE(!form.valueEdit()->isHidden(), kind.hasText());
        // The operator box is hidden for this one kind, yet it is still filled, and its first
        // operator still ends up in the condition.
        QCOMPARE(form.operatorBox()->isHidden(), kind.name() == QLatin1String("Human Generated"));
        // A change of kind keeps the typed value; the row gives the kind's first operator.
        const MailRuleCondition made = form.condition();
        QCOMPARE(made.name(), kind.name());
        // first() needs a non-empty list, so each kind has to support at least one operator.
        QCOMPARE(made.conditionOperatorInfo().displayName(), supported.first());
        QCOMPARE(made.text(), QStringLiteral("value"));
    }

    void anActionRowFollowsItsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MailRuleActionInfo::ValueType>("type");
        for (const MailRuleActionInfo& info : MailRuleActionInfo::all()) {
            QTest::newRow(info.name().toUtf8().constData()) << info.name() << info.valueType();
        }
    }
    void anActionRowFollowsItsKind()
    {
        QFETCH(QString, name);
        QFETCH(MailRuleActionInfo::ValueType, type);
        MailRuleActionForm form;
        // The full count at level "Any", which init() sets before each row. Adding or removing a
        // kind of action means changing this number.
        QCOMPARE(form.actionBox()->count(), 23);
        form.actionBox()->setCurrentIndex(form.actionBox()->findData(name));
        // Typed for each kind, also where the field is hidden. A folder action must then still
        // give "Projects", and an action without a value must give empty text, so hidden input
        // does not leak into the rule.
        form.valueEdit()->setText(QStringLiteral("typed"));
        const bool text = type == MailRuleActionInfo::ValueType::Text;
        const bool folder = type == MailRuleActionInfo::ValueType::Mailbox;
        QCOMPARE(!form.valueEdit()->isHidden(), text);
        QCOMPARE(!form.folderBox()->isHidden(), folder);
        if (folder) {
            // Relies on the "Projects" folder that init() puts into the account.
            form.folderBox()->selectIndex(folderRow(form.folderBox(), QStringLiteral("Projects")));
        }
        const MailRuleAction made = form.action();
        QCOMPARE(made.name(), name);
        QCOMPARE(made.text(), text ? QStringLiteral("typed") : folder ? QStringLiteral("Projects") : QString());
        // A row without an editor keeps its place in the layout.
        QCOMPARE(form.valueEdit()->sizePolicy().retainSizeWhenHidden(), type == MailRuleActionInfo::ValueType::Empty);
    }

    void anActionRowOffersTheKindsOfTheAccountsLevel()
    {
        // The level is set before the form is built, and each level gets a form of its own, since
        // the list of kinds is checked as the constructor filled it.
        m_fixture->manager->setRulesAllowed(QStringLiteral("Filter Only"));
        MailRuleActionForm filterOnly;
        // "Filter Only" leaves 12 of the 23 kinds. The -1 from findData() below means that the
        // kind is not offered at all.
        QCOMPARE(filterOnly.actionBox()->count(), 12);
        QCOMPARE(filterOnly.actionBox()->findData(QStringLiteral("Redirect to")), -1);
        m_fixture->manager->setRulesAllowed(QStringLiteral("No"));
        MailRuleActionForm none;
        // With no kind to select there is no value type either, so neither the text field nor the
        // folder box may show.
        QCOMPARE(none.actionBox()->count(), 0);
        QVERIFY(none.valueEdit()->isHidden() && none.folderBox()->isHidden());
    }

    void aStoredActionOpensWithItsFolderOrItsVariable()
    {
        // "Projects" is a folder of the account, so the row opens with the folder chooser and not
        // with the text field.
        MailRuleActionForm folder(MailRuleAction(QStringLiteral("Store in"), QStringLiteral("Projects")));
        QVERIFY(folder.valueEdit()->isHidden());
        QCOMPARE(folder.folderBox()->currentText(), QStringLiteral("Projects"));
        QCOMPARE(folder.action().text(), QStringLiteral("Projects"));

        // The same kind with a name between dollar signs is a variable, which no folder row can
        // represent, so the row opens with the text field.
        MailRuleActionForm variable(MailRuleAction(QStringLiteral("Store in"), QStringLiteral("$INBOX$")));
        QVERIFY(!variable.valueEdit()->isHidden());
        QCOMPARE(variable.action().text(), QStringLiteral("$INBOX$"));

        // The edge case: "$$" starts and ends with a dollar sign but has nothing in between, so it
        // is not taken for a variable and the chooser stays.
        MailRuleActionForm dollars(MailRuleAction(QStringLiteral("Store in"), QStringLiteral("$$")));
        QVERIFY(dollars.valueEdit()->isHidden());
        QVERIFY(!dollars.folderBox()->isHidden());
    }

    void rowsOfUnknownKindsKeepWhatTheyHold()
    {
        // A row built from a stored condition and read back untouched must give an equal one, even
        // though its kind is not in the list.
        const MailRuleCondition odd(QStringLiteral("Sieve Test"), ConditionOperator::Is, QStringLiteral("x"));
        QCOMPARE(MailRuleConditionForm(odd).condition(), odd);
        // Here the kind is known but the account has no such folder. The stored path must survive
        // even though the chooser has no row for it.
        const MailRuleAction gone(QStringLiteral("Store in"), QStringLiteral("Gone/Folder"));
        QCOMPARE(MailRuleActionForm(gone).action(), gone);
        // Lowered before the row is built: a stored action has to keep its kind and stay selected
        // in the box whatever the account's level offers for new ones.
        m_fixture->manager->setRulesAllowed(QStringLiteral("Filter Only"));
        const MailRuleAction forward(QStringLiteral("Forward to"), QStringLiteral("bob@example.test"));
        MailRuleActionForm forwardRow(forward);
        QCOMPARE(forwardRow.action(), forward);
        QCOMPARE(forwardRow.actionBox()->currentData().toString(), QStringLiteral("Forward to"));
    }

    // A kind this client does not know shows by its own name, not as "Store in", and the
    // editor's OK writes it back as it came.
    void anUnknownActionShowsAsItIsAndOkKeepsIt()
    {
        const MailRuleAction odd(QStringLiteral("Execute Sieve"), QStringLiteral("keep;"));
        MailRuleActionForm row(odd);
        QCOMPARE(row.actionBox()->currentText(), QStringLiteral("Execute Sieve"));
        QVERIFY(!row.valueEdit()->isHidden());
        // The value can be seen but not edited, so the stored text cannot be changed by accident.
        QVERIFY(row.valueEdit()->isReadOnly());
        QCOMPARE(row.valueEdit()->text(), QStringLiteral("keep;"));
        QVERIFY(row.folderBox()->isHidden());
        QCOMPARE(row.action(), odd);

        // The rule needs a name, because OK does not accept an editor without one.
        auto rule = QSharedPointer<MailRule>::create(QStringLiteral("Odd"), MailRule::Priority::_5);
        rule->addAction(QSharedPointer<MailRuleAction>::create(odd));
        MailRuleEditorDialog dialog(rule);
        // The dialog is neither shown nor run modally, so the click returns at once and no handler
        // has to be armed; accepting still sets the result.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.modifiedRule()->actions().size(), 1);
        // Both sides are values and not pointers, so this holds also when the editor has made a
        // new action object.
        QCOMPARE(*dialog.modifiedRule()->actions().first(), odd);
    }

    // The editor ----------------------------------------------------------------------------------

    void theEditorConfirmsOnlyAValidName()
    {
        MailRuleEditorDialog dialog;
        // A new editor has an empty name and OK is enabled all the same. The button is switched by
        // edits of the name; an empty name is caught on the click, as
        // okWithoutANameKeepsTheEditorOpen() shows.
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.nameEdit()->setText(QStringLiteral("   "));
        QVERIFY(!dialog.okButton()->isEnabled());
        // A double quote inside the name is refused, while leading spaces before a real name are
        // accepted and, as checked further down, kept untrimmed.
        dialog.nameEdit()->setText(QStringLiteral("a\"b"));
        QVERIFY(!dialog.okButton()->isEnabled());
        dialog.nameEdit()->setText(QStringLiteral("  Work"));
        QVERIFY(dialog.okButton()->isEnabled());
        // New rows start on a kind of their own: "Subject" for the condition and "Store in" for
        // the action, both checked below without having been chosen here.
        QTest::mouseClick(dialog.addConditionButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.addActionButton(), Qt::LeftButton);
        dialog.conditionForms().first()->valueEdit()->setText(QStringLiteral("Report"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto made = dialog.modifiedRule();
        QCOMPARE(made->name(), QStringLiteral("  Work"));
        // No priority was chosen, so the rule carries None. The tab shows 5 for a rule created
        // like this and the server stores 5, see aRuleCreatedInTheEditorFilesNewMailOnTheServer().
        QCOMPARE(made->priority(), MailRule::Priority::None);
        QCOMPARE(made->conditions().size(), 1);
        QCOMPARE(made->conditions().first()->name(), QStringLiteral("Subject"));
        QCOMPARE(made->actions().first()->name(), QStringLiteral("Store in"));
    }

    void theEditorTellsANameChangeFromOtherChanges()
    {
        // With no conditions and no actions, a new name is the only difference, so nameChanged()
        // is true and hasChanges() stays false.
        auto bare = QSharedPointer<MailRule>::create(QStringLiteral("Bare"), MailRule::Priority::_5);
        MailRuleEditorDialog renameOnly(bare);
        renameOnly.nameEdit()->setText(QStringLiteral("Plain"));
        // Called directly to make the editor compare its fields with the rule, without closing the
        // dialog.
        renameOnly.onMailRuleEditFinished();
        QVERIFY(renameOnly.nameChanged());
        QVERIFY(!renameOnly.hasChanges());

        // The same edit on a rule with entries counts as both a name change and a change of
        // content.
        const auto spam = rules()->mailRules().at(QStringLiteral("Spam"));
        MailRuleEditorDialog withEntries(spam);
        QCOMPARE(withEntries.conditionForms().size(), 1);
        QCOMPARE(withEntries.descriptionEdit()->text(), QStringLiteral("offers"));
        withEntries.nameEdit()->setText(QStringLiteral("Junk"));
        withEntries.onMailRuleEditFinished();
        QVERIFY(withEntries.nameChanged());
        QVERIFY(withEntries.hasChanges());

        // Removing every condition row leaves the rule without conditions.
        MailRuleEditorDialog emptied(spam);
        QTest::mouseClick(emptied.conditionForms().first()->deleteButton(), Qt::LeftButton);
        // Polled, because the row may leave the list only after the click has been handled.
        QTRY_VERIFY(emptied.conditionForms().isEmpty());
        emptied.onMailRuleEditFinished();
        QVERIFY(emptied.modifiedRule()->conditions().isEmpty());
        // The editor was given this very rule, so the check shows that it builds its result apart
        // and leaves the original's conditions alone.
        QCOMPARE(spam->conditions().size(), 1);
    }

    void okWithoutANameKeepsTheEditorOpen()
    {
        // Only the name is missing here; the comment and the action show that other content does
        // not make up for it.
        auto fromMessage = QSharedPointer<MailRule>::create();
        fromMessage->setComment(QStringLiteral("Report"));
        fromMessage->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
        MailRuleEditorDialog dialog;
        dialog.setRule(fromMessage);
        QVERIFY(dialog.okButton()->isEnabled());
        // Shown because isVisible() below has to tell an editor that stayed open from one that
        // closed.
        dialog.show();
        // Has to come before the click. It also makes the test fail if the warning never appears.
        QTest::ignoreMessage(QtWarningMsg, "Current rule name is empty!");
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Rejected is also the result of a dialog that nobody has answered, so this line only
        // rules out acceptance; the visibility check proves that it is still open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The tab -------------------------------------------------------------------------------------

    void theTabListsTheRulesAndTheEmptyPage()
    {
        MailRulesTab tab;
        QSignalSpy finished(rules(), &MailRuleManager::requestMailRulesFinished);
        tab.loadSettings();
        tab.loadSettings(); // one listing reaches the tab once, however often it loaded
        QTRY_COMPARE(tab.rows().size(), 1);
        QCOMPARE(rowText(tab.rows().first()), QStringLiteral("Spam|offers|3"));
        QVERIFY(!tab.showsPlaceholder());
        // An empty list that is handed in brings up the placeholder page, whereas deleting the
        // last row does not, see the end of rowsChangePrioritiesRenameAndDeleteOnTheServer().
        tab.setRules(MailRules());
        QVERIFY(tab.showsPlaceholder());
        QVERIFY(tab.rows().isEmpty());
    }

    void aRuleCreatedInTheEditorFilesNewMailOnTheServer()
    {
        MailRulesTab tab;
        tab.setRules(rules()->mailRules());
        tab.show();
        // Armed before the click below, which does not return until this handler has pressed OK.
        whenEditorOpens([](MailRuleEditorDialog* dialog) {
            dialog->nameEdit()->setText(QStringLiteral("Invoices"));
            QTest::mouseClick(dialog->addConditionButton(), Qt::LeftButton);
            dialog->conditionForms().first()->valueEdit()->setText(QStringLiteral("Invoice*"));
            QTest::mouseClick(dialog->addActionButton(), Qt::LeftButton);
            MailRuleActionForm* action = dialog->actionForms().first();
            action->folderBox()->selectIndex(folderRow(action->folderBox(), QStringLiteral("Projects")));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(static_cast<QAbstractButton*>(tab.createButton()), Qt::LeftButton);
        // The new row can be checked at once, since the editor has closed by now. The server hears
        // of the rule later and is polled.
        QCOMPARE(tab.rows().size(), 2);
        QCOMPARE(rowText(tab.rows().last()), QStringLiteral("Invoices||5"));
        QTRY_VERIFY(serverRules().contains(
            QStringLiteral("Invoices 5 [condition Subject Invoice*] [action Store in Projects]")));

        // Delivered only after the server is known to have the rule. "Invoice 12" matches
        // "Invoice*" and not the "*offer*" of the seeded rule, so it must be filed in "Projects"
        // and, as the empty INBOX shows, moved rather than copied.
        m_fixture->server.server.deliverMessage(QStringLiteral("alice"), rfc822("Invoice 12", "<i12@example.test>"));
        QCOMPARE(subjectsIn(QStringLiteral("Projects")), QStringList { "Invoice 12" });
        QCOMPARE(subjectsIn(QStringLiteral("INBOX")), QStringList());
    }

    void aTakenNameIsRefusedWithoutAnyChange()
    {
        MailRulesTab tab;
        tab.setRules(rules()->mailRules());
        // The name is valid in itself, so the editor accepts it. The refusal comes from the tab,
        // after the editor has closed.
        whenEditorOpens([](MailRuleEditorDialog* dialog) {
            dialog->nameEdit()->setText(QStringLiteral("Spam"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Current mail rule .*Spam.* already exists!"));
        tab.onRuleCreateClicked();
        // Both the rows and the manager's list are counted, since the refused rule must appear in
        // neither.
        QCOMPARE(tab.rows().size(), 1);
        QCOMPARE(rules()->mailRules().size(), 1);
    }

    void rowsChangePrioritiesRenameAndDeleteOnTheServer()
    {
        MailRulesTab tab;
        tab.setRules(rules()->mailRules());
        MailRuleShort* row = tab.rows().first();
        // The box's index equals the priority number, so index 10 is stored as 10, although its
        // label is "Highest".
        row->priorityBox()->setCurrentIndex(10);
        // section() keeps the first two words of "Spam 10 [comment ...", that is the name and the
        // priority, so the check does not depend on the rule's entries.
        QTRY_COMPARE(serverRules().first().section(QLatin1Char(' '), 0, 1), QStringLiteral("Spam 10"));

        // A rename of a rule with conditions goes as an update carrying the old rule.
        whenEditorOpens([](MailRuleEditorDialog* dialog) {
            dialog->nameEdit()->setText(QStringLiteral("Offers"));
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        // The row is asked for again instead of using the earlier pointer, so the test does not
        // depend on the tab keeping the same widget after an edit.
        QCOMPARE(rowText(tab.rows().first()), QStringLiteral("Offers|offers|Highest"));
        // The whole list is compared, which also proves that no rule is left under the old name.
        QTRY_COMPARE(
            serverRules(), QStringList { "Offers 10 [comment  offers] [condition Subject *offer*] [action Discard ]" });
        // The row's priority now speaks of the new name.
        tab.rows().first()->priorityBox()->setCurrentIndex(4);
        QTRY_COMPARE(serverRules().first().section(QLatin1Char(' '), 0, 1), QStringLiteral("Offers 4"));

        QTest::mouseClick(tab.rows().first()->deleteButton(), Qt::LeftButton);
        // The server is checked first and the row after it, each polled, since neither has to be
        // gone when the click returns.
        QTRY_COMPARE(serverRules(), QStringList());
        QTRY_VERIFY(tab.rows().isEmpty());
        QVERIFY(!tab.showsPlaceholder());
    }

    void aRuleFromAMessageOpensTheEditorInTheSettingsWindow()
    {
        SettingsWidget window;
        window.initialize();
        // The rule has no name yet, and its "Store in" action below has no folder, so the editor
        // has to open with incomplete entries.
        auto rule = QSharedPointer<MailRule>::create();
        rule->setComment(QStringLiteral("Report"));
        rule->addCondition(
            MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, QStringLiteral("Report")));
        rule->addCondition(MailRule::Condition::create(
            QStringLiteral("From"), ConditionOperator::In, QStringLiteral("bob@example.test")));
        rule->addAction(MailRule::Action::create(QStringLiteral("Store in")));
        rule->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
        // The handler only records what it sees. A failing QCOMPARE in there would leave the
        // lambda before reject() and the editor would stay open.
        QString seen;
        whenEditorOpens([&seen](MailRuleEditorDialog* dialog) {
            seen = QStringLiteral("%1 conditions, %2 actions, name '%3', description '%4'")
                       .arg(dialog->conditionForms().size())
                       .arg(dialog->actionForms().size())
                       .arg(dialog->nameEdit()->text(), dialog->descriptionEdit()->text());
            // Rejecting discards the rule, which is why the tab still has only the "Spam" row at
            // the end.
            dialog->reject();
        });
        // The tab is opened first, so that the editor comes up over the page that will list the
        // rule.
        window.activateSettingsTab(SettingsTabType::MailRules);
        QCOMPARE(window.currentTab()->tabType(), SettingsTabType::MailRules);
        window.createNewMailRule(rule);
        QCOMPARE(seen, QStringLiteral("2 conditions, 2 actions, name '', description 'Report'"));
        QCOMPARE(window.mailRulesTab()->rows().size(), 1);
    }
};

QTEST_MAIN(TestMailRulesTab)
#include "tst_mailrulestab.moc"
