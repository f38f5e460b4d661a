/*
 * Lists mail rules and passes the user's changes on to the rule manager of the current agent.
 * loadSettings() asks the manager for its rules, and the finished signal leads to setRules(),
 * which rebuilds the rows or shows a placeholder page. Creating and editing run a modal editor and
 * check for a taken name before the row and the manager are updated. Rows and separators alternate
 * in one layout, and the priority connections are kept by rule name, so adding, renaming and
 * deleting must keep both in step.
 */
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRulesTab.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleEditorDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleShort.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Utils/Gui/ThemeManager.h"

#include "LibAssertion/Assert.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Holds the widgets of two stacked pages, the placeholder and the rule browser. The Qt parent tree
// below the tab owns them.
struct MailRulesTab::Ui
{
    QStackedWidget* stackedWidget = nullptr;
    QWidget* rulesPlaceholder = nullptr;
    QWidget* rulesBrowser = nullptr;
    QFontIconLabel* lblImage = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSubtitle = nullptr;
    PrimaryButton* btnRuleCreateFirst = nullptr;
    QLabel* lblRules = nullptr;
    QFontIconButton* btnRuleCreate = nullptr;
    QVBoxLayout* layoutRules = nullptr;

    void setupUi(QWidget* tab)
    {
        tab->setObjectName(QStringLiteral("MailRulesTab"));
        tab->resize(482, 308);
        auto* verticalLayout = new QVBoxLayout(tab);
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(tab);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

        // Both pages are created without a parent, as stackedWidget->addWidget() takes ownership
        // of them.
        rulesPlaceholder = new QWidget();
        rulesPlaceholder->setObjectName(QStringLiteral("rulesPlaceholder"));
        auto* grid = new QGridLayout(rulesPlaceholder);
        grid->setHorizontalSpacing(0);
        grid->setVerticalSpacing(12);
        grid->setContentsMargins(0, 0, 0, 0);
        // The expanding spacers in rows 0 and 5 and in columns 0 and 2 share the spare room, which
        // keeps the placeholder's content centred.
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
        lblImage = new QFontIconLabel(rulesPlaceholder);
        lblImage->setObjectName(QStringLiteral("lblImage"));
        lblImage->setMinimumSize(40, 40);
        lblImage->setAlignment(Qt::AlignCenter);
        grid->addWidget(lblImage, 1, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 0);
        lblTitle = new QLabel(rulesPlaceholder);
        lblTitle->setAlignment(Qt::AlignCenter);
        grid->addWidget(lblTitle, 2, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
        lblSubtitle = new QLabel(rulesPlaceholder);
        lblSubtitle->setAlignment(Qt::AlignCenter);
        lblSubtitle->setWordWrap(true);
        grid->addWidget(lblSubtitle, 3, 1);
        btnRuleCreateFirst = new PrimaryButton(rulesPlaceholder);
        btnRuleCreateFirst->setObjectName(QStringLiteral("btnRuleCreateFirst"));
        btnRuleCreateFirst->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        btnRuleCreateFirst->setMinimumHeight(32);
        grid->addWidget(btnRuleCreateFirst, 4, 1, Qt::AlignHCenter);
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 1);
        stackedWidget->addWidget(rulesPlaceholder);

        rulesBrowser = new QWidget();
        rulesBrowser->setObjectName(QStringLiteral("rulesBrowser"));
        auto* verticalLayout_2 = new QVBoxLayout(rulesBrowser);
        verticalLayout_2->setSpacing(8);
        verticalLayout_2->setContentsMargins(20, 20, 20, 20);
        auto* header = new QHBoxLayout();
        lblRules = new QLabel(rulesBrowser);
        lblRules->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        header->addWidget(lblRules);
        btnRuleCreate = new QFontIconButton(rulesBrowser);
        btnRuleCreate->setObjectName(QStringLiteral("btnRuleCreate"));
        btnRuleCreate->setIconSize(QSize(20, 20));
        header->addWidget(btnRuleCreate);
        verticalLayout_2->addLayout(header);
        auto* line = new QFrame(rulesBrowser);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        verticalLayout_2->addWidget(line);
        auto* scrollArea = new QScrollArea(rulesBrowser);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        auto* contents = new QWidget();
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        auto* verticalLayout_3 = new QVBoxLayout(contents);
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        // Holds rows and separators only. The stretch that packs them at the top belongs to the
        // outer layout, so clear() can empty this one without losing it.
        layoutRules = new QVBoxLayout();
        layoutRules->setSpacing(8);
        verticalLayout_3->addLayout(layoutRules);
        verticalLayout_3->addStretch(1);
        scrollArea->setWidget(contents);
        verticalLayout_2->addWidget(scrollArea);
        stackedWidget->addWidget(rulesBrowser);

        verticalLayout->addWidget(stackedWidget);
        stackedWidget->setCurrentWidget(rulesBrowser);
        retranslateUi(tab);
    }
    // Kept apart from the construction so that changeEvent() can set the texts again without
    // building the widgets twice.
    void retranslateUi(QWidget* tab)
    {
        tab->setWindowTitle(QCoreApplication::translate("MailRulesTab", "Form"));
        lblTitle->setText(QCoreApplication::translate("MailRulesTab", "This account has no Mail Rules set"));
        lblSubtitle->setText(QCoreApplication::translate("MailRulesTab",
            "Mail Rules help get rid of unwanted messages, notice important ones and separate them in different "
            "Mailboxes."));
        btnRuleCreateFirst->setText(QCoreApplication::translate("MailRulesTab", "Create"));
        lblRules->setText(QCoreApplication::translate("MailRulesTab", "Rules"));
    }
};

MailRulesTab::MailRulesTab(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    ui->setupUi(this);
    ui->lblTitle->setObjectName(QStringLiteral("title"));
    ui->lblSubtitle->setObjectName(QStringLiteral("subtitle"));
    ui->lblRules->setObjectName(QStringLiteral("settingsGroupTitle"));
    ui->lblImage->setIcon(LibFontAwesome::Glyph(0xF1DE), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Solid);
    ui->btnRuleCreate->setIcon(LibFontAwesome::Glyph(0xF055), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    connect(ui->btnRuleCreateFirst, &QAbstractButton::clicked, this, &MailRulesTab::onRuleCreateClicked);
    connect(ui->btnRuleCreate, &QAbstractButton::clicked, this, &MailRulesTab::onRuleCreateClicked);
}

MailRulesTab::~MailRulesTab() = default;

void MailRulesTab::setNotificationManager(NotificationManager* manager)
{
    m_notifications = manager;
}

// Looks the manager up on each call, so an action goes to whichever agent is current at that
// moment. Callers have to handle null, which is the answer when there is no agent.
MailRuleManager* MailRulesTab::ruleManager() const
{
    auto* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        return nullptr;
    }
    MailManager* mail = MailManager::of(agent);
    LIB_ASSERT(mail, "MailManager equal nullptr!");
    MailRuleManager* rules = mail ? mail->mailRuleManager() : nullptr;
    // Passes when the mail manager itself is missing, so that one absence is not reported by both
    // assertions.
    LIB_ASSERT(!mail || rules, "MailRuleManager equal nullptr!");
    return rules;
}

// Rows arrive later through the finished signal. The connection is made before the request, so an
// answer that comes during the request is heard as well.
void MailRulesTab::loadSettings()
{
    if (!AgentManager::instance()->getCurrentAgent()) {
        return;
    }
    MailRuleManager* rules = ruleManager();
    if (!rules) {
        return;
    }
    // Connects to each manager once. Without this check every further load would add another
    // lambda, and one answer would rebuild the list several times.
    if (!m_watched.contains(rules)) {
        m_watched.insert(rules);
        QPointer<MailRuleManager> guarded(rules);
        connect(rules, &MailRuleManager::requestMailRulesFinished, this, [this, guarded]() {
            if (guarded) {
                setRules(guarded->mailRules());
            }
        });
        // Forgets the address of a destroyed manager; a new one created at the same address would
        // otherwise count as watched and never be connected.
        connect(rules, &QObject::destroyed, this, [this, rules]() { m_watched.remove(rules); });
    }
    // Removes the rows shown so far, so those of a previously current agent do not stay while the
    // answer is pending.
    clear();
    rules->requestMailRules();
}

// Replaces all rows by the given rules. An empty set switches to the placeholder page; null
// entries are skipped.
void MailRulesTab::setRules(const MailRules& rules)
{
    if (rules.isEmpty()) {
        clear();
        ui->stackedWidget->setCurrentWidget(ui->rulesPlaceholder);
        return;
    }
    ui->stackedWidget->setCurrentWidget(ui->rulesBrowser);
    clear();
    for (const MailRules::Rule& rule : rules.rules()) {
        if (!rule) {
            continue;
        }
        connectPriority(addRuleWidget(*rule), rule->name());
    }
}

// Adds two layout items per rule, the row and its separator. Into an emptied layout the third rule
// goes to index 4 and its line to index 5; onRuleDelete() relies on the line coming directly after
// the row. The priority signal is left to connectPriority().
MailRuleShort* MailRulesTab::addRuleWidget(const MailRule& rule)
{
    auto* row = new MailRuleShort(rule, this);
    connect(row, &MailRuleShort::ruleEdit, this, &MailRulesTab::onRuleEdit);
    connect(row, &MailRuleShort::ruleDelete, this, &MailRulesTab::onRuleDelete);
    ui->layoutRules->addWidget(row);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    ui->layoutRules->addWidget(separator);
    return row;
}

// Stores the connection handle under the rule's name so that it can be cut when the rule is
// renamed or deleted. Inserting a name that is already present replaces its handle, so a caller
// that renames takes the old one out first.
void MailRulesTab::connectPriority(MailRuleShort* row, const QString& name)
{
    m_priorityConnections.insert(
        name, connect(row, &MailRuleShort::priorityChanged, this, &MailRulesTab::onPriorityChanged));
}

// takeAt() hands over the layout item but not its widget's lifetime, so both are deleted. The
// handles are dropped as well, since they belong to rows that no longer exist.
void MailRulesTab::clear()
{
    while (QLayoutItem* item = ui->layoutRules->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QMetaObject::Connection& connection : qAsConst(m_priorityConnections)) {
        disconnect(connection);
    }
    m_priorityConnections.clear();
}

// Redraws from the rules the manager already holds, without sending a request as loadSettings()
// does.
void MailRulesTab::updateRules()
{
    if (MailRuleManager* rules = ruleManager()) {
        setRules(rules->mailRules());
    }
}

// A null rule leaves the editor blank, because setRule() ignores it.
void MailRulesTab::onRuleCreateClicked()
{
    createNewMailRule(QSharedPointer<MailRule>());
}

// Sets the notification target before exec(), which blocks until the dialog is closed; the editor
// needs it to report an empty name while it is open.
int MailRulesTab::runEditor(MailRuleEditorDialog& dialog)
{
    dialog.setNotificationManager(m_notifications);
    return dialog.exec();
}

// Tells the user that a name is taken; without a notification manager the caller's log entry is
// the only trace.
void MailRulesTab::notice(const QString& name)
{
    if (m_notifications) {
        m_notifications->showNotice(AgentManager::instance()->getCurrentAgent(), tr("Mail Rule"),
            tr("Mail rule with the name \"%1\" already exists. Please try another name").arg(name));
    }
}

// Opens the editor, prefilled if a rule is given, and adds the result as a new rule.
void MailRulesTab::createNewMailRule(QSharedPointer<MailRule> rule)
{
    MailRuleEditorDialog dialog(this);
    dialog.setRule(rule);
    MailRuleManager* rules = ruleManager();
    // The manager is tested first, so no editor opens when there is nowhere to put the result.
    if (!rules || runEditor(dialog) != QDialog::Accepted) {
        return;
    }
    const QSharedPointer<MailRule> created = dialog.modifiedRule();
    // The name is known only after the editor has closed. If it is taken, neither the list nor the
    // manager is touched.
    if (rules->hasMailRule(created->name())) {
        qWarning().noquote() << "Current mail rule " << created->name() << " already exists!";
        notice(created->name());
        return;
    }
    // Has to come before the row is made, since the row takes its selected priority from the rule.
    created->setPriority(MailRule::Priority::_5);
    connectPriority(addRuleWidget(*created), created->name());
    // The placeholder page may still be showing if this is the first rule.
    ui->stackedWidget->setCurrentWidget(ui->rulesBrowser);
    rules->addMailRule(created);
}

// Edits the stored rule that the row's name refers to, then updates the row in place and sends
// either an update or a rename. An unknown name ends it before the editor opens.
void MailRulesTab::onRuleEdit(const QString& name)
{
    MailRuleManager* rules = ruleManager();
    if (!rules) {
        return;
    }
    const QSharedPointer<MailRule> old = rules->mailRules().at(name);
    if (!old) {
        return;
    }
    // Read before the editor runs its own event loop. That loop can deliver a finished request,
    // which rebuilds the list and deletes this row; the QPointer then turns null and the edit is
    // dropped.
    QPointer<MailRuleShort> row = qobject_cast<MailRuleShort*>(sender());
    MailRuleEditorDialog dialog(old, this);
    if (runEditor(dialog) != QDialog::Accepted || !row) {
        return;
    }
    const QSharedPointer<MailRule> edited = dialog.modifiedRule();
    // The test applies to a changed name only, as an unchanged one would be found as the rule's
    // own.
    if (dialog.nameChanged() && rules->hasMailRule(edited->name())) {
        qWarning() << "Edited mail rule already exists!";
        notice(edited->name());
        return;
    }
    row->setRuleName(edited->name());
    row->setRuleDescription(edited->comment());
    if (dialog.nameChanged()) {
        // The row's priority changes now speak of the new name.
        if (m_priorityConnections.contains(name)) {
            disconnect(m_priorityConnections.take(name));
        }
        connectPriority(row, edited->name());
    }
    // Renaming "A" to "B" with nothing else different takes the rename call. Keeping the name,
    // even without any edit, or changing more than the name sends the whole rule.
    if (!dialog.nameChanged() || dialog.hasChanges()) {
        rules->updateMailRule(old, edited);
    } else {
        rules->renameMailRule(name, edited->name());
    }
}

// Removes the rule of the sending row, then the row and the line below it. Without a manager the
// row still disappears.
void MailRulesTab::onRuleDelete()
{
    auto* row = qobject_cast<MailRuleShort*>(sender());
    if (!row) {
        return;
    }
    // Taken from the row's label, which onRuleEdit() keeps equal to the current name and which is
    // also the key of the connection.
    const QString name = row->rule().name();
    if (m_priorityConnections.contains(name)) {
        disconnect(m_priorityConnections.take(name));
    }
    if (MailRuleManager* rules = ruleManager()) {
        rules->removeMailRule(name);
    }
    // The neighbour must be found before the row leaves the layout. With the row at index 2 its
    // line is at 3, but after removeWidget() the line moves to 2 and the row's index is -1.
    const int index = ui->layoutRules->indexOf(row);
    QLayoutItem* separator = index >= 0 ? ui->layoutRules->itemAt(index + 1) : nullptr;
    QWidget* line = separator ? separator->widget() : nullptr;
    ui->layoutRules->removeWidget(row);
    row->hide();
    // Deferred because the row is still emitting ruleDelete().
    row->deleteLater();
    // Makes sure that the neighbour is a line and not the next rule's row before it is removed.
    if (line && !qobject_cast<MailRuleShort*>(line)) {
        ui->layoutRules->removeWidget(line);
        line->deleteLater();
    }
}

// The name comes from the row's label, so after a rename the manager is asked for the new one.
void MailRulesTab::onPriorityChanged(const QString& name, MailRule::Priority priority)
{
    if (MailRuleManager* rules = ruleManager()) {
        rules->updatePriority(name, priority);
    }
}

// Returns the rows from top to bottom; the separators in between fail the cast and are left out.
QList<MailRuleShort*> MailRulesTab::rows() const
{
    QList<MailRuleShort*> found;
    for (int i = 0; i < ui->layoutRules->count(); ++i) {
        if (auto* row = qobject_cast<MailRuleShort*>(ui->layoutRules->itemAt(i)->widget())) {
            found << row;
        }
    }
    return found;
}

bool MailRulesTab::showsPlaceholder() const
{
    return ui->stackedWidget->currentWidget() == ui->rulesPlaceholder;
}

QWidget* MailRulesTab::createFirstButton() const
{
    return ui->btnRuleCreateFirst;
}

QWidget* MailRulesTab::createButton() const
{
    return ui->btnRuleCreate;
}

// Sets the tab's own texts again on a language change. The event goes on to the base class in
// every case, so QWidget's handling still takes place.
void MailRulesTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
