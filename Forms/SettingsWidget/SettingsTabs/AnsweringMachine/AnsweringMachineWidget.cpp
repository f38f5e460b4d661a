/*
 * Shows the account's auto-reply rule in a form and turns the form back into a rule on Save.
 * loadSettings finds the current account's rule manager, follows its acceptedAnsweringMachine
 * signal and passes the rule to setAnsweringMachine, which fills the widgets. The switch and date
 * slots then keep the enabled states and the two remembered dates, m_start and m_end, in step with
 * the form. saveSettings checks those dates and the connection, then hands the result of
 * answeringMachine to the manager. The start date is moved one day forward on display and one day
 * back on reading, so both places must change together.
 */
#include "Forms/SettingsWidget/SettingsTabs/AnsweringMachine/AnsweringMachineWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QCalendarWidgetExt.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"

#include <LibAssertion/ArgumentWarning.h>
#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

namespace {

// Goes from the agent to its mail plug-in and from there to the rule manager. The result is null
// when any step is missing, so callers test it before use.
MailRuleManager* ruleManagerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    MailManager* mail = agent ? agent->getPlugin<MailManager>() : nullptr;
    LIB_ASSERT(mail, "mailManager");
    MailRuleManager* rules = mail ? mail->mailRuleManager() : nullptr;
    LIB_ASSERT(rules, "mailRuleManager");
    return rules;
}

// Keeps the present time of day and moves only the date, so the result is later than a "now" taken
// just before it.
QDateTime tomorrow()
{
    return QDateTime::currentDateTime().addDays(1);
}

} // namespace

AnsweringMachineWidget::AnsweringMachineWidget(QWidget* parent)
    : QWidget(parent)
{
    // Registers both enums under their qualified names, so that Qt's meta-type system can look
    // them up by those strings.
    qRegisterMetaType<SwitcherPriority>("AnsweringMachineWidget::SwitcherPriority");
    qRegisterMetaType<DateEditType>("AnsweringMachineWidget::DateEditType");
    setupUi();
    // The three switches share one slot, which tells them apart by the "switcherPriority" property
    // that setupUi gave them. A further switch needs its own number there.
    for (Switcher* switcher : { m_ui.horizontalSliderAM, m_ui.horizontalSliderStart, m_ui.horizontalSliderEnd })
        connect(switcher, &Switcher::toggled, this, &AnsweringMachineWidget::onSwitcherToggled);
    for (QDateEdit* edit : { m_ui.dateEditStart, m_ui.dateEditEnd }) {
        // QDateEdit accepts a calendar widget only while its calendar popup is on, so this relies
        // on setupUi having called setCalendarPopup(true).
        auto* calendar = new QCalendarWidgetExt(edit);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setProperty("drawBorder", true);
        edit->setCalendarWidget(calendar);
        // The day, the month's name and the whole year: the locale's short form ("1/1/27")
        // left day, month and year to guess.
        edit->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        // m_start and m_end stay invalid until a picker first changes after this connection, which
        // normally happens when setAnsweringMachine fills the form.
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &AnsweringMachineWidget::onDateTimeChanged);
        LibUi::WrapAsPopupMenu2(*edit);
    }
    connect(
        m_ui.toolButtonClearContacts, &QAbstractButton::clicked, this, &AnsweringMachineWidget::clearRepliedAddresses);
    LibUi::WrapAsPopupMenu(*m_ui.plainTextEdit);
}

AnsweringMachineWidget::~AnsweringMachineWidget()
{
    // The list holds the link to the rule manager made by loadSettings. QObject would cut it only
    // after this class's members are gone, so it is cut here, while a late signal could still find
    // them whole.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
}

// Builds two fixed-height groups, the rule above and the clearing of answered addresses below. The
// numbers that the slots need to recognise their sender are stored as dynamic properties on the
// switches and pickers.
void AnsweringMachineWidget::setupUi()
{
    setObjectName(QStringLiteral("AnsweringMachineWidget"));
    auto* outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 24);
    // Returns a frame that already has its grid installed. The callers below fetch that grid
    // through layout() and cast it, so the layout type here and the casts must agree.
    const auto group = [this](const char* name, int height) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("settingsGroup"));
        frame->setProperty("formName", QString::fromLatin1(name));
        frame->setFixedHeight(height);
        auto* grid = new QGridLayout(frame);
        grid->setSpacing(12);
        grid->setContentsMargins(20, 20, 20, 20);
        return frame;
    };
    const auto label = [](QWidget* parent, const char* name, const QString& text) {
        auto* result = new QLabel(text, parent);
        result->setObjectName(QString::fromLatin1(name));
        result->setMinimumWidth(292);
        result->setMinimumHeight(30);
        return result;
    };
    // The priority is one of the SwitcherPriority values and is read back in onSwitcherToggled.
    const auto switcher = [](QWidget* parent, const char* name, int priority) {
        auto* result = new Switcher(parent);
        result->setObjectName(QString::fromLatin1(name));
        result->setFixedSize(36, 18);
        result->setProperty("switcherPriority", priority);
        return result;
    };
    // The type is one of the DateEditType values; onDateTimeChanged uses it to choose between
    // m_start and m_end.
    const auto dateEdit = [](QWidget* parent, const char* name, int type) {
        auto* result = new QDateEdit(parent);
        result->setObjectName(QString::fromLatin1(name));
        result->setMaximumSize(128, 32);
        result->setCalendarPopup(true);
        result->setProperty("dateEditType", type);
        return result;
    };

    // Of the 286 pixels, 40 go to the margins, 36 to the three gaps and at least 90 to the three
    // upper rows, which leaves the text at most 120. A new row needs a greater height.
    m_ui.frameAnsweringMachine = group("frameAnsweringMachine", 286);
    auto* grid = static_cast<QGridLayout*>(m_ui.frameAnsweringMachine->layout());
    QFrame* frame = m_ui.frameAnsweringMachine;
    m_ui.labelAM = label(frame, "labelAM", tr("Auto-reply"));
    // Replaces the name that label() has just set, so a search for a child called "labelAM" finds
    // nothing; use ui() to reach the label.
    m_ui.labelAM->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_ui.horizontalSliderAM = switcher(frame, "horizontalSliderAM", Main);
    grid->addWidget(m_ui.labelAM, 0, 0);
    grid->addWidget(m_ui.horizontalSliderAM, 0, 1, Qt::AlignLeft);
    m_ui.labelStart = label(frame, "labelStart", tr("Start"));
    m_ui.horizontalSliderStart = switcher(frame, "horizontalSliderStart", Start);
    m_ui.dateEditStart = dateEdit(frame, "dateEditStart", StartDate);
    grid->addWidget(m_ui.labelStart, 1, 0);
    grid->addWidget(m_ui.horizontalSliderStart, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_ui.dateEditStart, 1, 2, Qt::AlignLeft);
    m_ui.labelEnd = label(frame, "labelEnd", tr("End"));
    m_ui.horizontalSliderEnd = switcher(frame, "horizontalSliderEnd", End);
    m_ui.dateEditEnd = dateEdit(frame, "dateEditEnd", EndDate);
    grid->addWidget(m_ui.labelEnd, 2, 0);
    grid->addWidget(m_ui.horizontalSliderEnd, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_ui.dateEditEnd, 2, 2, Qt::AlignLeft);
    m_ui.labelText = label(frame, "labelText", tr("Text"));
    m_ui.labelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.plainTextEdit = new QPlainTextEdit(frame);
    m_ui.plainTextEdit->setObjectName(QStringLiteral("boxedInput"));
    m_ui.plainTextEdit->setMaximumHeight(124);
    grid->addWidget(m_ui.labelText, 3, 0);
    grid->addWidget(m_ui.plainTextEdit, 3, 1, 1, 2);
    // Column 3 is empty and takes the spare width, which keeps the switches and pickers next to
    // their labels.
    grid->setColumnStretch(3, 1);
    outer->addWidget(frame, 0, 0);

    m_ui.frameReplied = group("frameReplied", 80);
    grid = static_cast<QGridLayout*>(m_ui.frameReplied->layout());
    m_ui.labelContactsTypeName
        = label(m_ui.frameReplied, "labelContactsTypeName", tr("Answering machine contact list"));
    m_ui.labelContactsTypeName->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_ui.toolButtonClearContacts = new MainButton(m_ui.frameReplied);
    m_ui.toolButtonClearContacts->setObjectName(QStringLiteral("toolButtonClearContacts"));
    m_ui.toolButtonClearContacts->setFixedSize(82, 28);
    m_ui.toolButtonClearContacts->setText(tr("Clear"));
    grid->addWidget(m_ui.labelContactsTypeName, 0, 0);
    grid->addWidget(m_ui.toolButtonClearContacts, 0, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    outer->addWidget(m_ui.frameReplied, 1, 0);
    // The empty third row takes the spare height, so both groups stay at the top.
    outer->setRowStretch(2, 1);
}

// Repeats the texts given in setupUi; a label added there must be added here too, or it keeps the
// old language. The reply text is the user's own and is left alone.
void AnsweringMachineWidget::retranslateUi()
{
    m_ui.labelAM->setText(tr("Auto-reply"));
    m_ui.labelStart->setText(tr("Start"));
    m_ui.labelEnd->setText(tr("End"));
    m_ui.labelText->setText(tr("Text"));
    m_ui.labelContactsTypeName->setText(tr("Answering machine contact list"));
    m_ui.toolButtonClearContacts->setText(tr("Clear"));
}

void AnsweringMachineWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Overwrites the whole form, unsaved edits included. It runs from loadSettings and again whenever
// the manager announces an accepted rule.
void AnsweringMachineWidget::setAnsweringMachine(QSharedPointer<AnsweringMachine> rule)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A missing rule and an empty one look the same: auto-reply off, no dates, no text. The main
    // switch stays enabled so that a new rule can be started from here.
    if (!rule || rule->isEmpty()) {
        LibAssertion::warnInputArgument("value", "is null!");
        m_ui.horizontalSliderAM->setEnabled(true);
        m_ui.horizontalSliderAM->setChecked(false);
        for (Switcher* date : { m_ui.horizontalSliderStart, m_ui.horizontalSliderEnd }) {
            date->setChecked(false);
            date->setEnabled(false);
        }
        m_ui.plainTextEdit->clear();
        // Both pickers offer tomorrow. For the start this means today once answeringMachine takes
        // the day off again: on 5 May the picker shows 6 May and yields 5 May.
        m_ui.dateEditStart->setDateTime(now.addDays(1));
        m_ui.dateEditEnd->setDateTime(now.addDays(1));
        return;
    }
    const bool enabled = rule->isEnabled();
    // The main switch is set before the date switches. Turning it off makes onSwitcherToggled
    // uncheck both of them, so setting it last would lose the dates of a switched-off rule.
    m_ui.horizontalSliderAM->setChecked(enabled);
    m_ui.horizontalSliderStart->setChecked(rule->isStartDateTime());
    // A stored start of 9 May is shown as 10 May; answeringMachine undoes this. The end below is
    // shown as stored.
    m_ui.dateEditStart->setDateTime(rule->isStartDateTime() ? rule->startDateTime().addDays(1) : now.addDays(1));
    m_ui.horizontalSliderEnd->setChecked(rule->isEndDateTime());
    m_ui.dateEditEnd->setDateTime(rule->isEndDateTime() ? rule->endDateTime() : now.addDays(1));
    m_ui.plainTextEdit->clear();
    m_ui.plainTextEdit->appendPlainText(rule->replyText());
    // The enabled states are set outright, whatever onSwitcherToggled did while the switches were
    // being filled in. A picker is open only when both the rule and its own date switch are on.
    m_ui.horizontalSliderStart->setEnabled(enabled);
    m_ui.horizontalSliderEnd->setEnabled(enabled);
    m_ui.plainTextEdit->setEnabled(enabled);
    m_ui.dateEditStart->setEnabled(enabled && m_ui.horizontalSliderStart->isChecked());
    m_ui.dateEditEnd->setEnabled(enabled && m_ui.horizontalSliderEnd->isChecked());
}

// Works through sender(), so it must be reached by a switch's signal; a direct call only logs a
// warning.
void AnsweringMachineWidget::onSwitcherToggled(bool on)
{
    auto* switcher = qobject_cast<Switcher*>(sender());
    if (!switcher) {
        qWarning() << "The sender is not a switcher";
        return;
    }
    bool ok = false;
    const int priority = switcher->property("switcherPriority").toInt(&ok);
    // A switch whose property cannot be read as a number is handled as the main one.
    switch (ok ? priority : Main) {
    case Main:
        // Switched on, the reply starts now and runs until it is switched off: the dates are
        // offered, not turned on (turned on with their pickers' tomorrow, the rule asked for a day
        // after today and before tomorrow, and never replied). Switched off, it keeps no dates.
        for (Switcher* date : { m_ui.horizontalSliderStart, m_ui.horizontalSliderEnd }) {
            date->setEnabled(on);
            if (!on)
                date->setChecked(false);
        }
        // Read after the loop, so that date switches just unchecked also close their pickers.
        m_ui.dateEditStart->setEnabled(m_ui.horizontalSliderStart->isChecked() && m_ui.horizontalSliderAM->isChecked());
        m_ui.dateEditEnd->setEnabled(m_ui.horizontalSliderEnd->isChecked() && m_ui.horizontalSliderAM->isChecked());
        m_ui.plainTextEdit->setEnabled(on);
        break;
    case Start:
        // Does not ask about the main switch. When a switched-off rule with a start date is being
        // shown, setAnsweringMachine closes the picker again at its end.
        m_ui.dateEditStart->setEnabled(m_ui.horizontalSliderStart->isChecked());
        break;
    case End:
        m_ui.dateEditEnd->setEnabled(m_ui.horizontalSliderEnd->isChecked());
        break;
    default:
        break;
    }
}

// Remembers the dates as shown, without the one-day shift, for the check in saveSettings. Changes
// made by code arrive here as well as the user's.
void AnsweringMachineWidget::onDateTimeChanged(const QDateTime& value)
{
    if (!value.isValid()) {
        qWarning() << "Invalid date-time";
        return;
    }
    auto* edit = qobject_cast<QDateEdit*>(sender());
    if (!edit) {
        qWarning() << "The sender is not a date picker";
        return;
    }
    const int type = edit->property("dateEditType").toInt();
    if (type == StartDate)
        m_start = value;
    else if (type == EndDate)
        m_end = value;
}

// Builds a new rule from the widgets and leaves the form as it is.
QSharedPointer<AnsweringMachine> AnsweringMachineWidget::answeringMachine() const
{
    auto rule = QSharedPointer<AnsweringMachine>::create();
    rule->setEnabled(m_ui.horizontalSliderAM->isChecked());
    // Takes back the day added for display: a shown 10 May becomes a start of 9 May.
    const QDateTime start = m_ui.dateEditStart->dateTime().addDays(-1);
    const QDateTime end = m_ui.dateEditEnd->dateTime();
    if (end < start) {
        qWarning() << "Current start date time greater then end date time!";
        return nullptr;
    }
    // A date whose switch is off is left out, which makes the rule open on that side.
    if (m_ui.horizontalSliderStart->isChecked())
        rule->addStartDateTime(start);
    if (m_ui.horizontalSliderEnd->isChecked())
        rule->addEndDateTime(end);
    rule->setReplyText(m_ui.plainTextEdit->toPlainText());
    return rule;
}

void AnsweringMachineWidget::saveSettings()
{
    // Compares the shown dates, and only when both are switched on. The same day twice is
    // accepted: 10 May and 10 May is stored as 9 to 10 May.
    if (m_ui.horizontalSliderStart->isChecked() && m_ui.horizontalSliderEnd->isChecked() && m_end < m_start) {
        StyledMessageBox::warning(nullptr, QStringLiteral("Maerlune"),
            tr("Start date time greater then end date time! Current settings of 'Answering machine' is not save!"),
            QMessageBox::Ok);
        // Setting the pickers also updates m_start and m_end through onDateTimeChanged, so the
        // next Save starts from an ordered pair. The rejected dates are gone; the text and the
        // switches stay.
        m_ui.dateEditStart->setDateTime(QDateTime::currentDateTime());
        m_ui.dateEditEnd->setDateTime(tomorrow());
        return;
    }
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // Anything short of Authorized stops the save and leaves the edits in the form for another
    // try.
    if (!agent || agent->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        StyledMessageBox::warning(
            nullptr, QStringLiteral("Maerlune"), tr("No connection to the server!"), QMessageBox::Ok);
        return;
    }
    if (MailRuleManager* rules = ruleManagerOf(agent))
        rules->updateAnsweringMachine(answeringMachine());
}

void AnsweringMachineWidget::loadSettings()
{
    // Drops the link to the manager of the previous load. Otherwise a rule from another account
    // could overwrite the form, and repeated loads would add up connections.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    // The agent is tested first because ruleManagerOf asserts on a null one, while having no
    // account is an ordinary case here.
    if (MailRuleManager* rules = agent ? ruleManagerOf(agent) : nullptr) {
        m_connections << connect(
            rules, &MailRuleManager::acceptedAnsweringMachine, this, &AnsweringMachineWidget::setAnsweringMachine);
        QSharedPointer<AnsweringMachine> current = rules->answeringMachine();
        // A manager without a rule gives a newly created one, so the form is not handed a null
        // pointer.
        setAnsweringMachine(current ? current : QSharedPointer<AnsweringMachine>::create());
        return;
    }
    setAnsweringMachine(QSharedPointer<AnsweringMachine>::create());
}

// Acts as soon as Clear is pressed and does not wait for Save.
void AnsweringMachineWidget::clearRepliedAddresses()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    // Through the contacts plug-in, which drops its own copy of the dataset once the server
    // has answered.
    auto* contacts = agent->getPlugin<ContactsManager>();
    LIB_ASSERT(contacts, "contacts");
    if (contacts)
        contacts->clearContactGroupBy(QStringLiteral("RepliedAddresses"));
}
