#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Mail/MailboxItemProxyModel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>

class MailAttachSizeComboBox;
class MailboxItemDelegate;
class MailboxItemModel;
class PrefSettingsManager;
class QComboBox;
class QFontIconButton;
class QFrame;
class QLabel;
class QScrollArea;
class Switcher;
class TreeComboBox;
class WarningMessageWidget;

namespace LibUi {
class Checkbox;
}

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The widgets of the mail options page, by the names the tab and its tests use.
struct Ui_MailSettingsTab
{
    QFrame* frameDefaultMailboxes = nullptr;
    QFrame* frameAutomaticActions = nullptr;
    QFrame* frameClearingMailbox = nullptr;
    QFrame* frameAttachmentLimit = nullptr;
    QFrame* frameDownloadedEmails = nullptr;
    QList<QLabel*> titles;
    QList<QLabel*> labels;

    TreeComboBox* cbMailboxSentName = nullptr;
    TreeComboBox* cbMailboxDraftsName = nullptr;
    TreeComboBox* cbMailboxJunkName = nullptr;
    TreeComboBox* cbMailboxTrashName = nullptr;
    QFontIconButton* widgetDefaultSentBox = nullptr;
    QFontIconButton* widgetDefaultDraftsBox = nullptr;
    QFontIconButton* widgetDefaultJunkBox = nullptr;
    QFontIconButton* widgetDefaultTrashBox = nullptr;

    QComboBox* cbMarkAsRead = nullptr;
    QFontIconButton* btnDefaultMarkAsRead = nullptr;
    LibUi::Checkbox* cbMarkAsSeenWhenReplyingOrForwarding = nullptr;
    Switcher* cbForwardInline = nullptr;
    QFontIconButton* btnDefaultForward = nullptr;
    Switcher* cbNotifyRead = nullptr;
    QFontIconButton* btnDefaultNotifyRead = nullptr;
    Switcher* cbNotifyDelivered = nullptr;
    QFontIconButton* btnDefaultNotifyDelivered = nullptr;
    Switcher* cbSendMailSigned = nullptr;
    QFontIconButton* btnSendMailSigned = nullptr;
    QComboBox* cbAutoSavePeriod = nullptr;
    QFontIconButton* btnDefaultAutoSavePeriod = nullptr;

    QComboBox* cbMailboxDeleteMethod = nullptr;
    WarningMessageWidget* warningDelWidget = nullptr;
    QFontIconButton* widgetDefaultDeleteMenthod = nullptr;

    MailAttachSizeComboBox* comboBoxAttachSize = nullptr;
    QFontIconButton* widgetDefaultLimitSize = nullptr;
    Switcher* checkboxShAttachImg = nullptr;

    QComboBox* comboBoxDownloadInterval = nullptr;
    QLabel* labelCountDownloadDetails = nullptr;
    QFontIconButton* toolButtonDefaultDownloadEmail = nullptr;
};

/// The "Mail" page of the settings window: the current account's special folders, automatic
/// actions, removal method, attachment limit, inline images and how far back message details
/// are downloaded. Every option with a server default has its cloud button: off, the control
/// is disabled, shows the default and saving resets the preference; on, the control edits
/// the account's own value. The page is built with or without a current account and binds
/// to the current one at every load. GUI thread only.
class MailSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit MailSettingsTab(QWidget* parent = nullptr);
    ~MailSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF0E0); }
    SettingsTabType tabType() const override { return SettingsTabType::Mail; }
    QString tabName() const override { return tr("Mail"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    const Ui_MailSettingsTab& ui() const { return m_ui; }
    /// The folder of the preference @p key (its own value or its default) in the lists' model.
    QModelIndex mailboxItemIndex(const QString& key, bool own) const;

public Q_SLOTS:
    void onDefaultSentBox(bool own);
    void onDefaultDraftsBox(bool own);
    void onDefaultJunkBox(bool own);
    void onDefaultTrashBox(bool own);
    void onDefaultMarkAsRead(bool own);
    void onDefaultAutoSavePeriod(bool own);
    void onDefaultForward(bool own);
    void onDefaultNotifyRead(bool own);
    void onDefaultNotifyDelivered(bool own);
    void onDefaultSendMailSigned(bool own);
    void onDefaultDeleteMethod(bool own);
    void onDefaultLimitSize(bool own);
    void onDefaultDownloadEmail(bool own);
    void onComboBoxDownloadIntervalCurrentIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    /// The lists keep their 280 pixels where the page has room and give way, down to 200,
    /// where it has not (the settings page of a 1024-pixel window).
    void fitListsToPage();
    void retranslateUi();
    void fillLists();
    void bindFolderModel();
    void showFolder(TreeComboBox* list, const QString& key, bool own);
    void showSwitch(Switcher* switcher, const QString& key, bool own);
    QString prefValue(const QString& key, bool own) const;

    Ui_MailSettingsTab m_ui;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QPointer<PrefSettingsManager> m_prefs;
    MailboxItemModel* m_folders = nullptr;
    MailboxItemProxyModel m_proxy;
    MailboxItemDelegate* m_delegate = nullptr;
    QMetaObject::Connection m_intervalConnection;
    QScrollArea* m_scroll = nullptr;
    /// The lists of the value column, 280 pixels wide where they fit.
    QList<QWidget*> m_lists;
};
