#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Contacts/Models/ContactsFolderModel.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class PrefSettingsManager;
class QFontIconButton;
class QFrame;
class QLabel;
class Switcher;
class TreeComboBox;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The widgets of the contacts tab.
class Ui_ContactSettingsTab
{
public:
    void setupUi(QWidget* tab);
    void retranslateUi(QWidget* tab);

    QFrame* frameDefaultFolder = nullptr;
    QLabel* lblDefaultFolder = nullptr;
    QLabel* lblDefaultMainFolder = nullptr;
    QFontIconButton* btnDefaultMainFolder = nullptr;
    TreeComboBox* cbDefaultMainFolder = nullptr;
    QLabel* labelServerSearch = nullptr;
    QFontIconButton* btnDefaultServerSearch = nullptr;
    Switcher* spacerServerSearch = nullptr;
    QLabel* label = nullptr;
    QFontIconButton* btnDefaultEnableDomainBooks = nullptr;
    Switcher* spacerEnableDomainBooks = nullptr;
};

/// The contacts page of the settings window: the account's main address book ("ContactsBox",
/// one of its own server address books), the server search ("ServerSearch") and the domain
/// directory ("EnableDomainBooks"), each with its cloud button. While bound to an account it
/// follows the changes its preference store announces, from the server or from elsewhere.
///
/// Built without an account, the tab stays unbound until a load finds a current account;
/// toggling a button or saving while unbound changes and writes nothing. GUI thread only.
class ContactSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit ContactSettingsTab(QWidget* parent = nullptr);
    ~ContactSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF007); }
    SettingsTabType tabType() const override { return SettingsTabType::Contacts; }
    QString tabName() const override { return tr("Contacts"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Contacts; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    void connectAgent(Kestrune::Environment::XIMSSAgent* agent);
    void disconnectAgent();
    /// The proxy index of the address book whose full name is the stored (@p own) or default
    /// value of @p name, compared exactly; invalid when none is offered.
    QModelIndex mailboxItemIndex(const QString& name, bool own) const;

    const Ui_ContactSettingsTab& form() const { return *ui; }
    const ContactsFolderProxyModel& folderProxy() const { return m_proxy; }

public Q_SLOTS:
    void onDefaultMainFolderToggled(bool own);
    void onDefaultServerSearch(bool own);
    void onDefaultEnableDomainBooks(bool own);
    /// Shows the stored state of @p name when it is one of the tab's preferences.
    void updateWidgetValue(const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString shown(const QString& name, bool own) const;
    void showSwitch(Switcher* editor, const QString& name, bool own);

    std::unique_ptr<Ui_ContactSettingsTab> ui;
    ContactsFolderModel* m_folders = nullptr;
    QVector<QMetaObject::Connection> m_connections;
    QPointer<PrefSettingsManager> m_prefs;
    ContactsFolderProxyModel m_proxy;
};
