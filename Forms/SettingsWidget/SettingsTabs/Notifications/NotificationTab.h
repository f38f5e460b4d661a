#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Forms/Notification/NotificationManager.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class NotificationPositionChooser;
class QFontIconLabel;
class QFrame;
class QLabel;
namespace LibUi {
class Checkbox;
}

/// The widgets of the notifications tab.
class Ui_NotificationTab
{
public:
    void setupUi(QWidget* tab);
    void retranslateUi(QWidget* tab);

    QFrame* frameActivation = nullptr;
    QLabel* lblNotifications = nullptr;
    QFontIconLabel* lblBanner = nullptr;
    QFontIconLabel* lblSound = nullptr;
    QFontIconLabel* lblBlink = nullptr;
    QLabel* lblMail = nullptr;
    QLabel* lblMessages = nullptr;
    QLabel* lblFriend = nullptr;
    QLabel* lblError = nullptr;
    QLabel* lblUtilities = nullptr;
    QLabel* label_14 = nullptr;
    /// Per kind (NotifyType): banner, sound and blink; the utilities row has no blink box.
    LibUi::Checkbox* banner[5] = {};
    LibUi::Checkbox* sound[5] = {};
    LibUi::Checkbox* blink[5] = {};
    QFrame* framePosition = nullptr;
    QLabel* lblShowPlace = nullptr;
    NotificationPositionChooser* notificationPositionChooser = nullptr;
};

/// The "Notifications" page under General: per kind of pop-up (mails, messages, friendship
/// requests, errors, utilities) whether a banner shows, a sound plays and the taskbar entry
/// blinks (sound and blinking only with the banner), and the screen corner of the pop-ups.
/// The choices live in the GUI settings ("NotificationSettings/Flags", ".../Position") and
/// are handed to the main window's notification manager at every load and save.
class NotificationTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit NotificationTab(QWidget* parent = nullptr);
    ~NotificationTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF0F3); }
    SettingsTabType tabType() const override { return SettingsTabType::Notification; }
    QString tabName() const override { return tr("Notifications"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::General; }
    bool isSaveButtonsEnable() const override { return true; }
    /// Applies the stored flags and corner to the manager, or the defaults when none are stored.
    void loadSettings() override;
    void saveSettings() override;

    /// The main window's notification window; set before the settings window first loads.
    void setNotificationManager(NotificationManager* manager);
    /// What loadSettings() applies to @p manager, without the tab: the stored flags and
    /// corner, or the form's defaults when none are stored. The main window applies them
    /// at its start, before the settings window is built.
    static void applyStoredSettings(NotificationManager* manager);

    const Ui_NotificationTab& form() const { return *ui; }
    /// The flags of one kind as the boxes show them; 0 for a value that is no kind.
    NotifyFlags checkboxes(NotifyType type) const;
    void setCheckboxes(NotifyType type, NotifyFlags flags);

protected:
    void changeEvent(QEvent* event) override;

private:
    /// The dependents are enabled only while @p master is checked, and unchecked when it is not.
    static void setCheckedDependence(LibUi::Checkbox* master, const QList<LibUi::Checkbox*>& dependents);
    QList<LibUi::Checkbox*> dependentsOf(int kind) const;
    /// The five kinds' flags; also hands them to the manager.
    QVariantList getCheckboxesValue();
    void setDefaultCheckboxes();

    std::unique_ptr<Ui_NotificationTab> ui;
    QPointer<NotificationManager> m_manager;
};
