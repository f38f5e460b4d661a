#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Mail/Rules/AnsweringMachine.h"

#include <QtCore/QDateTime>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class MainButton;
class QDateEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;
class Switcher;

/// The widgets of the auto-reply page, by the names the tab and its tests use.
struct Ui_AnsweringMachineWidget
{
    QFrame* frameAnsweringMachine = nullptr;
    QLabel* labelAM = nullptr;
    Switcher* horizontalSliderAM = nullptr;
    QLabel* labelStart = nullptr;
    Switcher* horizontalSliderStart = nullptr;
    QDateEdit* dateEditStart = nullptr;
    QLabel* labelEnd = nullptr;
    Switcher* horizontalSliderEnd = nullptr;
    QDateEdit* dateEditEnd = nullptr;
    QLabel* labelText = nullptr;
    QPlainTextEdit* plainTextEdit = nullptr;
    QFrame* frameReplied = nullptr;
    QLabel* labelContactsTypeName = nullptr;
    MainButton* toolButtonClearContacts = nullptr;
};

/// The "Answering Machine" page under Mail: the account's vacation auto-reply (the server rule
/// "#Vacation") with its optional first and last day and its text, and the clearing of the
/// addresses it has already answered. It shows the rule the account's MailRuleManager holds,
/// follows later copies of it, and hands the edited rule back to the manager on Save. The
/// start is shown one day later than it is stored. GUI thread only.
class AnsweringMachineWidget : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    enum SwitcherPriority { Main = 0, Start = 1, End = 2 };
    Q_ENUM(SwitcherPriority)
    enum DateEditType { StartDate = 0, EndDate = 1 };
    Q_ENUM(DateEditType)

    explicit AnsweringMachineWidget(QWidget* parent = nullptr);
    ~AnsweringMachineWidget() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF3E5); }
    SettingsTabType tabType() const override { return SettingsTabType::AnsweringMachine; }
    QString tabName() const override { return tr("Answering Machine"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    /// The rule of the form; null when the shown end is before the shown start minus a day.
    QSharedPointer<AnsweringMachine> answeringMachine() const;
    const Ui_AnsweringMachineWidget& ui() const { return m_ui; }

public Q_SLOTS:
    void setAnsweringMachine(QSharedPointer<AnsweringMachine> rule);
    void onSwitcherToggled(bool on);
    void onDateTimeChanged(const QDateTime& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    /// The texts of the form in the current language.
    void retranslateUi();
    void clearRepliedAddresses();

    Ui_AnsweringMachineWidget m_ui;
    QDateTime m_start;
    QDateTime m_end;
    QVector<QMetaObject::Connection> m_connections;
};
