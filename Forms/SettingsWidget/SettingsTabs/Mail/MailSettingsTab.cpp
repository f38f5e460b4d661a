/*
 * Builds the mail options page in code and carries values between its widgets and the current
 * account's preferences. Construction lays out the groups, fills the lists and connects every
 * cloud button to a slot that takes one flag, own value or default; apart from the attachment
 * limit, these slots read the preference again and show it. loadSettings() rebinds agent,
 * preferences and folder model, then sets the buttons from the store and runs the same slots.
 * saveSettings() goes the other way, and until it runs edits live in the widgets alone. The four
 * folder lists share one proxy, whose source is replaced at each load with an account.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/Mail/DefaultSettingButton.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MailAttachSizeComboBox.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Mail/MailboxItemModel.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/Checkbox.h>
#include <QtCore/QEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::MailSettings;

namespace {

// Keys of the account's preferences. The same constant serves the lookup, the default test and the
// reset of an option, so the three cannot drift apart.
const QString SentBox = QStringLiteral("SentBox");
const QString DraftsBox = QStringLiteral("DraftsBox");
const QString JunkBox = QStringLiteral("JunkBox");
const QString TrashBox = QStringLiteral("TrashBox");
const QString MarkAsReadTimeout = QStringLiteral("MarkAsReadTimeout");
const QString AutoSavePeriod = QStringLiteral("AutoSavePeriod");
const QString ForwardMessagesInline = QStringLiteral("ForwardMessagesInline");
const QString AutoNotifyWhenRead = QStringLiteral("AutoNotifyWhenRead");
const QString AutoNotifyWhenDelivered = QStringLiteral("AutoNotifyWhenDelivered");
const QString SendMailSigned = QStringLiteral("SendMailSigned");
const QString DeleteMode = QStringLiteral("DeleteMode");
const QString LimitAttachSize = QStringLiteral("LimitAttachSize");
const QString EmailDownloadInterval = QStringLiteral("EmailDownloadInterval");
// This key goes to GuiApplicationSettings and not to the account's preferences, so its switch has
// no server default and no cloud button.
const QString ShowAttachImg = QStringLiteral("showAttachImg");

// The width of the value column's lists where the page has room, and the least they give way to.
constexpr int ListWidth = 280;
constexpr int NarrowListWidth = 200;

// Offered after the "Disabled" item, whose data is -1: 0 seconds is a real choice and differs from
// disabled.
constexpr int MarkAsReadSeconds[] = { 0, 1, 2, 3, 5, 10, 15 };
constexpr int AutoSaveMinutes[] = { 1, 2, 3, 4, 5 };

// Switches are stored as text; showSwitch() reads back what is written here.
QString yesNo(bool on)
{
    return on ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Makes a label without text. Row labels get theirs from retranslateUi(), the count label from the
// download interval slot.
QLabel* label(QWidget* parent, const char* objectName)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QString::fromLatin1(objectName));
    return result;
}

/// A group frame with its title in row 0 of a three-column grid: label, control, cloud button.
QGridLayout* groupFrame(QWidget* parent, QVBoxLayout* into, QFrame*& frame, QLabel*& title)
{
    // Both out parameters are overwritten on each call; setupUi() reuses one title variable and
    // appends it to m_ui.titles before the next group.
    frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("settingsGroup"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Each group has a grid of its own, so a common minimum for the label column is what lines up
    // the controls of different groups, as long as no label is wider.
    grid->setColumnMinimumWidth(0, 292);
    // No row control sits in column 3; it takes the spare width and keeps the other three columns
    // at the left.
    grid->setColumnStretch(3, 1);
    title = new QLabel(frame);
    title->setObjectName(QStringLiteral("settingsGroupTitle"));
    // With the title in row 0, rowCount() gives the next free row from here on, which the rows
    // added later rely on.
    grid->addWidget(title, 0, 0, 1, 3);
    into->addWidget(frame);
    return grid;
}

// Null when the agent, its mail manager or the settings are missing, so callers test the result.
// The pointer is borrowed: the local shared pointer ends with the function, and something else has
// to keep the object alive while it is used.
MailSettings* mailSettingsOf(Kestrune::Environment::XIMSSAgent* agent)
{
    LIB_ASSERT(agent, "agent");
    MailManager* mail = agent ? agent->getPlugin<MailManager>() : nullptr;
    QSharedPointer<MailSettings> settings = mail ? mail->getSettings() : nullptr;
    LIB_ASSERT(settings, "mailSettings");
    return settings.data();
}

// findData() gives -1 for a value that no item carries, and the list is then left without a
// current item: 7 seconds, for instance, matches none of the mark-as-read items.
void selectByData(QComboBox* list, int data)
{
    list->setCurrentIndex(list->findData(data));
}

} // namespace

// Works without an account: the lists get the proxy before it has a source, and bindFolderModel()
// returns early. setupUi() has to come first, since everything after it uses the widgets in m_ui.
MailSettingsTab::MailSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
    // The filter belongs to the proxy and outlasts the models exchanged beneath it, so setting it
    // once is enough.
    m_proxy.setInclusionFilter(BaseMailboxItemProxyModel::ServerFolders);
    // An item view does not take ownership of its delegate; with the tab as parent the delegate is
    // deleted along with it.
    m_delegate = new MailboxItemDelegate(this);
    for (TreeComboBox* list :
        { m_ui.cbMailboxSentName, m_ui.cbMailboxDraftsName, m_ui.cbMailboxJunkName, m_ui.cbMailboxTrashName }) {
        list->setModel(&m_proxy);
        list->treeView()->setItemDelegate(m_delegate);
    }
    // Without a current account the folder model is first built by loadSettings().
    bindFolderModel();
    fillLists();

    // The slot receives the button's new state as its flag, so a click shows the own or the
    // default value at once. toggled() is emitted by setChecked() too, but only when the state
    // changes.
    const std::pair<QFontIconButton*, void (MailSettingsTab::*)(bool)> buttonSlots[] = {
        { m_ui.widgetDefaultSentBox, &MailSettingsTab::onDefaultSentBox },
        { m_ui.widgetDefaultDraftsBox, &MailSettingsTab::onDefaultDraftsBox },
        { m_ui.widgetDefaultJunkBox, &MailSettingsTab::onDefaultJunkBox },
        { m_ui.widgetDefaultTrashBox, &MailSettingsTab::onDefaultTrashBox },
        { m_ui.btnDefaultMarkAsRead, &MailSettingsTab::onDefaultMarkAsRead },
        { m_ui.btnDefaultForward, &MailSettingsTab::onDefaultForward },
        { m_ui.btnDefaultNotifyRead, &MailSettingsTab::onDefaultNotifyRead },
        { m_ui.btnDefaultNotifyDelivered, &MailSettingsTab::onDefaultNotifyDelivered },
        { m_ui.btnSendMailSigned, &MailSettingsTab::onDefaultSendMailSigned },
        { m_ui.btnDefaultAutoSavePeriod, &MailSettingsTab::onDefaultAutoSavePeriod },
        { m_ui.widgetDefaultDeleteMenthod, &MailSettingsTab::onDefaultDeleteMethod },
        { m_ui.widgetDefaultLimitSize, &MailSettingsTab::onDefaultLimitSize },
        { m_ui.toolButtonDefaultDownloadEmail, &MailSettingsTab::onDefaultDownloadEmail },
    };
    for (const auto& [button, slot] : buttonSlots)
        connect(button, &QAbstractButton::toggled, this, slot);

    // The index can be compared with the enum because fillLists() inserts each method at the
    // position of its value.
    connect(m_ui.cbMailboxDeleteMethod, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this](int index) { m_ui.warningDelWidget->setVisible(index != MailSettings::Immediately); });
    // The connection is kept so that loadSettings() can cut it while it sets the list.
    m_intervalConnection = connect(m_ui.comboBoxDownloadInterval, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MailSettingsTab::onComboBoxDownloadIntervalCurrentIndexChanged);
}

// m_proxy is a member and is destroyed before the QWidget base deletes the child widgets, so the
// lists would outlive the model they show. They are moved to another model first, and the proxy
// then lets go of the folder model.
MailSettingsTab::~MailSettingsTab()
{
    // QComboBox refuses a null model, so each list gets an empty one, which it owns and deletes.
    for (TreeComboBox* list :
        { m_ui.cbMailboxSentName, m_ui.cbMailboxDraftsName, m_ui.cbMailboxJunkName, m_ui.cbMailboxTrashName })
        list->setModel(new QStandardItemModel(list));
    m_proxy.setSourceModel(nullptr);
}

// Builds the five groups top to bottom with a few local helpers. The order of the row() calls and
// of the groups is part of the contract: it fixes the positions in m_ui.labels and m_ui.titles, by
// which retranslateUi() hands out the texts.
void MailSettingsTab::setupUi()
{
    setObjectName(QStringLiteral("MailSettingsTab"));
    setWindowTitle(QStringLiteral("MailSettingsForm"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    // The viewport is watched and not the tab, because its width leaves out the scroll bar: the
    // lists are refitted when a scroll bar appears as well as when the window is resized.
    scroll->viewport()->installEventFilter(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width down to its own minimum and scrolls sideways below
    // that; fitListsToPage() lowers this minimum by narrowing the lists.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scroll->setWidget(contents);
    auto* column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    QLabel* title = nullptr;
    const auto row
        = [this](QGridLayout* grid, QWidget* frame, const char* name, QWidget* control, QFontIconButton** button) {
              // Read once, because adding the label raises rowCount() while the button and the
              // control belong in the same row.
              const int r = grid->rowCount();
              QLabel* text = label(frame, name);
              m_ui.labels << text;
              grid->addWidget(text, r, 0);
              // A null button stands for an option without a server default, here the attached
              // images switch, and leaves column 1 empty.
              if (button) {
                  *button = SettingsTabs::createDefaultSettingButton(frame);
                  grid->addWidget(*button, r, 1);
              }
              grid->addWidget(control, r, 2, Qt::AlignLeft);
              return r;
          };
    // Lists are also collected in m_lists; one left out would keep its full width when
    // fitListsToPage() narrows the others.
    const auto folderList = [this](QWidget* frame, const char* name) {
        auto* list = new TreeComboBox(frame);
        list->setObjectName(QString::fromLatin1(name));
        list->setMinimumWidth(ListWidth);
        m_lists << list;
        return list;
    };
    const auto combo = [this](QWidget* frame, const char* name) {
        auto* list = new QComboBox(frame);
        list->setObjectName(QString::fromLatin1(name));
        list->setMinimumWidth(ListWidth);
        m_lists << list;
        return list;
    };
    // Switches have a fixed size and stay out of m_lists.
    const auto switcher = [](QWidget* frame, const char* name) {
        auto* result = new Switcher(frame);
        result->setObjectName(QString::fromLatin1(name));
        result->setFixedSize(36, 18);
        return result;
    };

    QGridLayout* grid = groupFrame(contents, column, m_ui.frameDefaultMailboxes, title);
    m_ui.titles << title;
    QFrame* frame = m_ui.frameDefaultMailboxes;
    m_ui.cbMailboxSentName = folderList(frame, "cbMailboxSentName");
    row(grid, frame, "labelSent", m_ui.cbMailboxSentName, &m_ui.widgetDefaultSentBox);
    m_ui.cbMailboxDraftsName = folderList(frame, "cbMailboxDraftsName");
    row(grid, frame, "labelDrafts", m_ui.cbMailboxDraftsName, &m_ui.widgetDefaultDraftsBox);
    m_ui.cbMailboxJunkName = folderList(frame, "cbMailboxJunkName");
    row(grid, frame, "labelJunk", m_ui.cbMailboxJunkName, &m_ui.widgetDefaultJunkBox);
    m_ui.cbMailboxTrashName = folderList(frame, "cbMailboxTrashName");
    row(grid, frame, "labelTrash", m_ui.cbMailboxTrashName, &m_ui.widgetDefaultTrashBox);

    grid = groupFrame(contents, column, m_ui.frameAutomaticActions, title);
    m_ui.titles << title;
    frame = m_ui.frameAutomaticActions;
    m_ui.cbMarkAsRead = combo(frame, "cbMarkAsRead");
    row(grid, frame, "labelMarkAsRead", m_ui.cbMarkAsRead, &m_ui.btnDefaultMarkAsRead);
    // Added without row(), as the checkbox carries its own text: an entry in m_ui.labels would
    // shift the texts of all labels after it.
    m_ui.cbMarkAsSeenWhenReplyingOrForwarding = new LibUi::Checkbox(frame);
    m_ui.cbMarkAsSeenWhenReplyingOrForwarding->setObjectName(QStringLiteral("cbMarkAsSeenWhenReplyingOrForwarding"));
    grid->addWidget(m_ui.cbMarkAsSeenWhenReplyingOrForwarding, grid->rowCount(), 0, 1, 3, Qt::AlignLeft);
    m_ui.cbForwardInline = switcher(frame, "cbForwardInline");
    row(grid, frame, "labelForwardInline", m_ui.cbForwardInline, &m_ui.btnDefaultForward);
    m_ui.cbNotifyRead = switcher(frame, "cbNotifyRead");
    row(grid, frame, "labelNotifyRead", m_ui.cbNotifyRead, &m_ui.btnDefaultNotifyRead);
    m_ui.cbNotifyDelivered = switcher(frame, "cbNotifyDelivered");
    row(grid, frame, "labelNotifyDelivered", m_ui.cbNotifyDelivered, &m_ui.btnDefaultNotifyDelivered);
    m_ui.cbSendMailSigned = switcher(frame, "cbSendMailSigned");
    row(grid, frame, "labelSendMailSigned", m_ui.cbSendMailSigned, &m_ui.btnSendMailSigned);
    m_ui.cbAutoSavePeriod = combo(frame, "cbAutoSavePeriod");
    row(grid, frame, "labelAutoSavePeriod", m_ui.cbAutoSavePeriod, &m_ui.btnDefaultAutoSavePeriod);

    grid = groupFrame(contents, column, m_ui.frameClearingMailbox, title);
    m_ui.titles << title;
    frame = m_ui.frameClearingMailbox;
    m_ui.cbMailboxDeleteMethod = combo(frame, "cbMailboxDeleteMethod");
    row(grid, frame, "labelDeleteMethod", m_ui.cbMailboxDeleteMethod, &m_ui.widgetDefaultDeleteMenthod);
    m_ui.warningDelWidget = new WarningMessageWidget(frame);
    m_ui.warningDelWidget->setObjectName(QStringLiteral("warningDelWidget"));
    // On one line the warning made the page wider than the settings of a 1024-pixel window.
    m_ui.warningDelWidget->setWordWrap(true);
    // Four columns, the stretching one included, let the wrapped text use the width of the whole
    // group.
    grid->addWidget(m_ui.warningDelWidget, grid->rowCount(), 0, 1, 4, Qt::AlignLeft);

    grid = groupFrame(contents, column, m_ui.frameAttachmentLimit, title);
    m_ui.titles << title;
    frame = m_ui.frameAttachmentLimit;
    // combo() makes plain QComboBox objects, so this list's name, width and entry in m_lists are
    // set by hand. fillLists() does not touch its items.
    m_ui.comboBoxAttachSize = new MailAttachSizeComboBox(frame);
    m_ui.comboBoxAttachSize->setObjectName(QStringLiteral("comboBoxAttachSize"));
    m_ui.comboBoxAttachSize->setMinimumWidth(ListWidth);
    m_lists << m_ui.comboBoxAttachSize;
    row(grid, frame, "labelLimitSize", m_ui.comboBoxAttachSize, &m_ui.widgetDefaultLimitSize);
    m_ui.checkboxShAttachImg = switcher(frame, "checkboxShAttachImg");
    row(grid, frame, "labelShowAttachImg", m_ui.checkboxShAttachImg, nullptr);

    grid = groupFrame(contents, column, m_ui.frameDownloadedEmails, title);
    m_ui.titles << title;
    frame = m_ui.frameDownloadedEmails;
    m_ui.comboBoxDownloadInterval = combo(frame, "comboBoxDownloadInterval");
    row(grid, frame, "labelDownloadInterval", m_ui.comboBoxDownloadInterval, &m_ui.toolButtonDefaultDownloadEmail);
    // Kept out of m_ui.labels, since its text is no fixed caption: it stays empty until the
    // interval changes after a load.
    m_ui.labelCountDownloadDetails = label(frame, "labelCountDownloadDetails");
    grid->addWidget(m_ui.labelCountDownloadDetails, grid->rowCount(), 2);
    column->addStretch(1);
    // Comes last because it walks the titles and labels collected above and uses the checkbox and
    // the warning.
    retranslateUi();
}

// Only observes: the event is passed to the base class, so the viewport still handles its own
// resize.
bool MailSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitListsToPage();
    return QWidget::eventFilter(watched, event);
}

// Narrows or widens all lists together so that the page just fits the viewport, within the two
// width limits. It runs at each viewport resize, so its result must not depend on the width set
// the time before.
void MailSettingsTab::fitListsToPage()
{
    // A resize can arrive while setupUi() is still building the page.
    if (m_lists.isEmpty() || !m_scroll->widget())
        return;
    // What the page needs with the lists at their full width, against what the page has.
    const int current = m_lists.first()->minimumWidth();
    // Swapping the present list width for the full one undoes earlier narrowing. If the page needs
    // 700 with lists of 280, it needs 650 once they are 230, and 650 - 230 + 280 gives 700 again.
    // Comparing the plain 650 would widen the lists and narrow them again by turns.
    const int needed = m_scroll->widget()->minimumSizeHint().width() - current + ListWidth;
    // The shortfall is taken off the full width. For a need of 700, a viewport of 650 gives 280 -
    // 50 = 230, one of 600 gives 180 and is raised to 200, and one of 800 gives 380 and is cut to
    // 280.
    const int width = qBound(NarrowListWidth, ListWidth - (needed - m_scroll->viewport()->width()), ListWidth);
    if (width == current)
        return;
    // All lists must get the same width, since the first one's minimum is taken as the current
    // width of them all.
    for (QWidget* list : qAsConst(m_lists))
        list->setMinimumWidth(width);
}

// Sets every fixed text of the page, at the end of setupUi() and again on each language change.
void MailSettingsTab::retranslateUi()
{
    setWindowTitle(QStringLiteral("MailSettingsForm"));
    const QStringList titles { tr("Default mailboxes"), tr("Automatic Actions"), tr("Removing mails"),
        tr("Attachment settings"), tr("Configure data loading") };
    // Texts are matched by position, so a new group needs its title at the same place in this
    // list; with too few texts at() would run past the end.
    for (int i = 0; i < m_ui.titles.size(); ++i)
        m_ui.titles.at(i)->setText(titles.at(i));
    // One text per row() call, in the order of the calls. The checkbox and the count label are not
    // among them.
    const QStringList labels { tr("Sent mails"), tr("Drafts"), tr("Spam"), tr("Trash"), tr("Mark E-mails as read"),
        tr("Forward messages inline"), tr("Automatically notify when read"), tr("Automatically notify when delivered"),
        tr("Sign all E-mails"), tr("Save every"), tr("Removal method"), tr("Limit size"), tr("Show attached images"),
        tr("Download mail from server") };
    for (int i = 0; i < m_ui.labels.size(); ++i)
        m_ui.labels.at(i)->setText(labels.at(i));
    m_ui.cbMarkAsSeenWhenReplyingOrForwarding->setText(tr("Mark as read when replying or forwarding"));
    m_ui.warningDelWidget->setErrorText(
        tr("This type of deleting doesn’t influence on local mails. Local mails will be deleted permanently."));
    // Item texts are copies and do not follow the language, so filled lists are built anew. During
    // construction they are still empty here, and the constructor fills them itself.
    if (m_ui.cbMarkAsRead->count() > 0)
        fillLists();
}

// Used for the first fill and for each change of language, so it must not lose the user's choice.
// The two lists of times keep it by item data, the removal method and the interval by index, as
// their items have a fixed order.
void MailSettingsTab::fillLists()
{
    // Refilling keeps each list's current item data.
    const auto refill = [](QComboBox* list, const QVector<std::pair<QString, QVariant>>& items) {
        const QVariant current = list->currentData();
        // Clearing and refilling moves the current index; blocking keeps these passing values from
        // listeners.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const auto& [text, data] : items)
            list->addItem(text, data);
        // With no current item before, as on the first fill, the list stays at the item that
        // became current when it was added to the empty list: "Disabled".
        if (current.isValid())
            list->setCurrentIndex(list->findData(current));
    };
    QVector<std::pair<QString, QVariant>> markAsRead { { tr("Disabled"), -1 } };
    for (int seconds : MarkAsReadSeconds)
        markAsRead.append({ tr("%n second(s)", nullptr, seconds), seconds });
    refill(m_ui.cbMarkAsRead, markAsRead);

    // The data is in seconds throughout, as onDefaultAutoSavePeriod() looks up seconds: 2 minutes
    // is stored as 120. The texts alone speak of minutes.
    QVector<std::pair<QString, QVariant>> autoSave { { tr("Disabled"), -1 }, { tr("%n second(s)", nullptr, 30), 30 } };
    for (int minutes : AutoSaveMinutes)
        autoSave.append({ tr("%n minute(s)", nullptr, minutes), minutes * 60 });
    refill(m_ui.cbAutoSavePeriod, autoSave);

    // Taken before clear(), which resets the index to -1.
    const int method = m_ui.cbMailboxDeleteMethod->currentIndex();
    {
        // This blocker ends with the inner block, so the setCurrentIndex() after it does signal a
        // change.
        const QSignalBlocker blocker(m_ui.cbMailboxDeleteMethod);
        m_ui.cbMailboxDeleteMethod->clear();
        // Inserting at the enum value makes index and DeleteMethod interchangeable; the warning,
        // the slot and saveSettings() all convert between them without a table.
        for (MailSettings::DeleteMethod value :
            { MailSettings::Mark, MailSettings::MoveToTrash, MailSettings::Immediately })
            m_ui.cbMailboxDeleteMethod->insertItem(value, MailSettings::DeleteMethodToTranslatedString(value));
    }
    m_ui.cbMailboxDeleteMethod->setCurrentIndex(method < 0 ? 0 : method);
    // Set directly, because no signal comes when the index stays at 0, and during construction the
    // warning is not connected yet.
    m_ui.warningDelWidget->setVisible(m_ui.cbMailboxDeleteMethod->currentIndex() != MailSettings::Immediately);

    const int interval = m_ui.comboBoxDownloadInterval->currentIndex();
    // Lives to the end of the function and so covers the restored index as well: refilling must
    // not start the count query, whose slot expects an agent.
    const QSignalBlocker blocker(m_ui.comboBoxDownloadInterval);
    m_ui.comboBoxDownloadInterval->clear();
    // The order must follow MailSettings::DownloadInterval: the index is cast to that enum and is
    // also the number stored in the preference.
    m_ui.comboBoxDownloadInterval->addItems({ tr("for the last month"), tr("for the last 3 months"),
        tr("for the last 6 months"), tr("for the last year"), tr("all emails") });
    m_ui.comboBoxDownloadInterval->setCurrentIndex(interval < 0 ? 0 : interval);
}

// Puts a new folder model under the proxy. It does not delete the previous one: loadSettings()
// does that before calling. Without a current account nothing changes.
void MailSettingsTab::bindFolderModel()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    m_folders = MailboxItemModel::createMailboxItemModel(agent, false, this);
    m_proxy.setSourceModel(m_folders);
    m_proxy.sort(0, Qt::DescendingOrder);
    for (TreeComboBox* list :
        { m_ui.cbMailboxSentName, m_ui.cbMailboxDraftsName, m_ui.cbMailboxJunkName, m_ui.cbMailboxTrashName }) {
        list->setModel(&m_proxy);
        // Expands the rows that exist at this moment, so it has to follow the new source and the
        // sorting.
        list->expandAll();
    }
}

// Without preferences the result is an empty string. Callers can cope with it: switches show off
// and the interval falls back to its first item, so the cloud buttons can be clicked without an
// account.
QString MailSettingsTab::prefValue(const QString& key, bool own) const
{
    if (!m_prefs)
        return QString();
    return own ? m_prefs->value(key) : m_prefs->defaultValue(key);
}

// The stored folder name is looked up in the folder model, but the lists show the proxy, so the
// index is mapped before it is returned. It is invalid without a folder model or when the name is
// not found.
QModelIndex MailSettingsTab::mailboxItemIndex(const QString& key, bool own) const
{
    if (!m_folders)
        return QModelIndex();
    const QModelIndex source = m_folders->mailboxItemIndex(prefValue(key, own));
    return source.isValid() ? m_proxy.mapFromSource(source) : QModelIndex();
}

// Selects the stored folder again at each toggle, so a choice not yet saved is replaced. An
// unknown folder reaches the list as an invalid index.
void MailSettingsTab::showFolder(TreeComboBox* list, const QString& key, bool own)
{
    list->setEnabled(own);
    list->selectIndex(mailboxItemIndex(key, own));
}

// The comparison is exact and case-sensitive: an empty value or "yes" shows as off.
void MailSettingsTab::showSwitch(Switcher* switcher, const QString& key, bool own)
{
    switcher->setEnabled(own);
    switcher->setChecked(prefValue(key, own) == QLatin1String("YES"));
}

// Like the slots below, runs from the button's toggle and directly from loadSettings(). It only
// reads the store, so running it twice in a row does no harm.
void MailSettingsTab::onDefaultSentBox(bool own)
{
    showFolder(m_ui.cbMailboxSentName, SentBox, own);
}

void MailSettingsTab::onDefaultDraftsBox(bool own)
{
    showFolder(m_ui.cbMailboxDraftsName, DraftsBox, own);
}

void MailSettingsTab::onDefaultJunkBox(bool own)
{
    showFolder(m_ui.cbMailboxJunkName, JunkBox, own);
}

void MailSettingsTab::onDefaultTrashBox(bool own)
{
    showFolder(m_ui.cbMailboxTrashName, TrashBox, own);
}

// The -1 handed to secondsFrom() is the data of the "Disabled" item.
void MailSettingsTab::onDefaultMarkAsRead(bool own)
{
    m_ui.cbMarkAsRead->setEnabled(own);
    // The seconds are read from the store, own value or default alike, as the mail settings read them.
    selectByData(
        m_ui.cbMarkAsRead, MailSettings::secondsFrom(MarkAsReadTimeout, prefValue(MarkAsReadTimeout, own), -1));
}

void MailSettingsTab::onDefaultAutoSavePeriod(bool own)
{
    m_ui.cbAutoSavePeriod->setEnabled(own);
    selectByData(m_ui.cbAutoSavePeriod, MailSettings::secondsFrom(AutoSavePeriod, prefValue(AutoSavePeriod, own), -1));
}

void MailSettingsTab::onDefaultForward(bool own)
{
    showSwitch(m_ui.cbForwardInline, ForwardMessagesInline, own);
}

void MailSettingsTab::onDefaultNotifyRead(bool own)
{
    showSwitch(m_ui.cbNotifyRead, AutoNotifyWhenRead, own);
}

void MailSettingsTab::onDefaultNotifyDelivered(bool own)
{
    showSwitch(m_ui.cbNotifyDelivered, AutoNotifyWhenDelivered, own);
}

void MailSettingsTab::onDefaultSendMailSigned(bool own)
{
    showSwitch(m_ui.cbSendMailSigned, SendMailSigned, own);
}

void MailSettingsTab::onDefaultDeleteMethod(bool own)
{
    m_ui.cbMailboxDeleteMethod->setEnabled(own);
    // The method's value serves as the list index. When the index changes, the connected handler
    // also shows or hides the warning.
    m_ui.cbMailboxDeleteMethod->setCurrentIndex(MailSettings::DeleteMethodFromString(prefValue(DeleteMode, own)));
}

// Reads no preference, unlike the other slots: off shows "No limit", while on leaves the list at
// its present item for the user or loadSettings() to set.
void MailSettingsTab::onDefaultLimitSize(bool own)
{
    m_ui.comboBoxAttachSize->setEnabled(own);
    if (!own)
        m_ui.comboBoxAttachSize->setNoLimitAttachSize();
}

void MailSettingsTab::onDefaultDownloadEmail(bool own)
{
    m_ui.comboBoxDownloadInterval->setEnabled(own);
    // toInt() gives 0 for empty or unreadable text, and values outside the list fall back to 0 as
    // well: "3" selects the last year, "9" the last month.
    const int n = prefValue(EmailDownloadInterval, own).toInt();
    m_ui.comboBoxDownloadInterval->setCurrentIndex(n > 0 && n < m_ui.comboBoxDownloadInterval->count() ? n : 0);
}

// Tells the user what the chosen interval means by counting in the mail database. It runs for a
// changed index, whether by the user or by the cloud button, but not while loading or refilling.
void MailSettingsTab::onComboBoxDownloadIntervalCurrentIndexChanged(int index)
{
    // m_agent is set by loadSettings() alone and is a QPointer, so it is null before the first
    // load and after the agent is deleted.
    LIB_ASSERT(m_agent, "agent");
    MailManager* mail = m_agent ? m_agent->getPlugin<MailManager>() : nullptr;
    LIB_ASSERT(mail, "mailManager");
    if (!mail)
        return;
    const QDateTime from = MailSettings::DownloadIntervalToDateTime(MailSettings::DownloadInterval(index));
    const MailDbProvider provider(mail->getDbEngine());
    const int count = provider.selectCountFilterByDateAndDetails(from);
    // A negative count is kept apart from zero: the label is emptied and does not claim that
    // nothing will be downloaded.
    if (count < 0)
        m_ui.labelCountDownloadDetails->clear();
    else if (count == 0)
        m_ui.labelCountDownloadDetails->setText(tr("nothing will be downloaded"));
    else
        m_ui.labelCountDownloadDetails->setText(tr("%1 emails details will be downloaded").arg(count));
}

// Binds the page to the account that is current now and replaces edits not yet saved. Preferences
// and folder model have to be in place before any slot runs, since the slots read both.
void MailSettingsTab::loadSettings()
{
    delete m_folders;
    // mailboxItemIndex() tests this raw pointer, so it must not keep the deleted address when the
    // function returns early.
    m_folders = nullptr;
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    m_agent = agent;
    // Without an account the shown values stay as they are, and the null m_prefs turns
    // saveSettings() into a no-op.
    if (!agent) {
        m_prefs = nullptr;
        return;
    }
    m_prefs = agent->getPlugin<PrefSettingsManager>();
    LIB_ASSERT(m_prefs, "_settings");
    if (!m_prefs)
        return;
    // Must precede the folder options, whose slots look up their folders in the new model.
    bindFolderModel();

    // The slot is called directly as well, because setChecked() emits nothing when the button
    // already has that state: after a switch between two accounts with own values the list would
    // still show the first one's. When the state does change, the slot runs twice with the same
    // result.
    const auto bind = [this](QFontIconButton* button, const QString& key, void (MailSettingsTab::*slot)(bool)) {
        const bool own = !m_prefs->isDefault(key);
        button->setChecked(own);
        (this->*slot)(own);
    };
    bind(m_ui.widgetDefaultSentBox, SentBox, &MailSettingsTab::onDefaultSentBox);
    bind(m_ui.widgetDefaultDraftsBox, DraftsBox, &MailSettingsTab::onDefaultDraftsBox);
    bind(m_ui.widgetDefaultJunkBox, JunkBox, &MailSettingsTab::onDefaultJunkBox);
    bind(m_ui.widgetDefaultTrashBox, TrashBox, &MailSettingsTab::onDefaultTrashBox);
    bind(m_ui.btnDefaultMarkAsRead, MarkAsReadTimeout, &MailSettingsTab::onDefaultMarkAsRead);
    // This option has no cloud button and is read through MailSettings, so it bypasses bind().
    if (MailSettings* settings = mailSettingsOf(m_agent))
        m_ui.cbMarkAsSeenWhenReplyingOrForwarding->setChecked(settings->hasMarkAsSeenWhenReplyingOrForwarding());
    bind(m_ui.btnDefaultAutoSavePeriod, AutoSavePeriod, &MailSettingsTab::onDefaultAutoSavePeriod);
    const std::tuple<QFontIconButton*, Switcher*, QString, void (MailSettingsTab::*)(bool)> switches[] = {
        { m_ui.btnDefaultForward, m_ui.cbForwardInline, ForwardMessagesInline, &MailSettingsTab::onDefaultForward },
        { m_ui.btnDefaultNotifyRead, m_ui.cbNotifyRead, AutoNotifyWhenRead, &MailSettingsTab::onDefaultNotifyRead },
        { m_ui.btnDefaultNotifyDelivered, m_ui.cbNotifyDelivered, AutoNotifyWhenDelivered,
            &MailSettingsTab::onDefaultNotifyDelivered },
        { m_ui.btnSendMailSigned, m_ui.cbSendMailSigned, SendMailSigned, &MailSettingsTab::onDefaultSendMailSigned },
    };
    for (const auto& [button, switcher, key, slot] : switches) {
        bind(button, key, slot);
        // Comes after bind() and so decides what a load shows: value() is used even where the
        // button is off and the slot has just shown defaultValue().
        switcher->setChecked(m_prefs->value(key) == QLatin1String("YES"));
    }
    // The second argument makes the switch start on while nothing is stored.
    m_ui.checkboxShAttachImg->setChecked(GuiApplicationSettings::instance()->value(ShowAttachImg, true).toBool());
    bind(m_ui.widgetDefaultDeleteMenthod, DeleteMode, &MailSettingsTab::onDefaultDeleteMethod);

    const QString limitText = m_prefs->value(LimitAttachSize);
    bool limitOk = false;
    const int limit = limitText.toInt(&limitOk, 10);
    // Here the sign and not isDefault() decides the button: "10" turns it on, "-1" turns it off.
    // Text that is no number counts as 0, so the button is on, but the list is not set from it and
    // a warning is logged.
    const bool ownLimit = (limitOk ? limit : 0) >= 0;
    m_ui.widgetDefaultLimitSize->setChecked(ownLimit);
    onDefaultLimitSize(ownLimit);
    if (limitOk) {
        // Follows the slot, which may have selected "No limit". A size between the steps, such as
        // 12, gets an item of its own.
        m_ui.comboBoxAttachSize->setAttachSize(limit);
    } else {
        qWarning().noquote() << QStringLiteral("Conversion failed for pref '%1'; current value: '%2'")
                                    .arg(QStringLiteral("PrefMails::LimitAttachSize"), limitText);
    }

    // Loading does not refresh the count of details to download.
    disconnect(m_intervalConnection);
    bind(m_ui.toolButtonDefaultDownloadEmail, EmailDownloadInterval, &MailSettingsTab::onDefaultDownloadEmail);
    // As with the switches, the value in force is applied after bind() and replaces a default that
    // the slot has shown.
    const QString intervalText = m_prefs->value(EmailDownloadInterval);
    bool intervalOk = false;
    const int interval = intervalText.toInt(&intervalOk, 10);
    // Unreadable text leaves the item that bind() selected.
    if (intervalOk) {
        m_ui.comboBoxDownloadInterval->setCurrentIndex(
            interval >= 1 && interval < m_ui.comboBoxDownloadInterval->count() ? interval : 0);
    } else {
        qWarning().noquote() << QStringLiteral("Conversion failed for pref '%1; current value: '%2'")
                                    .arg(QStringLiteral("PrefMails::EmailDownloadInterval"), intervalText);
    }
    // Made anew after the disconnect above, so there is one connection however often the page is
    // loaded; a second one would run the count twice for each change.
    m_intervalConnection = connect(m_ui.comboBoxDownloadInterval, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MailSettingsTab::onComboBoxDownloadIntervalCurrentIndexChanged);
}

// Goes through the options by their cloud buttons: on writes the control's value, off resets the
// preference. Without preferences, as before the first load with an account, nothing is written.
void MailSettingsTab::saveSettings()
{
    if (!m_prefs)
        return;
    const std::pair<QFontIconButton*, std::pair<TreeComboBox*, QString>> folders[] = {
        { m_ui.widgetDefaultSentBox, { m_ui.cbMailboxSentName, SentBox } },
        { m_ui.widgetDefaultDraftsBox, { m_ui.cbMailboxDraftsName, DraftsBox } },
        { m_ui.widgetDefaultJunkBox, { m_ui.cbMailboxJunkName, JunkBox } },
        { m_ui.widgetDefaultTrashBox, { m_ui.cbMailboxTrashName, TrashBox } },
    };
    for (const auto& [button, folder] : folders) {
        if (!button->isChecked()) {
            m_prefs->setValueToDefault(folder.second, true);
            continue;
        }
        const auto* item = folder.first->selectedData(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
        // With no folder selected the stored preference is left alone and not overwritten with an
        // empty name.
        if (item)
            m_prefs->setValue(folder.second, item->fullName(), true);
    }

    // May be null; the uses below test it, and the options kept directly in m_prefs are saved
    // regardless.
    MailSettings* settings = mailSettingsOf(m_agent);
    // The own value is written through MailSettings, while the reset goes to the preference store
    // by key. The automatic saving period below works the same way.
    if (m_ui.btnDefaultMarkAsRead->isChecked()) {
        if (settings)
            settings->setMarkAsReadTimeout(m_ui.cbMarkAsRead->currentData().toInt());
    } else {
        m_prefs->setValueToDefault(MarkAsReadTimeout, true);
    }
    if (m_ui.widgetDefaultDeleteMenthod->isChecked()) {
        m_prefs->setValue(DeleteMode,
            MailSettings::DeleteMethodToString(MailSettings::DeleteMethod(m_ui.cbMailboxDeleteMethod->currentIndex())),
            true);
    } else {
        m_prefs->setValueToDefault(DeleteMode, true);
    }
    if (settings)
        settings->setMarkAsSeenWhenReplyingOrForwarding(m_ui.cbMarkAsSeenWhenReplyingOrForwarding->isChecked());
    // Written in both states: off stores "-1" and does not reset the preference, and
    // loadSettings() takes the negative number as off. "No limit" chosen with the button on is
    // also stored as "-1", so the next load shows the button off.
    m_prefs->setValue(LimitAttachSize,
        m_ui.widgetDefaultLimitSize->isChecked() ? QString::number(m_ui.comboBoxAttachSize->selectedAttachSize())
                                                 : QStringLiteral("-1"),
        true);
    GuiApplicationSettings::instance()->setValue(ShowAttachImg, m_ui.checkboxShAttachImg->isChecked());

    const std::tuple<QFontIconButton*, Switcher*, QString> switches[] = {
        { m_ui.btnDefaultForward, m_ui.cbForwardInline, ForwardMessagesInline },
        { m_ui.btnDefaultNotifyRead, m_ui.cbNotifyRead, AutoNotifyWhenRead },
        { m_ui.btnDefaultNotifyDelivered, m_ui.cbNotifyDelivered, AutoNotifyWhenDelivered },
        { m_ui.btnSendMailSigned, m_ui.cbSendMailSigned, SendMailSigned },
    };
    for (const auto& [button, switcher, key] : switches) {
        if (button->isChecked())
            m_prefs->setValue(key, yesNo(switcher->isChecked()), true);
        else
            m_prefs->setValueToDefault(key, true);
    }
    if (m_ui.btnDefaultAutoSavePeriod->isChecked()) {
        if (settings)
            settings->setAutoSavePeriod(m_ui.cbAutoSavePeriod->currentData().toInt());
    } else {
        m_prefs->setValueToDefault(AutoSavePeriod, true);
    }
    // The list index itself is stored, so "all emails" becomes "4"; reordering the items would
    // change the meaning of stored values.
    if (m_ui.toolButtonDefaultDownloadEmail->isChecked())
        m_prefs->setValue(EmailDownloadInterval, QString::number(m_ui.comboBoxDownloadInterval->currentIndex()), true);
    else
        m_prefs->setValueToDefault(EmailDownloadInterval, true);
    // Called last, when the new interval is already in the preferences.
    if (MailManager* mail = m_agent ? m_agent->getPlugin<MailManager>() : nullptr)
        mail->fetchDetailsUntil();
}

void MailSettingsTab::changeEvent(QEvent* event)
{
    // Qt sends this event to widgets when a translator is installed or removed, so the open page
    // changes its language without being rebuilt.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
