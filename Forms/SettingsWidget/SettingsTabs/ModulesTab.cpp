/*
 * Builds one switch row per module and moves the state of the switches between the page and the
 * current account's connection record. The constructor fills m_rows once, and loading, saving and
 * translation then work from that list. Loading reads two sets from the record: the modules in
 * effect set the switches, the available ones decide which shown rows can be used. Saving turns
 * the unchecked shown switches into a set of disabled modules, puts it in the record, then posts a
 * database job that writes the record. Without a current agent, loading and saving do nothing.
 */
#include "Forms/SettingsWidget/SettingsTabs/ModulesTab.h"

#include <QtCore/QEvent>

#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/AccountsDbWriter.h"
#include "Agent/Connection/AgentConnectionDbProvider.h"
#include "Agent/XIMSSAgent.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtCore/QDebug>
#include <QtSql/QSqlError>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <iterator>

using Module = AgentModules::Module;

namespace {

/// The modules a person may switch; the others have hidden rows.
constexpr Module ShownModules[] = { Module::Home, Module::Calls, Module::Chats, Module::ChatsV2 };

} // namespace

QString ModulesTabInterface::tabName() const
{
    return QObject::tr("Modules");
}

ModulesTab::ModulesTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ModulesTab"));
    resize(657, 682);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget(scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    auto* settings = new QFrame(contents);
    settings->setObjectName(QStringLiteral("frameSettings"));
    auto* layout = new QVBoxLayout(settings);
    layout->setContentsMargins(24, 16, 24, 16);

    auto* titleFrame = new QFrame(settings);
    titleFrame->setObjectName(QStringLiteral("frameTitle"));
    auto* titleLayout = new QVBoxLayout(titleFrame);
    titleLayout->setContentsMargins(0, 0, 0, 8);
    m_title = new QLabel(titleFrame);
    m_title->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_warning = new WarningMessageWidget(titleFrame);
    m_warning->setObjectName(QStringLiteral("widgetRestartWarning"));
    m_warning->setMinimumHeight(35);
    titleLayout->addWidget(m_title);
    titleLayout->addWidget(m_warning);
    layout->addWidget(titleFrame);

    // The order of these calls is the order on the page. QT_TR_NOOP only marks a title for
    // translation; the row keeps the source text, and retranslateUi() looks it up later.
    addRow(layout, "frameHomePage", "lblHomePage", QT_TR_NOOP("Home Page"), "sliderHomePage", Module::Home,
        "lblHomeDisabled");
    addRow(layout, "frameChats", "lblChats", QT_TR_NOOP("Chats"), "sliderChats", Module::ChatsV2, "lblChatsDisabled");
    // m_rows.last() is the ChatsV2 row only until the next addRow(), so the hint has to be added
    // here. As a child of that row's frame it is shown and hidden with it.
    m_chatsInfo = new QLabel(m_rows.last().frame);
    m_chatsInfo->setObjectName(QStringLiteral("moduleHint"));
    m_chatsInfo->setWordWrap(true);
    m_rows.last().frame->layout()->addWidget(m_chatsInfo);
    addRow(layout, "frameChatsOld", "lblChatsOld", QT_TR_NOOP("Chats (Old)"), "sliderChatsOld", Module::Chats,
        "lblChatsOldDisabled");
    addRow(layout, "frameCalls", "lblCalls", QT_TR_NOOP("Calls"), "sliderCalls", Module::Calls, "lblCallsDisabled");
    addRow(layout, "frameMail", "lblMail", QT_TR_NOOP("Mail"), "sliderMail", Module::Mail, "lblMailDisabled");
    addRow(layout, "frameCalendars", "lblCalendars", QT_TR_NOOP("Calendars"), "sliderCalendars", Module::Calendars,
        "lblCalendarsDisabled");
    addRow(layout, "frameContacts", "lblContacts", QT_TR_NOOP("Contacts"), "sliderContacts", Module::Contacts,
        "lblContactsDisabled");
    addRow(layout, "frameFiles", "lblFiles", QT_TR_NOOP("Files"), "sliderFiles", Module::Files, "lblFilesDisabled");
    // Modules outside ShownModules keep their rows in m_rows, merely hidden, so row() still finds
    // them and loadSettings() still sets their switches.
    for (const Row& row : qAsConst(m_rows)) {
        if (std::find(std::begin(ShownModules), std::end(ShownModules), row.module) == std::end(ShownModules))
            row.frame->hide();
    }
    layout->addStretch(1);
    contentsLayout->addWidget(settings);
    scroll->setWidget(contents);
    outer->addWidget(scroll);
    // Comes last because it writes to the labels of all rows and to m_chatsInfo, which must exist
    // by then.
    retranslateUi();
}

void ModulesTab::retranslateUi()
{
    m_title->setText(tr("Modules"));
    m_warning->setErrorText(tr("After enabling or disabling module restart is required"));
    m_chatsInfo->setText(tr("Please note: Chats 2.0 are not compatible with traditional Maerlune Chats. You will "
                            "need to recreate your old chats and groups."));
    // The text is looked up from the untranslated title each time. A label's current text could
    // not serve as the key, since after one translation it is no longer the source string.
    for (const Row& row : qAsConst(m_rows)) {
        row.name->setText(tr(row.title));
        row.disabledNote->setText(
            tr("This module is not available in your server configution. Please contact your local administrator."));
    }
}

void ModulesTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// The names and the title are plain pointers, and the title is kept in the row, so it must outlive
// the tab; string literals do. The layout must already be installed on a widget, because the row's
// frame takes that widget as its parent.
void ModulesTab::addRow(QLayout* layout, const char* frameName, const char* nameLabel, const char* title,
    const char* switcherName, AgentModules::Module module, const char* noteName)
{
    Row row;
    row.module = module;
    row.title = title;
    row.frame = new QFrame(layout->parentWidget());
    row.frame->setObjectName(QStringLiteral("settingsGroup"));
    // The frames and labels share object names across the rows, so the name of the single widget
    // goes into a property instead. The switcher carries its own name as object name.
    row.frame->setProperty("formName", QString::fromLatin1(frameName));
    auto* frameLayout = new QVBoxLayout(row.frame);
    frameLayout->setContentsMargins(0, 12, 0, 12);
    auto* line = new QHBoxLayout;
    row.name = new QLabel(row.frame);
    row.name->setObjectName(QStringLiteral("moduleName"));
    row.name->setProperty("formName", QString::fromLatin1(nameLabel));
    row.switcher = new Switcher(row.frame);
    row.switcher->setObjectName(QString::fromLatin1(switcherName));
    row.switcher->setMaximumWidth(36);
    row.switcher->setOrientation(Qt::Horizontal);
    line->addWidget(row.name);
    line->addWidget(row.switcher);
    line->addStretch(1);
    frameLayout->addLayout(line);
    row.disabledNote = new QLabel(row.frame);
    row.disabledNote->setObjectName(QStringLiteral("moduleHint"));
    row.disabledNote->setProperty("formName", QString::fromLatin1(noteName));
    row.disabledNote->setWordWrap(true);
    row.disabledNote->hide();
    frameLayout->addWidget(row.disabledNote);
    layout->addWidget(row.frame);
    // The list stores a copy of the struct, but the pointers in it stay good because the widgets
    // belong to their Qt parents.
    m_rows << row;
}

// The result points into m_rows, so a later addRow() could invalidate it. Here rows are added in
// the constructor only.
const ModulesTab::Row* ModulesTab::row(AgentModules::Module module) const
{
    for (const Row& candidate : m_rows)
        if (candidate.module == module)
            return &candidate;
    return nullptr;
}

void ModulesTab::loadSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    const QSharedPointer<XIMSSConnectionInfo> info = agent->getConnectionInfo();
    const AgentModules::Modules effective = info->modules();
    const AgentModules::Modules available = info->availableModules();
    // The hidden rows are set too; the loop below then handles availability for the shown modules
    // alone.
    for (const Row& row : qAsConst(m_rows))
        row.switcher->setChecked(effective.testFlag(row.module));
    for (const Module module : ShownModules) {
        const Row* shown = row(module);
        // If the available set holds Home and Calls only, both chat rows are greyed and show their
        // note, while Home and Calls can be switched and hide theirs.
        const bool offered = available.testFlag(module);
        shown->name->setEnabled(offered);
        shown->switcher->setEnabled(offered);
        shown->disabledNote->setVisible(!offered);
    }
}

void ModulesTab::saveSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    // Collects what is off, not what is on: with Calls unchecked and the other three checked, the
    // set is just Calls. Modules with hidden rows never enter it, so this page cannot disable
    // them.
    AgentModules::Modules off = Module::None;
    for (const Module module : ShownModules) {
        // row() is used without a null check, which holds because the constructor adds a row for
        // each entry of ShownModules. A new entry there needs its addRow() call too.
        if (!row(module)->switcher->isChecked())
            off |= module;
    }
    const QSharedPointer<XIMSSConnectionInfo> info = agent->getConnectionInfo();
    info->setDisabledModules(off);
    // On the thread that opened the accounts database (this one, as a rule). A failed write is
    // logged by the table layer; the record keeps the new set for this run.
    AccountsDbWriter::post(agent->database(), [info](const QSqlDatabase& db) {
        // The lambda holds the shared pointer by value, so the record stays alive until the job
        // has run, even if the account or this tab is gone by then.
        AgentConnectionDbProvider provider(db);
        if (!provider.update(info))
            qWarning() << "The switched-off modules were not stored:" << provider.lastError().text();
    });
}
