/*
 * Shows one mail rule condition as a row of kind, operator and value, and builds a condition from
 * it again. The selected kind drives the rest: onConditionTypeChanged refills the operators and
 * decides which widgets are visible. A stored condition whose kind or operator the row does not
 * offer is held in m_unlisted, and condition() starts from that copy until the user picks another
 * kind or operator.
 */
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleConditionForm.h"

#include "Forms/UtilityClasses/QFontIconButton.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

/// The form of a condition row: kind, operator, value, delete button.
struct MailRuleConditionForm::Ui
{
    QGridLayout* gridLayout = nullptr;
    QComboBox* cbType = nullptr;
    QComboBox* cbOperator = nullptr;
    QLineEdit* leValue = nullptr;
    QFontIconButton* btnConditionDelete = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailRuleConditionForm"));
        form->resize(431, 45);
        gridLayout = new QGridLayout(form);
        gridLayout->setHorizontalSpacing(8);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        cbType = new QComboBox(form);
        cbType->setObjectName(QStringLiteral("cbType"));
        gridLayout->addWidget(cbType, 0, 0);
        cbOperator = new QComboBox(form);
        cbOperator->setObjectName(QStringLiteral("cbOperator"));
        cbOperator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        gridLayout->addWidget(cbOperator, 0, 1);
        leValue = new QLineEdit(form);
        leValue->setObjectName(QStringLiteral("leValue"));
        leValue->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        gridLayout->addWidget(leValue, 0, 2);
        btnConditionDelete = new QFontIconButton(form);
        btnConditionDelete->setObjectName(QStringLiteral("btnConditionDelete"));
        btnConditionDelete->setIconSize(QSize(20, 20));
        gridLayout->addWidget(btnConditionDelete, 0, 3);
        // Comes last because it uses the delete button created above.
        retranslateUi(form);
    }
    // Runs at the end of setupUi and again on a language change, so it may only set texts.
    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(QCoreApplication::translate("MailRuleConditionForm", "Form"));
        btnConditionDelete->setText(QString());
    }
};

namespace {

// sizePolicy returns a copy, so the changed policy has to be set again to take effect.
void keepSizeWhenHidden(QWidget* widget, bool keep)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    widget->setSizePolicy(policy);
}

} // namespace

MailRuleConditionForm::MailRuleConditionForm(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    ui->setupUi(this);
    ui->btnConditionDelete->setIcon(LibFontAwesome::Glyph(0xF056));
    ui->leValue->setObjectName(QStringLiteral("boxedInput"));
    // Both widgets are hidden for some kinds; keeping their space stops the remaining columns from
    // shifting when the kind changes.
    keepSizeWhenHidden(ui->cbOperator, true);
    keepSizeWhenHidden(ui->leValue, true);
    for (const MailRuleConditionInfo& info : MailRuleConditionInfo::all()) {
        ui->cbType->addItem(info.displayName(), info.name());
    }
    // Connected after the kinds are added, so filling the box does not trigger it; the
    // constructor's last call sets up the first kind.
    connect(ui->cbType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this]() {
        m_unlisted.reset();
        onConditionTypeChanged();
    });
    // Only a user's choice emits activated, so refilling the operators or selecting one from code
    // leaves the kept condition alone.
    connect(ui->cbOperator, qOverload<int>(&QComboBox::activated), this, [this]() { m_unlisted.reset(); });
    connect(ui->btnConditionDelete, &QAbstractButton::clicked, this, &MailRuleConditionForm::conditionDeleted);
    LibUi::WrapAsPopupMenu(*ui->leValue);
    onConditionTypeChanged();
}

// The order matters: kind, then its operators, then the stored operator, and last the decision
// whether to keep the original.
MailRuleConditionForm::MailRuleConditionForm(const MailRuleCondition& condition, QWidget* parent)
    : MailRuleConditionForm(parent)
{
    const int kind = ui->cbType->findData(condition.name());
    {
        // The handler stays silent here because onConditionTypeChanged is called explicitly below,
        // also when the kind was not found and the index did not change.
        const QSignalBlocker blocker(ui->cbType);
        if (kind >= 0) {
            ui->cbType->setCurrentIndex(kind);
        }
    }
    // The English locale makes the date text independent of the user's language. Only the date
    // part is shown.
    ui->leValue->setText(condition.dateTime().isValid()
            ? QLocale(QLocale::English).toString(condition.dateTime().date(), MailRuleCondition::DateTimeFormat)
            : condition.text());
    // Clears and refills the operator box, so it must run before the stored operator is looked up
    // there.
    onConditionTypeChanged();
    const int op = ui->cbOperator->findData(static_cast<int>(condition.conditionOperator()));
    if (op >= 0) {
        ui->cbOperator->setCurrentIndex(op);
    }
    // For example, a known kind with an operator it does not support gives op = -1, and the
    // original is kept although the kind was selected.
    if (kind < 0 || op < 0) {
        m_unlisted = std::make_unique<MailRuleCondition>(condition);
    }
}

MailRuleConditionForm::~MailRuleConditionForm() = default;

// Discards the previous operator choice: after the refill the first supported operator is current.
void MailRuleConditionForm::onConditionTypeChanged()
{
    ui->cbOperator->clear();
    const MailRuleConditionInfo info = MailRuleConditionInfo::conditionInfoBy(ui->cbType->currentData().toString());
    // The operators appear in the order of the full list, whatever kind is selected.
    for (const ConditionOperatorInfo& op : ConditionOperatorInfo::all()) {
        if (info.supportedOperators().testFlag(op.conditionOperator())) {
            ui->cbOperator->addItem(op.displayName(), static_cast<int>(op.conditionOperator()));
        }
    }
    ui->leValue->setVisible(info.hasText());
    // A kind whose only operator is "is" shows none: "Human Generated" needs no choice.
    const bool onlyIs = ui->cbOperator->count() == 1 && info.supportedOperators().testFlag(ConditionOperator::Is);
    // A hidden "is" stays the current item, so condition() still reads it. Two operators, or a
    // single different one, leave the box visible.
    ui->cbOperator->setVisible(!onlyIs);
}

MailRuleCondition MailRuleConditionForm::condition() const
{
    if (m_unlisted) {
        // Works on a copy, so m_unlisted itself stays as stored. Without a valid date the text
        // comes from the field, so typing there counts while the kind and operator are preserved.
        MailRuleCondition kept = *m_unlisted;
        if (!kept.dateTime().isValid()) {
            kept.setText(ui->leValue->text());
        }
        return kept;
    }
    // An empty box has no current data, which would read as 0 and be cast to an operator, so this
    // case is given None explicitly.
    const auto op = ui->cbOperator->count() > 0 ? static_cast<ConditionOperator>(ui->cbOperator->currentData().toInt())
                                                : ConditionOperator::None;
    return MailRuleCondition(ui->cbType->currentData().toString(), op, ui->leValue->text());
}

QComboBox* MailRuleConditionForm::typeBox() const
{
    return ui->cbType;
}

QComboBox* MailRuleConditionForm::operatorBox() const
{
    return ui->cbOperator;
}

QLineEdit* MailRuleConditionForm::valueEdit() const
{
    return ui->leValue;
}

// Its click is already forwarded as conditionDeleted; taking the row away is up to the receiver.
QFontIconButton* MailRuleConditionForm::deleteButton() const
{
    return ui->btnConditionDelete;
}

// The base class gets the event in every case, after the form's own texts are renewed.
void MailRuleConditionForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
