/*
 * Shows one rule as a row and reports what the user does with it. The two labels and the combo box
 * are the row's whole state: setRule() writes a rule into them, and rule() builds one back from
 * them, so no copy of the rule is kept. Signals that carry a name take it from the label at that
 * moment, which means a rename has to reach the label before later signals can speak of the new
 * name.
 */
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleShort.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

// Keeps pointers to the row's child widgets, which the row owns as their Qt parent.
struct MailRuleShort::Ui
{
    QLabel* lblRuleName = nullptr;
    QLabel* lblRuleDescription = nullptr;
    QComboBox* cbRulePriority = nullptr;
    QFontIconButton* btnRuleEdit = nullptr;
    QFontIconButton* btnRuleDelete = nullptr;

    void setupUi(QWidget* row)
    {
        row->setObjectName(QStringLiteral("MailRuleShort"));
        row->resize(445, 27);
        row->setWindowTitle(QCoreApplication::translate("MailRuleShort", "Form"));
        auto* horizontalLayout = new QHBoxLayout(row);
        horizontalLayout->setSpacing(8);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        lblRuleName = new QLabel(row);
        lblRuleName->setMinimumWidth(150);
        // Names and comments are free text, so something like "<b>" is shown as typed and not
        // rendered as markup.
        lblRuleName->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(lblRuleName);
        lblRuleDescription = new QLabel(row);
        lblRuleDescription->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(lblRuleDescription);
        horizontalLayout->addStretch(1);
        cbRulePriority = new QComboBox(row);
        cbRulePriority->setObjectName(QStringLiteral("cbRulePriority"));
        horizontalLayout->addWidget(cbRulePriority);
        btnRuleEdit = new QFontIconButton(row);
        btnRuleEdit->setObjectName(QStringLiteral("btnRuleEdit"));
        btnRuleEdit->setIconSize(QSize(20, 20));
        horizontalLayout->addWidget(btnRuleEdit);
        btnRuleDelete = new QFontIconButton(row);
        btnRuleDelete->setObjectName(QStringLiteral("btnRuleDelete"));
        btnRuleDelete->setIconSize(QSize(20, 20));
        horizontalLayout->addWidget(btnRuleDelete);
    }
};

MailRuleShort::MailRuleShort(const MailRule& rule, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    ui->setupUi(this);
    ui->lblRuleName->setObjectName(QStringLiteral("ruleName"));
    ui->lblRuleDescription->setObjectName(QStringLiteral("ruleDescription"));
    const QColor alt = ThemeManager::instance()->color(ColorName::TxtAlt);
    ui->btnRuleEdit->setIcon(LibFontAwesome::Glyph(0xF013), alt, LibFontAwesome::Style::Light);
    ui->btnRuleDelete->setIcon(LibFontAwesome::Glyph(0xF056), alt, LibFontAwesome::Style::Light);
    // The items have to come out in order of their value, because setRule() uses the value as the
    // index. A priority of value 5 gets the text "5" and the data 5, and must sit at index 5.
    for (const MailRule::Priority priority : MailRule::allPriorities) {
        const int value = static_cast<int>(priority);
        const QString text = priority == MailRule::Priority::Inactive ? tr("Inactive")
            : priority == MailRule::Priority::Highest                 ? tr("Highest")
                                                                      : QString::number(value);
        ui->cbRulePriority->addItem(text, value);
    }
    // Reads the name when clicked, not when connected, so a row renamed through setRuleName()
    // reports its new name.
    connect(ui->btnRuleEdit, &QAbstractButton::clicked, this, [this]() { Q_EMIT ruleEdit(this->rule().name()); });
    connect(ui->btnRuleDelete, &QAbstractButton::clicked, this, &MailRuleShort::ruleDelete);
    // QComboBox may have more than one currentIndexChanged signal, so the int version is picked
    // explicitly.
    connect(
        ui->cbRulePriority, qOverload<int>(&QComboBox::currentIndexChanged), this, &MailRuleShort::onPriorityChanged);
    // Only now: setting the priority emits priorityChanged(), which nobody hears yet.
    setRule(rule);
}

MailRuleShort::~MailRuleShort() = default;

// The name is set first because a changed index emits priorityChanged(), which carries the label's
// text.
void MailRuleShort::setRule(const MailRule& rule)
{
    setRuleName(rule.name());
    setRuleDescription(rule.comment());
    const int index = static_cast<int>(rule.priority());
    // A value outside the list, such as -1 or count(), selects the first item.
    ui->cbRulePriority->setCurrentIndex(index >= 0 && index < ui->cbRulePriority->count() ? index : 0);
}

void MailRuleShort::setRuleName(const QString& name)
{
    ui->lblRuleName->setText(name);
}

void MailRuleShort::setRuleDescription(const QString& description)
{
    ui->lblRuleDescription->setText(description);
}

// Uses the item's data, not its text, as the end items show words. Without a current item the data
// is invalid and toInt() gives 0.
MailRule::Priority MailRuleShort::priority() const
{
    return static_cast<MailRule::Priority>(ui->cbRulePriority->currentData().toInt());
}

// Holds only what the row shows; the original's conditions and actions are not in it, so it cannot
// stand in for the stored rule.
MailRule MailRuleShort::rule() const
{
    MailRule shown(ui->lblRuleName->text(), priority());
    shown.setComment(ui->lblRuleDescription->text());
    return shown;
}

void MailRuleShort::onPriorityChanged(int index)
{
    Q_EMIT priorityChanged(rule().name(), static_cast<MailRule::Priority>(ui->cbRulePriority->itemData(index).toInt()));
}

// Changing the index through this pointer emits priorityChanged() just as a choice by the user
// does.
QComboBox* MailRuleShort::priorityBox() const
{
    return ui->cbRulePriority;
}

QFontIconButton* MailRuleShort::editButton() const
{
    return ui->btnRuleEdit;
}

QFontIconButton* MailRuleShort::deleteButton() const
{
    return ui->btnRuleDelete;
}
