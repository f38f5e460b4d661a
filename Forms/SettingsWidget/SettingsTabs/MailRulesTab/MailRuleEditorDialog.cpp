/*
 * Builds the editing dialog for a rule and turns its rows back into rule data. Both constructors
 * run setUp(), which creates the widgets and connects their signals; setRule() then fills the
 * fields and adds a form for each stored condition and action. The two row layouts are the only
 * record of which forms exist: adding appends to them, deleting takes out of them, and confirming
 * reads them in order. Input reaches the modified rule only when Ok is clicked, and the old rule
 * object is not written to here, so a caller can compare the two once exec() has returned
 * Accepted.
 */
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleEditorDialog.h"

#include "Agent/AgentManager.h"
#include "Forms/Notification/NotificationManager.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleActionForm.h"
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleConditionForm.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// Holds plain pointers to the widgets the other methods need. Qt's parent-child tree below the
// dialog owns them, so nothing is deleted here. They are null until setupUi() has run.
struct MailRuleEditorDialog::Ui
{
    QLineEdit* leRuleName = nullptr;
    QLineEdit* leRuleDescription = nullptr;
    QLabel* lblCondition = nullptr;
    QLabel* lblAction = nullptr;
    QFontIconButton* btnConditionAdd = nullptr;
    QFontIconButton* btnActionAdd = nullptr;
    QVBoxLayout* layoutConditions = nullptr;
    QVBoxLayout* layoutActions = nullptr;
    PrimaryButton* btnOk = nullptr;
    MainButton* btnCancel = nullptr;

    // Puts the fields and row lists into a scroll area and the buttons into a frame below it, so
    // Ok and Cancel stay in view however many rows are added.
    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("MailRuleEditorDialog"));
        dialog->resize(640, 520);
        dialog->setMinimumSize(640, 520);
        auto* verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout->setSpacing(0);

        auto* scrollArea = new QScrollArea(dialog);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setWidgetResizable(true);
        // Has no parent yet because scrollArea->setWidget() takes ownership of it below.
        auto* contents = new QWidget();
        contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        auto* verticalLayout_2 = new QVBoxLayout(contents);
        verticalLayout_2->setSpacing(8);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        auto* frameHeader = new QFrame(contents);
        frameHeader->setObjectName(QStringLiteral("frameHeader"));
        auto* headerLayout = new QVBoxLayout(frameHeader);
        headerLayout->setSpacing(8);
        headerLayout->setContentsMargins(20, 20, 20, 10);
        leRuleName = new QLineEdit(frameHeader);
        leRuleName->setObjectName(QStringLiteral("leRuleName"));
        headerLayout->addWidget(leRuleName);
        leRuleDescription = new QLineEdit(frameHeader);
        leRuleDescription->setObjectName(QStringLiteral("leRuleDescription"));
        headerLayout->addWidget(leRuleDescription);
        verticalLayout_2->addWidget(frameHeader);

        auto* frameRuleEdit = new QFrame(contents);
        frameRuleEdit->setObjectName(QStringLiteral("frameRuleEdit"));
        auto* grid = new QGridLayout(frameRuleEdit);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(8);
        grid->setContentsMargins(20, 10, 20, 20);
        lblCondition = new QLabel(frameRuleEdit);
        lblCondition->setObjectName(QStringLiteral("lblCondition"));
        lblCondition->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        grid->addWidget(lblCondition, 0, 0);
        btnConditionAdd = new QFontIconButton(frameRuleEdit);
        btnConditionAdd->setObjectName(QStringLiteral("btnConditionAdd"));
        btnConditionAdd->setIconSize(QSize(20, 20));
        grid->addWidget(btnConditionAdd, 0, 1);
        // Starts empty and gets its parent from addLayout(). Grid rows 0 and 2 hold a caption with
        // its add button, rows 1 and 3 the form lists, each spanning both columns.
        layoutConditions = new QVBoxLayout();
        layoutConditions->setSpacing(8);
        grid->addLayout(layoutConditions, 1, 0, 1, 2);
        lblAction = new QLabel(frameRuleEdit);
        lblAction->setObjectName(QStringLiteral("lblAction"));
        lblAction->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        grid->addWidget(lblAction, 2, 0);
        btnActionAdd = new QFontIconButton(frameRuleEdit);
        btnActionAdd->setObjectName(QStringLiteral("btnActionAdd"));
        btnActionAdd->setIconSize(QSize(20, 20));
        grid->addWidget(btnActionAdd, 2, 1);
        layoutActions = new QVBoxLayout();
        layoutActions->setSpacing(8);
        grid->addLayout(layoutActions, 3, 0, 1, 2);
        verticalLayout_2->addWidget(frameRuleEdit);
        // Takes up the spare height, so a rule with few rows stays packed at the top.
        verticalLayout_2->addStretch(1);
        scrollArea->setWidget(contents);
        verticalLayout->addWidget(scrollArea);

        auto* frameButtons = new QFrame(dialog);
        frameButtons->setObjectName(QStringLiteral("frameButtons"));
        auto* buttons = new QHBoxLayout(frameButtons);
        buttons->setSpacing(4);
        buttons->setContentsMargins(4, 4, 4, 4);
        buttons->addStretch(1);
        btnOk = new PrimaryButton(frameButtons);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->setMinimumSize(85, 28);
        buttons->addWidget(btnOk);
        btnCancel = new MainButton(frameButtons);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setMinimumSize(85, 28);
        buttons->addWidget(btnCancel);
        verticalLayout->addWidget(frameButtons);

        dialog->setWindowTitle(QCoreApplication::translate("MailRuleEditorDialog", "Dialog"));
        leRuleName->setPlaceholderText(QCoreApplication::translate("MailRuleEditorDialog", "Name"));
        leRuleDescription->setPlaceholderText(QCoreApplication::translate("MailRuleEditorDialog", "Description"));
        lblCondition->setText(QCoreApplication::translate("MailRuleEditorDialog", "Condition"));
        lblAction->setText(QCoreApplication::translate("MailRuleEditorDialog", "Action"));
        btnOk->setText(QCoreApplication::translate("MailRuleEditorDialog", "Ok"));
        btnCancel->setText(QCoreApplication::translate("MailRuleEditorDialog", "Cancel"));
    }
};

namespace {

// Collects the forms of one type in layout order, which is the order shown and the order in which
// entries are stored. Items without a widget, or with a widget of another type, make the cast
// yield null and are skipped.
template <class Form>
QList<Form*> formsIn(QLayout* layout)
{
    QList<Form*> forms;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* form = qobject_cast<Form*>(layout->itemAt(i)->widget())) {
            forms << form;
        }
    }
    return forms;
}

/// Takes the sending row out of its layout and deletes it once its click is handled.
void dropRow(QObject* sender, QLayout* layout)
{
    // The cast gives null when the slot was called directly and not by a signal, since sender() is
    // null then; nothing is dropped in that case.
    auto* row = qobject_cast<QWidget*>(sender);
    if (!row) {
        return;
    }
    // Leaves the layout at once, so formsIn() no longer finds the row if Ok is handled before the
    // deferred deletion.
    layout->removeWidget(row);
    // Without a layout the row would otherwise stay painted at its last position until it is
    // deleted.
    row->hide();
    // The row is still emitting the signal that led here, so deleting it directly would destroy an
    // object in use.
    row->deleteLater();
}

} // namespace

// Starts with two separate blank rules, so nameChanged() and hasChanges() have something to
// compare even if setRule() is never called.
MailRuleEditorDialog::MailRuleEditorDialog(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui>())
    , m_oldRule(QSharedPointer<MailRule>::create())
    , m_modifiedRule(QSharedPointer<MailRule>::create())
{
    setUp();
}

// Copies the given rule into the modified one, so what the dialog has no field for, such as the
// priority, is carried over to the result. The old rule stays shared with the caller.
MailRuleEditorDialog::MailRuleEditorDialog(QSharedPointer<MailRule> rule, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui>())
    , m_oldRule(rule)
    , m_modifiedRule(QSharedPointer<MailRule>::create(rule ? *rule : MailRule()))
{
    setUp();
    setRule(rule);
}

MailRuleEditorDialog::~MailRuleEditorDialog() = default;

// Must run before setRule(): the widgets have to exist, and the name field has to be connected so
// that filling it in also sets the state of the Ok button.
void MailRuleEditorDialog::setUp()
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->btnConditionAdd->setIcon(LibFontAwesome::Glyph(0xF055));
    ui->btnActionAdd->setIcon(LibFontAwesome::Glyph(0xF055));
    connect(ui->btnActionAdd, &QAbstractButton::clicked, this, &MailRuleEditorDialog::addEmptyActionWidget);
    connect(ui->btnConditionAdd, &QAbstractButton::clicked, this, &MailRuleEditorDialog::addEmptyConditionWidget);
    connect(ui->btnOk, &QAbstractButton::clicked, this, &MailRuleEditorDialog::onMailRuleEditFinished);
    connect(ui->btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ui->leRuleName, &QLineEdit::textChanged, this, &MailRuleEditorDialog::onRuleNameChanged);
    ui->leRuleName->setFocus();
    LibUi::WrapAsPopupMenu(*ui->leRuleName);
    LibUi::WrapAsPopupMenu(*ui->leRuleDescription);
}

// Rows are appended to those already present and none are removed, so a dialog is meant to be
// filled once. With the single-argument constructor the modified rule stays blank until Ok, and
// nothing from the given rule beyond the visible fields gets into it.
void MailRuleEditorDialog::setRule(QSharedPointer<MailRule> rule)
{
    if (!rule || rule->isEmpty()) {
        return;
    }
    m_oldRule = rule;
    for (const MailRule::Condition& condition : rule->conditions()) {
        // Entries are shared pointers that may be null; those get no row and so do not come back
        // on confirming.
        if (condition) {
            addConditionWidget(*condition);
        }
    }
    for (const MailRule::Action& action : rule->actions()) {
        if (action) {
            addActionWidget(*action);
        }
    }
    ui->leRuleName->setText(rule->name());
    ui->leRuleDescription->setText(rule->comment());
}

// The dialog is only the first parent: addWidget() moves the form to the widget that carries the
// layout. The deletion signal is connected to the dialog, which finds the row through sender().
MailRuleConditionForm* MailRuleEditorDialog::addConditionWidget(const MailRuleCondition& condition)
{
    auto* form = new MailRuleConditionForm(condition, this);
    connect(form, &MailRuleConditionForm::conditionDeleted, this, &MailRuleEditorDialog::onConditionDeleted);
    ui->layoutConditions->addWidget(form);
    return form;
}

MailRuleActionForm* MailRuleEditorDialog::addActionWidget(const MailRuleAction& action)
{
    auto* form = new MailRuleActionForm(action, this);
    connect(form, &MailRuleActionForm::actionDeleted, this, &MailRuleEditorDialog::onActionDeleted);
    ui->layoutActions->addWidget(form);
    return form;
}

// Adds a row that has no stored condition behind it. It is read on confirming like any other,
// whether or not the user has filled it in.
void MailRuleEditorDialog::addEmptyConditionWidget()
{
    auto* form = new MailRuleConditionForm(this);
    connect(form, &MailRuleConditionForm::conditionDeleted, this, &MailRuleEditorDialog::onConditionDeleted);
    ui->layoutConditions->addWidget(form);
}

void MailRuleEditorDialog::addEmptyActionWidget()
{
    auto* form = new MailRuleActionForm(this);
    connect(form, &MailRuleActionForm::actionDeleted, this, &MailRuleEditorDialog::onActionDeleted);
    ui->layoutActions->addWidget(form);
}

// Works only as a slot, because the row to drop is known solely from sender().
void MailRuleEditorDialog::onConditionDeleted()
{
    dropRow(sender(), ui->layoutConditions);
}

void MailRuleEditorDialog::onActionDeleted()
{
    dropRow(sender(), ui->layoutActions);
}

// Runs on changes of the text only, so nothing here sets the button's state before the first edit
// of a blank dialog. That is why confirming tests for an empty name itself.
void MailRuleEditorDialog::onRuleNameChanged(const QString& name)
{
    ui->btnOk->setEnabled(MailRule::isNameValid(name));
}

// Rebuilds both lists from the rows and then accepts only if there is a name. With an empty name
// the dialog stays open; the lists already set do no harm, as the next click on Ok builds them
// anew.
void MailRuleEditorDialog::onMailRuleEditFinished()
{
    QList<MailRule::Condition> conditions;
    for (const MailRuleConditionForm* form : formsIn<MailRuleConditionForm>(ui->layoutConditions)) {
        // Creates a new object for each row, so the entries of the old rule are neither changed
        // nor shared through these lists.
        conditions << MailRule::Condition::create(form->condition());
    }
    m_modifiedRule->setConditions(conditions);
    QList<MailRule::Action> actions;
    for (const MailRuleActionForm* form : formsIn<MailRuleActionForm>(ui->layoutActions)) {
        actions << MailRule::Action::create(form->action());
    }
    m_modifiedRule->setActions(actions);
    const QString name = ui->leRuleName->text();
    if (!name.isEmpty()) {
        m_modifiedRule->setName(name);
        m_modifiedRule->setComment(ui->leRuleDescription->text());
        accept();
        return;
    }
    qWarning() << "Current rule name is empty!";
    if (m_notifications) {
        m_notifications->showNotice(
            AgentManager::instance()->getCurrentAgent(), tr("Mail Rule"), tr("Please enter the name of the mail rule"));
    }
}

// Before Ok both names are equal, so the answer is false; it becomes meaningful after the dialog
// has been accepted.
bool MailRuleEditorDialog::nameChanged() const
{
    return m_modifiedRule->name() != m_oldRule->name();
}

// Confirming puts newly created condition and action objects into the modified rule, so a
// comparison by identity sees a rule with rows as changed even if the user edited none of them.
bool MailRuleEditorDialog::hasChanges() const
{
    return !MailRule::equalWithoutName(*m_oldRule, *m_modifiedRule);
}

// Reads the layout on each call, so a row dropped by the user is missing from the list even before
// it is destroyed.
QList<MailRuleConditionForm*> MailRuleEditorDialog::conditionForms() const
{
    return formsIn<MailRuleConditionForm>(ui->layoutConditions);
}

QList<MailRuleActionForm*> MailRuleEditorDialog::actionForms() const
{
    return formsIn<MailRuleActionForm>(ui->layoutActions);
}

// The widgets returned here and below belong to the dialog and must not be used after it is gone.
QLineEdit* MailRuleEditorDialog::nameEdit() const
{
    return ui->leRuleName;
}

QLineEdit* MailRuleEditorDialog::descriptionEdit() const
{
    return ui->leRuleDescription;
}

PrimaryButton* MailRuleEditorDialog::okButton() const
{
    return ui->btnOk;
}

QFontIconButton* MailRuleEditorDialog::addConditionButton() const
{
    return ui->btnConditionAdd;
}

QFontIconButton* MailRuleEditorDialog::addActionButton() const
{
    return ui->btnActionAdd;
}
