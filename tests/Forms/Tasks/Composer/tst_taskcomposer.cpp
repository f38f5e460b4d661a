// The task composer of the signed-in account against the loopback server, opened the way a
// person opens it (the side pane's "Create Task..." and a double click on a task): the title
// is required, the badges open their menus and pickers, files are attached, and saving lands
// on the server as a new task, an edit, or a move to another list. Closing asks about unsaved
// changes; quitting the program stores what is kept before it returns.

#include "../../../Management/Agent/Support/AgentTestSupport.h"
#include "../../../Support/WindowWaits.h"
#include "ComposerTestSupport.h"

#include "../Support/SidePaneTestSupport.h"
#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Startup/StartupSteps.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/ContactsDatabase.h"
#include "Forms/Tasks/Bridge/TaskBridges.h"
#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/AssigneePickerWidget.h"
#include "Forms/Tasks/Composer/BadgeWidget.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Composer/DropZoneWidget.h"
#include "Forms/Tasks/Composer/PickerWidgetBase.h"
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"
#include "Forms/Tasks/EmbeddedModuleTaskWidget.h"
#include "Forms/Tasks/TaskContextMenu.h"
#include "Forms/Tasks/TaskWidget.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/StorageFileDirItem.h"
#include "Tasks/TaskManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/AbstractButton.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/PopupWidget.h>
#include <LibUi/ToolbarButton.h>

#include <XimssTestServer/ContactStore.h>
#include <XimssTestServer/ServerState.h>
#include <XimssTestServer/TaskStore.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QtTest>

using Kestrune::Environment::XIMSSAgent;
using namespace TasksUi;
using namespace ComposerTest;

namespace {

// The two task lists that the cases move tasks between. "Tasks" becomes the main list through the
// TasksBox preference in initTestCase(), and the widgets then show it as "Taskbox"; "Work" is
// shown under its own name.
const QString List = QStringLiteral("Tasks");
const QString Work = QStringLiteral("Work");
// Upper limit in milliseconds for waits that depend on the server. The waits end as soon as their
// condition holds, so a high value costs time only when a case fails.
constexpr int Patience = 10000;

// Finds a child of the composer by object name and type together. Asking for QWidget matches on
// the name alone, which is enough where a case looks just at visibility. The result is null when
// nothing matches.
template <typename T>
T* part(QWidget* composer, const char* name)
{
    return composer->findChild<T*>(QLatin1String(name));
}

QPlainTextEdit* title(QWidget* composer)
{
    return part<QPlainTextEdit>(composer, "subjectTextEdit");
}

BadgeWidget* badge(QWidget* composer, const char* name)
{
    return part<BadgeWidget>(composer, name);
}

/// The visible picker of the popup a badge opened.
template <typename Picker>
Picker* openPicker(const char* name)
{
    // A badge's popup is a window of its own, so the search starts at the top-level widgets and
    // not at the composer. Hidden popups are passed over, which lets the cases use a null result
    // as the sign that the popup has closed after a choice.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<LibUi::PopupWidget*>(widget); popup && popup->isVisible()) {
            if (auto* picker = popup->findChild<Picker*>(QLatin1String(name))) {
                return picker;
            }
        }
    }
    return nullptr;
}

/// Whether the pictures are asked for in the dark theme (scripts/screenshots-task-composer.sh).
bool darkPictures()
{
    // An unset variable reads as an empty string, so the light theme is the default.
    return qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark");
}

/// Clicks the picker's row whose text is @p text.
bool clickRow(PickerWidgetBase* picker, const QString& text)
{
    // A row matches by its displayed text or by the text in its second role. The second one
    // matters for the main list: its row reads "Taskbox", yet a case that passes "Tasks" still has
    // to find it.
    QAbstractItemModel* model = picker->combinedModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == text || index.data(Qt::UserRole + 2).toString() == text) {
            // visualRect() gives a place inside the viewport, so the row has to be scrolled into
            // view before its centre can be clicked. The click goes through the view as a person's
            // would, and not straight to the picker.
            picker->listView()->scrollTo(index);
            QTest::mouseClick(
                picker->listView()->viewport(), Qt::LeftButton, {}, picker->listView()->visualRect(index).center());
            return true;
        }
    }
    return false;
}

/// The task that the server's list holds under @p summary: its stored text, or empty.
struct ServerTask
{
    // The same message twice: decoded as UTF-8 for searches in the task's XML, and as bytes for
    // searches in the attached parts. A default-made value has no bytes and so means "not found".
    QString xml;
    QByteArray raw;
    bool exists() const { return !raw.isEmpty(); }
};

} // namespace

// The cases share one server, one signed-in account and one page, and they run in the order of
// their declaration. Some take up what an earlier one left: "Quarterly plan" is created, then
// renamed, then moved, and "Saved on close" is saved by one case and deleted by the next. Moving
// such a case, or running it alone, takes away the task it waits for.
class TestTaskComposer : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    // Holds the settings file, the agents' data folder and the files that the cases attach. It is
    // declared before the page, so it is removed after the page is destroyed.
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    std::unique_ptr<TaskWidget> m_page;
    XIMSSAgent* m_alice = nullptr;
    // Borrowed from the bridges of m_page and valid as long as the page lives. The composers are
    // built on it, so they have to go before the page does.
    TaskManagerBridge* m_bridge = nullptr;

    // Searches for the whole summary element, so "Quarterly plan" does not match a task named
    // "Quarterly plan, revised". The name goes into the pattern as it stands and must hold no
    // characters that XML escapes. With several matches the last one wins; an unknown list gives
    // an empty result.
    ServerTask serverTask(const QString& list, const QString& summary, const QString& login = QStringLiteral("alice"))
    {
        ServerTask found;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const auto& message : state.findAccount(login)->mail.mailboxes.value(list).messages) {
                const QString text = QString::fromUtf8(message.raw);
                if (text.contains(QStringLiteral("<summary>%1</summary>").arg(summary))) {
                    found = ServerTask { text, message.raw };
                }
            }
        });
        return found;
    }

    // Counts the messages of the list whatever their subject. A count of 1 after an edit therefore
    // proves that the new version took the place of the old one and does not stand beside it.
    int serverTaskCount(const QString& list)
    {
        int count = 0;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            count = state.findAccount(QStringLiteral("alice"))->mail.mailboxes.value(list).messages.size();
        });
        return count;
    }

    /// The settled item of the task named @p subject in the views.
    std::optional<Tasks::Task> shownTask(const QString& subject)
    {
        // Local items are passed over, so a wait on this function goes on until the views hold an
        // item that is no longer marked local. The first such item is returned.
        for (const TaskItem& item : m_bridge->taskModel()->taskItems()) {
            if (item.task().subject == subject && !item.isLocal()) {
                return item.task();
            }
        }
        return std::nullopt;
    }

    /// Opens a new-task composer from the side pane's "Today" list.
    CreateTaskWidget* openFromTheSidePane(EmbeddedModuleTaskWidget& pane)
    {
        // The count is taken before the click and must be higher by exactly one right after it, so
        // the button has to open the window before click() returns. The new composer is then the
        // last in the list. Null means that none or several opened, or that the window was not
        // exposed in time.
        const int before = CreateTaskWidget::openComposers().size();
        pane.findChild<QToolButton*>(QStringLiteral("createButton"))->click();
        if (CreateTaskWidget::openComposers().size() != before + 1) {
            return nullptr;
        }
        CreateTaskWidget* composer = CreateTaskWidget::openComposers().last();
        return MaerluneTest::waitForWindowExposed(composer) ? composer : nullptr;
    }

    // The queue has to be empty before the failed list is read: while an action waits or runs, an
    // empty failed list proves nothing. A check that fails here marks the case as failed but
    // returns from this helper alone, and the caller goes on.
    void waitUntilSettled()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_bridge->queuedActions().isEmpty() && m_bridge->runningAction().isEmpty(), Patience);
        QVERIFY(m_bridge->failedActions().isEmpty());
    }

    // Creates the file or replaces its content and returns the full path. The QFile is closed when
    // the function ends, so the data is on disk by the time a caller attaches it.
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return path;
    }

private Q_SLOTS:
    // Runs once before the cases. The order matters: theme and registrations first, then the
    // server with its lists and contacts, then the page, and last the agent that signs in and
    // reads what the server holds.
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        // The theme as the program applies it at its start (the pictures choose it).
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        // Stored before applyTheme() runs, as that call applies the style set here: 1 for dark
        // pictures, 0 for the usual light ones.
        m_settings->setValue(QStringLiteral("SettingsWidget/Style"), darkPictures() ? 1 : 0);
        StartupSteps::applyTheme();
        Tasks::TaskManager::registerPlugin();
        ContactsDatabase::registerAccountPreparation();
        AddressBook::registerBooks();
        QVERIFY(m_server.start());
        // The account's content is put in place before anybody signs in. alice gets two lists,
        // which is the number of projects awaited at the end of this method.
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::resetTaskList(state, QStringLiteral("alice"), List);
            XimssTest::resetTaskList(state, QStringLiteral("alice"), Work);
            XimssTest::resetTaskList(state, QStringLiteral("bob"), List);
            // bob signs in later through prepareState() alone, with no step that hands over a
            // second factor, so his account must not ask for one.
            state.findAccount(QStringLiteral("bob"))->secondFactor.clear();
            // alice's address book knows bob.
            XimssTest::Mailbox book;
            book.name = QStringLiteral("Contacts");
            book.mailboxClass = QStringLiteral("IPF.Contact");
            XimssTest::appendContact(book,
                QStringLiteral("<vCard><FN><VALUE>Bob Example</VALUE></FN><N><FAMILY>Example</FAMILY>"
                               "<GIVEN>Bob</GIVEN></N><EMAIL><INTERNET/><WORK/>"
                               "<VALUE>bob@example.test</VALUE></EMAIL></vCard>"));
            state.findAccount(QStringLiteral("alice"))->mail.mailboxes.insert(book.name, book);
            // Makes the mailbox filled above the contacts box in the default preferences. The
            // assignee picker has to offer "Bob Example" from it in two of the cases.
            state.defaultPrefs.insert(
                QStringLiteral("ContactsBox"), XimssTest::XmlElement(QStringLiteral("ContactsBox")).setText(book.name));
        });
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        m_page = std::make_unique<TaskWidget>();
        auto info = m_server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        m_alice = AgentManager::instance()->createNewAgent(info);
        // The spy has to exist before the sign-in starts. Its wait() counts only a signal that
        // arrives while it runs, so this relies on the sign-in finishing later, from the event
        // loop.
        QSignalSpy authorized(m_alice, &XIMSSAgent::authorized);
        m_alice->prepareState();
        QVERIFY(authorized.wait(Patience));
        QTRY_VERIFY_WITH_TIMEOUT(m_page->bridges()->firstBridge(), Patience);
        m_bridge = m_page->bridges()->firstBridge();
        QTRY_VERIFY_WITH_TIMEOUT(m_bridge->isSyncFinished(), Patience);
        // The preference reaches the bridge's settings later, hence the wait that follows. Cases
        // that set no list rely on it: their tasks land in "Tasks".
        m_alice->getPlugin<PrefSettingsManager>()->setValue(QStringLiteral("TasksBox"), List);
        QTRY_COMPARE(m_bridge->settings()->mainMailbox(), List);
        QTRY_COMPARE_WITH_TIMEOUT(m_bridge->flatProjectModel()->rowCount(), 2, Patience);
    }

    // The composers go first because they work on a bridge that belongs to the page.
    void cleanupTestCase()
    {
        for (CreateTaskWidget* composer : CreateTaskWidget::openComposers()) {
            delete composer;
        }
        m_page.reset();
    }

    // Several cases compare the number of open composers with 1 or 2, or take the first of them,
    // so a case must start with none.
    void init() { QVERIFY(CreateTaskWidget::openComposers().isEmpty()); }

    void cleanup()
    {
        // A failed case leaves no window behind to confuse the next one.
        for (CreateTaskWidget* composer : CreateTaskWidget::openComposers()) {
            delete composer;
        }
    }

    void theTitleIsRequiredAndBlanksCount()
    {
        EmbeddedModuleTaskWidget pane;
        pane.setBridge(m_bridge);
        // The pointer turns null when the composer is deleted. Closing deletes it, so isNull() is
        // how the cases see that a window is really gone, and a non-null pointer shows that it
        // stayed open.
        QPointer<CreateTaskWidget> composer = openFromTheSidePane(pane);
        QVERIFY(composer);
        QCOMPARE(composer->windowTitle(), QStringLiteral("Create task"));
        auto* create = part<LibUi::AbstractButton>(composer, "btnCreate");
        QVERIFY(!create->isEnabled());
        QVERIFY(part<QWidget>(composer, "btnDelete")->isHidden());
        // Control+Enter does nothing without a title.
        QTest::keyClick(title(composer), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(composer);
        // Two blanks are enough to enable the button: the title is tested for being empty and is
        // not trimmed first.
        QTest::keyClicks(title(composer), QStringLiteral("  "));
        QVERIFY(create->isEnabled());
        QVERIFY(composer->canSave());
        // The side pane's new task is due tonight.
        QCOMPARE(composer->task().endAt,
            EmbeddedModuleTaskWidget::EndOfToday(
                QDateTime::currentDateTimeUtc(), EmbeddedModuleTaskWidget::ApplicationZone()));
        QCOMPARE(badge(composer, "deadlineBadge")->title(), QStringLiteral("Today"));
        // A subject handed in by an opener keeps to one line as well.
        composer->setSubject(QStringLiteral("From\r\na mail\u2028subject"));
        // The pair "\r\n" becomes one blank and so does the line separator U+2028. The text handed
        // in also replaces the two blanks typed before.
        QCOMPARE(title(composer)->toPlainText(), QStringLiteral("From a mail subject"));
        QString question;
        // The answer is arranged before close(), because the message box runs inside that call and
        // close() does not return until somebody has answered it. The same order holds wherever a
        // box or a menu is expected.
        answerNextMessageBox(QMessageBox::Discard, &question);
        composer->close();
        QTRY_VERIFY(composer.isNull());
    }

    // Works through the composer's controls one by one and reads task() after each, then checks
    // the whole as a payload, as the message stored on the server and as the item in the views.
    // The task stays in "Work", assigned to bob and with notes.txt, for later cases.
    void aNewTaskWithBadgesPickersAndFilesLandsOnTheServer()
    {
        EmbeddedModuleTaskWidget pane;
        pane.setBridge(m_bridge);
        QPointer<CreateTaskWidget> composer = openFromTheSidePane(pane);
        QVERIFY(composer);
        QTest::keyClicks(title(composer), QStringLiteral("Quarterly plan"));
        QTest::keyClicks(part<QPlainTextEdit>(composer, "descriptionTextEdit"), QStringLiteral("Numbers"));

        // Priority from the flag's menu.
        QStringList priorities;
        // Armed before the click, since the menu is opened, read and answered inside click(). The
        // entries are therefore in the list by the next line.
        chooseInNextMenu(QStringLiteral("High"), &priorities);
        part<QAbstractButton>(composer, "lblPriority")->click();
        QCOMPARE(priorities, (QStringList { "High", "Normal", "Low" }));
        QCOMPARE(composer->task().priority, std::optional<Tasks::Priority>(Tasks::Priority::High));

        // The deadline from the date menu: today is the deadline, so "Today" gives way.
        QStringList deadlines;
        chooseInNextMenu(QStringLiteral("Tomorrow"), &deadlines);
        // The point lies near the left edge of the badge, away from the control whose place
        // controlRect() gives. A click on that control acts differently: in the case that moves a
        // task it takes the assignee off.
        QTest::mouseClick(badge(composer, "deadlineBadge"), Qt::LeftButton, {}, QPoint(4, 14));
        // The first four entries are compared; whatever follows them in the menu is left open
        // here.
        QCOMPARE(deadlines.mid(0, 4), (QStringList { "Tomorrow", "Day After Tomorrow", "Next Week", "No Date" }));
        // The day is counted in the application's zone, as the composer does, and not in UTC. In a
        // zone two hours ahead, 23:30 UTC on the 5th is already the 6th, so tomorrow is the 7th
        // and not the 6th.
        const QDate tomorrow
            = QDateTime::currentDateTimeUtc().toTimeZone(EmbeddedModuleTaskWidget::ApplicationZone()).date().addDays(1);
        QCOMPARE(composer->task().endAt.date(), tomorrow);
        // A deadline picked as a day means the end of that day, its last full second.
        QCOMPARE(composer->task().endAt.time(), QTime(23, 59, 59));

        // The task list from its picker: the default list is one of the rows.
        QTest::mouseClick(badge(composer, "projectBadge"), Qt::LeftButton, {}, QPoint(4, 14));
        ProjectPickerWidget* lists = nullptr;
        QTRY_VERIFY((lists = openPicker<ProjectPickerWidget>("projectPicker")));
        QCOMPARE(lists->combinedModel()->rowCount(), 2);
        QVERIFY(clickRow(lists, Work));
        QTRY_VERIFY(!openPicker<ProjectPickerWidget>("projectPicker"));
        QCOMPARE(composer->task().mailbox, Work);
        QCOMPARE(badge(composer, "projectBadge")->title(), Work);

        // The assignee from the contacts.
        QTest::mouseClick(badge(composer, "assigneeBadge"), Qt::LeftButton, {}, QPoint(4, 14));
        AssigneePickerWidget* people = nullptr;
        QTRY_VERIFY((people = openPicker<AssigneePickerWidget>("assigneePicker")));
        // The popup can be up before the contacts are, so the case waits for rows before it looks
        // for one to click.
        QTRY_VERIFY_WITH_TIMEOUT(people->combinedModel()->rowCount() > 0, Patience);
        QVERIFY(clickRow(people, QStringLiteral("Bob Example")));
        QTRY_VERIFY(!openPicker<AssigneePickerWidget>("assigneePicker"));
        QCOMPARE(composer->task().participants.size(), 1);
        QCOMPARE(composer->task().participants.first().getAddress().getPeer(), QStringLiteral("bob@example.test"));
        QCOMPARE(badge(composer, "assigneeBadge")->title(), QStringLiteral("Bob Example"));

        // Files: an empty or missing one is refused, a dropped one is uploaded at once.
        QVERIFY(!composer->canAttachFile(writeFile(QStringLiteral("empty.txt"), QByteArray())));
        QVERIFY(!composer->canAttachFile(m_dir.filePath(QStringLiteral("missing.txt"))));
        const QString notes = writeFile(QStringLiteral("notes.txt"), QByteArrayLiteral("plan notes"));
        QVERIFY(composer->canAttachFile(notes));
        auto* attachments = part<AttachmentsContainerWidget>(composer, "attachmentsWidget");
        auto* files = part<QStackedWidget>(composer, "stackedWidget");
        // Page 0 is up while the task has no file. The first attachment turns the stack to the
        // attachments widget, which is checked after the drop.
        QCOMPARE(files->currentIndex(), 0);
        QMimeData dropped;
        dropped.setUrls({ QUrl::fromLocalFile(notes) });
        auto* zone = part<DropZoneWidget>(composer, "dropZoneWidget");
        QVERIFY(zone->canAccept(dropped));
        // The drop is handed to the zone directly, with the same data that canAccept() has just
        // approved, because no real drag takes place. The page changes at once, while the upload
        // goes on afterwards.
        zone->onDrop(dropped);
        QCOMPARE(files->currentWidget(), attachments);
        // The attachment is counted before its upload has ended, so the count alone is not enough.
        // The payload below needs the upload's id, which is there once nothing is pending.
        QTRY_VERIFY_WITH_TIMEOUT(attachments->countAttachments() == 1 && attachments->pendingUploads().isEmpty()
                && !attachments->isLoading(),
            Patience);
        QVERIFY(composer->hasChanges());

        // Builds what saving would send without sending it, so the composer can still be used
        // afterwards. A file from the disk goes into localFiles; the lists of copied and stored
        // files are present but empty.
        const PublishActionPayload payload = composer->preparePayload();
        QCOMPARE(payload.subject, QStringLiteral("Quarterly plan"));
        QCOMPARE(payload.mailbox, Work);
        QCOMPARE(payload.localFiles->size(), 1);
        QVERIFY(payload.localFiles->first().uploadId);
        QVERIFY(payload.copyFiles && payload.copyFiles->isEmpty());
        QVERIFY(payload.cloudFiles && payload.cloudFiles->isEmpty());
        // Neither value is set for a new task. An edit carries both, which is what ties it to the
        // existing one.
        QVERIFY(!payload.itemUid && !payload.sequence);

        // Control+Enter in the title saves and closes, without a question.
        QTest::keyClick(title(composer), Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(composer.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(serverTask(Work, QStringLiteral("Quarterly plan")).exists(), Patience);
        const ServerTask stored = serverTask(Work, QStringLiteral("Quarterly plan"));
        QVERIFY(stored.raw.contains("Content-Disposition: attachment; filename=\"notes.txt\""));
        // The ten bytes of the file make sixteen characters of Base64, short enough to stand on
        // one line of the message. The encoded text of a much longer file could be broken into
        // lines and would not be found this way.
        QVERIFY(stored.raw.contains(QByteArrayLiteral("plan notes").toBase64()));
        QVERIFY(stored.xml.contains(QLatin1String("bob@example.test")));
        // High priority is stored as the number 1.
        QVERIFY(stored.xml.contains(QLatin1String("<priority>1</priority>")));
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Quarterly plan")), Patience);
        const Tasks::Task shown = *shownTask(QStringLiteral("Quarterly plan"));
        QCOMPARE(shown.mailbox, Work);
        QCOMPARE(shown.description, QStringLiteral("Numbers"));
        QCOMPARE(shown.files.size(), 1);
        QCOMPARE(shown.files.first().name, QStringLiteral("notes.txt"));
        waitUntilSettled();
    }

    // A task assigned to somebody else: its status and list belong to that person's answer.
    void theStatusAndListOfATaskAssignedToSomebodyElseAreFixed()
    {
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Quarterly plan")), Patience);
        // This composer is never shown, so it is deleted directly instead of closed, and no
        // question can come up. The task still has bob as its participant, which is what fixes two
        // of the badges.
        CreateTaskWidget* composer
            = CreateTaskWidget::ConstructForEdit(m_bridge, *shownTask(QStringLiteral("Quarterly plan")), nullptr);
        QVERIFY(!badge(composer, "statusBadge")->isEnabled());
        QCOMPARE(badge(composer, "statusBadge")->controlBehaviour(), BadgeWidget::None);
        QVERIFY(!badge(composer, "projectBadge")->isEnabled());
        // The assignee stays open to change, since taking the person off is what frees the task to
        // move to another list again.
        QVERIFY(badge(composer, "assigneeBadge")->isEnabled());
        delete composer;
    }

    // Opens one task in two ways, from the side pane and through ConstructForEdit(), and expects
    // the same window. Then it saves a new title and checks that the server still holds one task
    // with the same uid and file.
    void editingOpensOneWindowPerTaskAndKeepsTheTasksIdentityAndFiles()
    {
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Quarterly plan")), Patience);
        const Tasks::Task task = *shownTask(QStringLiteral("Quarterly plan"));
        // The side pane lists tasks with a deadline; a double click opens the task.
        EmbeddedModuleTaskWidget pane;
        pane.setBridge(m_bridge);
        QModelIndex row;
        // The row is looked up afresh in every round of the wait, as the pane may receive the task
        // late. The index of the last round is the one used below.
        QTRY_VERIFY_WITH_TIMEOUT(
            (row = SidePaneTest::rowOf(pane, QStringLiteral("Quarterly plan"))).isValid(), Patience);
        // The signal is sent directly instead of two mouse clicks; the pane answers it by opening
        // the composer before the call returns.
        Q_EMIT SidePaneTest::listOf(pane)->doubleClicked(row);
        QCOMPARE(CreateTaskWidget::openComposers().size(), 1);
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::openComposers().first();
        QVERIFY(composer->isEditing());
        QCOMPARE(composer->windowTitle(), QStringLiteral("Edit task"));
        QCOMPARE(part<LibUi::AbstractButton>(composer, "btnCreate")->text(), QStringLiteral("Save"));
        QVERIFY(!composer->hasChanges());
        // The task is already open, so the call returns the existing window and the number of
        // composers stays at one.
        QCOMPARE(CreateTaskWidget::ConstructForEdit(m_bridge, task, nullptr), composer.data());
        QCOMPARE(CreateTaskWidget::openComposers().size(), 1);
        // The task's file is shown and goes back as a copy of its own part.
        auto* attachments = part<AttachmentsContainerWidget>(composer, "attachmentsWidget");
        QCOMPARE(part<QStackedWidget>(composer, "stackedWidget")->currentWidget(), attachments);
        QCOMPARE(attachments->countAttachments(), 1);

        // With everything selected, the typed text replaces the old title instead of being added
        // to it.
        title(composer)->selectAll();
        QTest::keyClicks(title(composer), QStringLiteral("Quarterly plan, revised"));
        const PublishActionPayload payload = composer->preparePayload();
        QCOMPARE(payload.itemUid, std::optional<QString>(task.taskUid));
        // The edit names the version it started from; a task without a stored sequence counts as
        // 0.
        QCOMPARE(payload.sequence, std::optional<quint32>(task.sequence.value_or(0)));
        // The file is not uploaded again. The payload points to the message that holds it, by
        // list, message UID and file name, and the saved task must still contain its content.
        QCOMPARE(payload.copyFiles->size(), 1);
        QCOMPARE(payload.copyFiles->first().mailbox, Work);
        QCOMPARE(payload.copyFiles->first().uid, qint64(task.uid));
        QCOMPARE(payload.copyFiles->first().fileName, QStringLiteral("notes.txt"));
        QTest::mouseClick(part<LibUi::AbstractButton>(composer, "btnCreate"), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());

        QTRY_VERIFY_WITH_TIMEOUT(serverTask(Work, QStringLiteral("Quarterly plan, revised")).exists(), Patience);
        QCOMPARE(serverTaskCount(Work), 1);
        const ServerTask stored = serverTask(Work, QStringLiteral("Quarterly plan, revised"));
        QVERIFY(stored.xml.contains(QStringLiteral("<uid>%1</uid>").arg(task.taskUid)));
        QVERIFY(stored.raw.contains(QByteArrayLiteral("plan notes").toBase64()));
        waitUntilSettled();
        // Closed, the next edit opens a new window.
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Quarterly plan, revised")), Patience);
        CreateTaskWidget* again = CreateTaskWidget::ConstructForEdit(
            m_bridge, *shownTask(QStringLiteral("Quarterly plan, revised")), nullptr);
        QVERIFY(again);
        QCOMPARE(CreateTaskWidget::openComposers().size(), 1);
        delete again;
    }

    // Two accounts may have a list of the same name with a task of the same message UID: each
    // gets its own edit window.
    void theEditWindowOfATaskBelongsToItsAccount()
    {
        auto info = m_server.record(QStringLiteral("bob"));
        info->setUserName(QStringLiteral("bob@example.test"));
        XIMSSAgent* bob = AgentManager::instance()->createNewAgent(info);
        QSignalSpy authorized(bob, &XIMSSAgent::authorized);
        bob->prepareState();
        QVERIFY(authorized.wait(Patience));
        QTRY_VERIFY_WITH_TIMEOUT(m_page->bridges()->bridge(QStringLiteral("bob@example.test")), Patience);
        TaskManagerBridge* bobs = m_page->bridges()->bridge(QStringLiteral("bob@example.test"));
        // This task is made up and is not on the server; an edit window can be built from the
        // values alone. List, message UID and task uid are the same for both accounts, so the
        // bridge is all that tells the two windows apart.
        Tasks::Task task;
        task.mailbox = List;
        task.uid = 7;
        task.taskUid = QStringLiteral("same-7");
        task.isOrganizer = true;
        CreateTaskWidget* alices = CreateTaskWidget::ConstructForEdit(m_bridge, task, nullptr);
        CreateTaskWidget* bobsWindow = CreateTaskWidget::ConstructForEdit(bobs, task, nullptr);
        QVERIFY(alices != bobsWindow);
        // Asked a second time with bob's bridge, the call finds his window and not alice's.
        QCOMPARE(CreateTaskWidget::ConstructForEdit(bobs, task, nullptr), bobsWindow);
        QCOMPARE(CreateTaskWidget::openComposers().size(), 2);
        delete alices;
        delete bobsWindow;
        // Makes alice the current account again after bob was added. His agent is not removed and
        // stays for the later cases.
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
    }

    // Moving is more than an edit: the task is made anew in the other list with a uid of its own,
    // and the old one goes from "Work". That is why the checks look at both lists and at the uid.
    void movingATaskToAnotherListMakesItThereAndCancelsTheOldOne()
    {
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Quarterly plan, revised")), Patience);
        Tasks::Task task = *shownTask(QStringLiteral("Quarterly plan, revised"));
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::ConstructForEdit(m_bridge, task, nullptr);
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer.data()));
        // Only the organiser's own task can move: take the assignee off first.
        QTest::mouseClick(badge(composer, "assigneeBadge"), Qt::LeftButton, {},
            badge(composer, "assigneeBadge")->controlRect().center());
        QVERIFY(composer->task().participants.isEmpty());
        QCOMPARE(m_bridge->settings()->mainMailbox(), List);
        composer->setMailbox(List);
        // The badge shows the main list as "Taskbox", while the payload below carries its real
        // name, "Tasks".
        QCOMPARE(badge(composer, "projectBadge")->title(), QStringLiteral("Taskbox"));
        const PublishActionPayload payload = composer->preparePayload();
        QCOMPARE(payload.mailbox, List);
        QTest::mouseClick(part<LibUi::AbstractButton>(composer, "btnCreate"), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(serverTask(List, QStringLiteral("Quarterly plan, revised")).exists(), Patience);
        // The new task can be on the server before the old one is gone, so this is a wait of its
        // own. The moved task was the last one in "Work", hence 0.
        QTRY_COMPARE_WITH_TIMEOUT(serverTaskCount(Work), 0, Patience);
        const ServerTask moved = serverTask(List, QStringLiteral("Quarterly plan, revised"));
        // A new object in the new list, with the file carried over.
        QVERIFY(!moved.xml.contains(QStringLiteral("<uid>%1</uid>").arg(task.taskUid)));
        QVERIFY(moved.raw.contains(QByteArrayLiteral("plan notes").toBase64()));
        waitUntilSettled();
    }

    void closingAsksOnlyAboutTextAndFiles()
    {
        // A fresh composer closes without a question.
        QPointer<CreateTaskWidget> fresh = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        fresh->show();
        fresh->close();
        QTRY_VERIFY(fresh.isNull());
        // Badges alone are no change worth asking about, and nothing is saved.
        QPointer<CreateTaskWidget> badges = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        badges->show();
        badges->setMailbox(Work);
        badges->setStatus(TaskStatus::InProcess);
        // A status brings a percentage with it: 50 for a task in process, 100 for a completed one.
        // Going on to Accepted still shows 100, and New leaves no value at all.
        QCOMPARE(badges->task().completed, std::optional<quint8>(50));
        badges->setStatus(TaskStatus::Completed);
        QCOMPARE(badges->task().completed, std::optional<quint8>(100));
        badges->setStatus(TaskStatus::Accepted);
        QCOMPARE(badges->task().completed, std::optional<quint8>(100));
        badges->setStatus(TaskStatus::New);
        QVERIFY(!badges->task().completed);
        badges->close();
        QTRY_VERIFY(badges.isNull());
        // A description without a title: only Discard or Cancel.
        QPointer<CreateTaskWidget> untitled = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        untitled->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(untitled.data()));
        QTest::keyClicks(part<QPlainTextEdit>(untitled, "descriptionTextEdit"), QStringLiteral("only this"));
        QString text;
        QMessageBox::StandardButtons offered;
        answerNextMessageBox(QMessageBox::Cancel, &text, &offered);
        untitled->close();
        // Cancel keeps the window and its text, and the rest of the case goes on with the same
        // composer.
        QVERIFY(untitled);
        QCOMPARE(text, QStringLiteral("Are you sure you want to close this task without saving?"));
        // Saving needs a title, so without one the box does not offer it. Once a title is typed
        // below, Save joins the other two buttons.
        QCOMPARE(offered, QMessageBox::Discard | QMessageBox::Cancel);
        // With a title Save is offered too, and taken it saves.
        QTest::keyClicks(title(untitled), QStringLiteral("Saved on close"));
        answerNextMessageBox(QMessageBox::Save, &text, &offered);
        untitled->close();
        QTRY_VERIFY(untitled.isNull());
        QCOMPARE(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QTRY_VERIFY_WITH_TIMEOUT(serverTask(List, QStringLiteral("Saved on close")).exists(), Patience);
        // Looks for an empty summary in "Work", the list set in the composer that had nothing but
        // its badges changed. Finding one would mean that closing had saved it.
        QVERIFY(!serverTask(Work, QString()).exists());
        waitUntilSettled();
    }

    void deletingFromTheEditorRemovesTheTask()
    {
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Saved on close")), Patience);
        QPointer<CreateTaskWidget> composer
            = CreateTaskWidget::ConstructForEdit(m_bridge, *shownTask(QStringLiteral("Saved on close")), nullptr);
        composer->show();
        // The button is there when a task is edited; for a new task it is hidden, as the first
        // case checks.
        QVERIFY(!part<QWidget>(composer, "btnDelete")->isHidden());
        // This box is answered by the text of its button and not by a standard one, and it is
        // arranged before the click that brings it up.
        answerNextMessageBox(QStringLiteral("Delete"));
        QTest::mouseClick(part<LibUi::AbstractButton>(composer, "btnDelete"), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!serverTask(List, QStringLiteral("Saved on close")).exists(), Patience);
        waitUntilSettled();
    }

    // The drop zone's "choose" opens the file chooser: of three files the empty one is refused
    // with one floating message, the two others are uploaded.
    void chosenLocalFilesAreCheckedAndUploaded()
    {
        writeFile(QStringLiteral("one.txt"), QByteArrayLiteral("one"));
        writeFile(QStringLiteral("zero.txt"), QByteArray());
        writeFile(QStringLiteral("two.txt"), QByteArrayLiteral("two"));
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer.data()));
        // Collects the texts of the message bubbles now present. Equal texts are kept as separate
        // entries, so that the same message shown twice counts twice.
        const auto bubbles = [] {
            QStringList texts;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* bubble = qobject_cast<TextBubbleWidget*>(widget)) {
                    texts << bubble->text();
                }
            }
            return texts;
        };
        // Bubbles of earlier cases may still be around, so the ones present now are taken off
        // later.
        const QStringList before = bubbles();
        const QString folder = m_dir.path();
        // The chooser is modal and holds up the call that opens it, so the code that fills it in
        // has to be waiting beforehand.
        whenShown([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
            [folder](QWidget* widget) {
                auto* dialog = static_cast<QFileDialog*>(widget);
                dialog->setDirectory(folder);
                // This is the name field of Qt's own file dialog. Several files go into it as
                // names in quotation marks, read against the folder set just before.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                    ->setText(QStringLiteral("\"one.txt\" \"zero.txt\" \"two.txt\""));
                // Called by name because accept() is protected in QFileDialog.
                QMetaObject::invokeMethod(dialog, "accept");
            });
        auto* link
            = part<DropZoneWidget>(composer, "dropZoneWidget")->findChild<QLabel*>(QStringLiteral("dropZoneLabel"));
        Q_EMIT link->linkActivated(QStringLiteral("#choose"));
        QStringList shown = bubbles();
        for (const QString& old : before) {
            // One entry is removed for each old bubble, not every equal one. With the same message
            // there before and shown again, two minus one still leaves the new one to be seen.
            shown.removeOne(old);
        }
        QCOMPARE(shown, QStringList { QStringLiteral("It is not possible to attach file with size of 0") });
        auto* attachments = part<AttachmentsContainerWidget>(composer, "attachmentsWidget");
        // Three files were chosen and two are counted: the empty one never becomes an attachment.
        QTRY_VERIFY_WITH_TIMEOUT(attachments->countAttachments() == 2 && !attachments->isLoading(), Patience);
        QVERIFY(composer->hasChanges());
        const PublishActionPayload payload = composer->preparePayload();
        QStringList names;
        for (const LocalFile& file : *payload.localFiles) {
            // For these files the payload's path is the bare file name without its folder, as the
            // comparison below shows.
            names << file.path;
            QVERIFY(file.uploadId);
        }
        names.sort();
        QCOMPARE(names, (QStringList { "one.txt", "two.txt" }));
        // There is no title here, but attached files alone count as a change, so closing asks.
        answerNextMessageBox(QMessageBox::Discard);
        composer->close();
        QTRY_VERIFY(composer.isNull());
    }

    void theListPickerOffersFixedRowsAndFollowsTheLists()
    {
        // Turns the picker's rows into a list of texts, with "|" for a separator, so that fixed
        // rows, line and lists can be compared in one go.
        const auto rows = [](PickerWidgetBase& picker) {
            QStringList texts;
            QAbstractItemModel* model = picker.combinedModel();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                texts << (index.data(FakeItemModel::IsSeparatorRole).toBool() ? QStringLiteral("|")
                                                                              : index.data().toString());
            }
            return texts;
        };
        // The side pane's form: "All", "Taskbox", a line, then the other lists.
        ProjectPickerWidget pane(m_bridge, PickerWidgetBase::Popup);
        pane.enableFakeItems();
        pane.setTaskboxSelected();
        QCOMPARE(rows(pane), (QStringList { "All", "Taskbox", "|", Work }));
        // The fixed "Taskbox" row has an id of its own, so the selection is that constant and not
        // the name of the main list.
        QCOMPARE(pane.currentSelection(), ProjectPickerWidget::TaskboxId);
        QSignalSpy all(&pane, &ProjectPickerWidget::allProjectsSelected);
        QSignalSpy selected(&pane, &ProjectPickerWidget::selected);
        // Row 0 is "All", which stands for no list. It is reported by a signal of its own and not
        // by selected(), so whoever uses this form has to listen to both.
        pane.activateIndex(pane.combinedModel()->index(0, 0));
        QCOMPARE(all.count(), 1);
        QCOMPARE(selected.count(), 0);
        // A search hides the fixed rows and matches in any letter case.
        pane.searchLineEdit()->setText(QStringLiteral("wOR"));
        // The separator goes together with the fixed rows, and "wOR" leaves "Work" as the one
        // match.
        QCOMPARE(rows(pane), QStringList { Work });
        pane.searchLineEdit()->setText(QStringLiteral("nothing"));
        // With no match the picker turns to its second page instead of showing an empty list.
        QCOMPARE(pane.stackedWidget()->currentIndex(), 1);
        // The menu's form: every list, the default one among them (shown as "Taskbox", as the
        // task lists name it); a second page has no mark.
        ProjectPickerWidgetAction action(*m_bridge, Work, nullptr);
        QWidget menu;
        // The unique_ptr removes the widget if a check below returns early. On the normal path
        // release() gives it back to the action, whose releaseWidget() disposes of it; without
        // release() it would be deleted twice.
        std::unique_ptr<QWidget> first(action.requestWidget(&menu));
        auto* picker = qobject_cast<ProjectPickerWidget*>(first.get());
        QVERIFY(picker);
        QCOMPARE(rows(*picker), (QStringList { "Taskbox", Work }));
        QCOMPARE(picker->currentSelection(), Work);
        QSignalSpy chosen(&action, &ProjectPickerWidgetAction::selected);
        // Row 1 is "Work" here, as this form has neither "All" nor a separator above it.
        picker->activateIndex(picker->combinedModel()->index(1, 0));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), Work);
        action.releaseWidget(first.release());
        std::unique_ptr<QWidget> second(action.requestWidget(&menu));
        QVERIFY(qobject_cast<ProjectPickerWidget*>(second.get())->currentSelection().isEmpty());
        action.releaseWidget(second.release());
    }

    // "Attach" > "File Storage": the files chosen (folders and nameless entries skipped) go as
    // references to the storage and land in the task with their content.
    void filesFromTheFileStorageGoAsStorageParts()
    {
        m_server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->files.insert(QStringLiteral("Documents/plan.txt"),
                    XimssTest::StoredFile { QByteArrayLiteral("stored plan"), QDateTime::currentDateTimeUtc() });
        });
        // Owns the items, while the vector handed to the composer holds plain pointers. They stay
        // valid as more items are added, since each item is allocated on its own.
        std::vector<std::unique_ptr<StorageFileDirItem>> items;
        const auto item = [&items](const QString& fullName, bool folder) {
            items.push_back(std::make_unique<StorageFileDirItem>(nullptr));
            items.back()->setFullName(fullName);
            // Takes the part after the last slash: "Documents/plan.txt" gives "plan.txt". An empty
            // path gives an empty name, which makes the nameless entry.
            items.back()->setName(fullName.section(QLatin1Char('/'), -1));
            items.back()->setIsDir(folder);
            // Eleven is the length of "stored plan", the content placed on the server above.
            items.back()->setSize(11);
            return items.back().get();
        };
        const QVector<StorageFileDirItem*> chosen { item(QStringLiteral("Documents"), true), item(QString(), false),
            item(QStringLiteral("Documents/plan.txt"), false) };
        // Takes the place of the storage dialog and hands over the prepared items at once. The
        // attachments can therefore be counted right after the menu entry is triggered.
        CreateTaskWidget::SetStorageChooser(
            [&chosen](Kestrune::Environment::XIMSSAgent*, QWidget*,
                const std::function<void(const QVector<StorageFileDirItem*>&)>& take) { take(chosen); });
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        composer->show();
        QTest::keyClicks(title(composer), QStringLiteral("From storage"));
        QAction* storage = nullptr;
        QStringList entries;
        for (QAction* action : part<LibUi::ToolbarButton>(composer, "btnAttach")->menu()->actions()) {
            entries << action->text();
            if (action->objectName() == QLatin1String("attachStorage")) {
                storage = action;
            }
        }
        QCOMPARE(entries, (QStringList { "Local Computer", "File Storage" }));
        QVERIFY(storage);
        QVERIFY(storage->isEnabled());
        storage->trigger();
        auto* attachments = part<AttachmentsContainerWidget>(composer, "attachmentsWidget");
        // Of the three items one is left: the folder and the nameless entry are dropped.
        QCOMPARE(attachments->countAttachments(), 1);
        QCOMPARE(part<QStackedWidget>(composer, "stackedWidget")->currentWidget(), attachments);
        const PublishActionPayload payload = composer->preparePayload();
        // The payload names the file by its path in the storage and nothing is uploaded. The
        // content found in the saved task below comes from the file on the server.
        QCOMPARE(payload.cloudFiles->size(), 1);
        QCOMPARE(payload.cloudFiles->first().path, QStringLiteral("Documents/plan.txt"));
        QCOMPARE(payload.cloudFiles->first().size, qint64(11));
        QTest::mouseClick(part<LibUi::AbstractButton>(composer, "btnCreate"), Qt::LeftButton);
        QTRY_VERIFY(composer.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(serverTask(List, QStringLiteral("From storage")).exists(), Patience);
        const ServerTask stored = serverTask(List, QStringLiteral("From storage"));
        QVERIFY(stored.raw.contains(QByteArrayLiteral("stored plan").toBase64()));
        QVERIFY(stored.raw.contains("filename=\"plan.txt\""));
        waitUntilSettled();
    }

    // At quit each composer with changes is asked about; a kept one is stored, to go out after
    // the next start, and the quit returns only once it is written.
    void aQuitStoresTheKeptChangesBeforeItReturns()
    {
        // Two composers with changes, one with a description and no title, one with a title. The
        // first is to be kept and the second dropped, so the two can be told apart in the
        // database.
        QPointer<CreateTaskWidget> kept = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        kept->show();
        QTest::keyClicks(part<QPlainTextEdit>(kept, "descriptionTextEdit"), QStringLiteral("kept at quit"));
        QPointer<CreateTaskWidget> dropped = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        dropped->show();
        QTest::keyClicks(title(dropped), QStringLiteral("Dropped at quit"));
        QStringList answered;
        whenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
            [&answered](QWidget* box) {
                answered << static_cast<QMessageBox*>(box)->text();
                // Yes goes to the first box, and the row found below is that of the composer
                // opened first. The next watcher is set up after the click, as one set up earlier
                // could meet the same box again.
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                // The second composer's question follows.
                whenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [&answered](QWidget* second) {
                        answered << static_cast<QMessageBox*>(second)->text();
                        static_cast<QMessageBox*>(second)->button(QMessageBox::No)->click();
                    });
            });
        // As the main window does when the program ends.
        m_page->aboutToQuit();
        // Read at once, on a connection of its own: the row is there.
        {
            // A connection of its own shows what has been committed, and not what the program's
            // own connection might still hold in an open transaction.
            QSqlDatabase copy
                = QSqlDatabase::cloneDatabase(m_bridge->manager()->database(), QStringLiteral("quit-check"));
            QVERIFY(copy.open());
            QSqlQuery rows(copy);
            QVERIFY(rows.exec(QStringLiteral("SELECT Subject, Description FROM UserAction_Publish")));
            QStringList subjects;
            while (rows.next()) {
                subjects << rows.value(0).toString() + QLatin1Char('/') + rows.value(1).toString();
            }
            // The untitled task is stored under the substitute name "Unnamed Task". The comparison
            // covers the whole table, so it also proves that the dropped composer and the earlier
            // cases left no row.
            QCOMPARE(subjects, QStringList { QStringLiteral("Unnamed Task/kept at quit") });
        }
        // The connection and the query have to be destroyed before the connection is removed,
        // since Qt treats it as still in use otherwise. The block above ends their lives in time.
        QSqlDatabase::removeDatabase(QStringLiteral("quit-check"));
        QCOMPARE(answered.size(), 2);
        QCOMPARE(answered.first(),
            QStringLiteral("Application is about to quit. Do you want to save changes made to this Task?"));
        QTRY_VERIFY(kept.isNull() && dropped.isNull());
        // Stored only: nothing is queued to run now.
        QVERIFY(m_bridge->queuedActions().isEmpty());
        QVERIFY(!serverTask(List, QStringLiteral("Unnamed Task")).exists());
        QVERIFY(!serverTask(List, QStringLiteral("Dropped at quit")).exists());
    }

    // The task menu of the page: "Move..." and "Assignee..." open the list and contact pickers
    // as pages of the menu, and what is picked there changes the task on the server.
    void theTaskMenusPickersMoveAndAssignTheTask()
    {
        AgentManager::instance()->setCurrentAgentPeer(m_alice->peer());
        // The menu is run on the page, so the page has to show alice's account first; it follows
        // the change of agent with a delay.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->currentBridge(), m_bridge, Patience);
        // The task is published straight through the bridge, as the composer is not the subject
        // here. alice is its organiser and nobody is assigned, so that it may be moved.
        PublishActionPayload payload;
        payload.mailbox = Work;
        payload.subject = QStringLiteral("Picked in the menu");
        payload.priority = Tasks::Priority::Normal;
        payload.organizer = Kestrune::Mail::Address(m_alice->peer(), QStringLiteral("Alice"));
        payload.completion = 0;
        m_bridge->publish(std::move(payload));
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Picked in the menu")), Patience);
        waitUntilSettled();

        // Runs the page's task menu on the task, opens the sub-menu @p entry and hands its
        // picker to @p pick once its rows are there.
        const auto runMenu = [&](const QString& entry, const std::function<void(PickerWidgetBase*)>& pick) {
            // Text left in the search field could filter the task out of the table, so it is
            // cleared before the row is looked for.
            m_page->searchWidget->getLineEdit()->clear();
            QModelIndex row;
            // The table is searched again in every round until the task is there and no longer
            // local. Each run of the menu does this anew, because a move or an assignment can
            // change the row.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (int i = 0; i < m_page->taskProxy()->rowCount(); ++i) {
                        const QModelIndex index = m_page->taskProxy()->index(i, 0);
                        if (index.data(TaskListModel::SubjectRole).toString() == QLatin1String("Picked in the menu")
                            && !index.data(TaskListModel::LocalRole).toBool()) {
                            row = index;
                        }
                    }
                    return row.isValid();
                }(),
                Patience);
            // Replaces the selection with this one row, so the menu acts on this task alone.
            m_page->tableView->selectionModel()->select(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            bool picked = false;
            // doTaskContextMenu() does not return while the menu is open, so the steps inside the
            // menu have to come from a timer that fires meanwhile. That also keeps the local
            // variables captured by reference alive.
            QTimer::singleShot(50, this, [&] {
                auto* menu = m_page->findChild<TaskContextMenu*>();
                QAction* action = nullptr;
                // Without a menu the loop runs over an empty list, no page is found, and the
                // failure is reported at the end through "picked".
                for (QAction* candidate : menu ? menu->actions() : QList<QAction*>()) {
                    if (candidate->text() == entry) {
                        action = candidate;
                    }
                }
                LibUi::PopupMenu* page = nullptr;
                for (LibUi::PopupMenu* candidate :
                    menu ? menu->findChildren<LibUi::PopupMenu*>() : QList<LibUi::PopupMenu*>()) {
                    // A sub-menu is known by its menuAction(), which is the very entry it hangs on
                    // in the parent menu.
                    if (action && candidate->menuAction() == action) {
                        page = candidate;
                    }
                }
                if (!page) {
                    if (menu) {
                        // An open menu would hold up doTaskContextMenu() for good, so it is closed
                        // on this path too.
                        menu->hideTopLevelMenu();
                    }
                    return;
                }
                // Opens the page beside the menu directly instead of hovering over its entry.
                page->popup(menu->geometry().topRight());
                PickerWidgetBase* picker = nullptr;
                // The picker comes with the page and its rows can follow later, so this waits for
                // both. Without rows nothing is picked, and the case fails with the name of the
                // entry.
                if (MaerluneTest::waitFor(
                        [&] {
                            picker = page->findChild<PickerWidgetBase*>();
                            return picker && picker->isVisible() && picker->combinedModel()->rowCount() > 0;
                        },
                        Patience)) {
                    picked = true;
                    pick(picker);
                }
                // A choice may already have closed the menu; if not, it is closed here so that the
                // call that opened it can return.
                if (menu->isVisible()) {
                    menu->hideTopLevelMenu();
                }
            });
            m_page->doTaskContextMenu();
            QVERIFY2(picked, qPrintable(entry));
        };

        // The list page marks the task's list and moves the task to the one clicked.
        runMenu(QStringLiteral("Move..."), [&](PickerWidgetBase* picker) {
            auto* lists = qobject_cast<ProjectPickerWidget*>(picker);
            QVERIFY(lists);
            QCOMPARE(lists->currentSelection(), Work);
            QVERIFY(clickRow(lists, List));
        });
        QTRY_VERIFY_WITH_TIMEOUT(serverTask(List, QStringLiteral("Picked in the menu")).exists(), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(!serverTask(Work, QStringLiteral("Picked in the menu")).exists(), Patience);
        // The server is ahead of the views. The next menu works on the item shown, so the views
        // have to place the task in its new list first. The presence check stands before the
        // access because the task can be missing for a moment.
        QTRY_VERIFY_WITH_TIMEOUT(shownTask(QStringLiteral("Picked in the menu"))
                && shownTask(QStringLiteral("Picked in the menu"))->mailbox == List,
            Patience);
        waitUntilSettled();

        // The contact page assigns the person clicked.
        runMenu(QStringLiteral("Assignee..."), [&](PickerWidgetBase* picker) {
            QVERIFY(qobject_cast<AssigneePickerWidget*>(picker));
            QVERIFY(clickRow(picker, QStringLiteral("Bob Example")));
        });
        // A task that is not found gives an empty text, so the wait simply goes on until the
        // stored version names bob.
        QTRY_VERIFY_WITH_TIMEOUT(
            serverTask(List, QStringLiteral("Picked in the menu")).xml.contains(QLatin1String("bob@example.test")),
            Patience);
        waitUntilSettled();
        const std::optional<Tasks::Task> assigned = shownTask(QStringLiteral("Picked in the menu"));
        QVERIFY(assigned);
        QCOMPARE(assigned->participants.size(), 1);
        QCOMPARE(assigned->participants.first().getAddress().getPeer(), QStringLiteral("bob@example.test"));
    }

    // The composer empty and filled (badges, priority, a file), in the theme that
    // MAERLUNE_SCREENSHOT_THEME names, into MAERLUNE_SCREENSHOT_DIR.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        // Without a target folder there is nothing to write, so ordinary runs skip this case.
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        const QString theme = darkPictures() ? QStringLiteral("dark") : QStringLiteral("light");
        QPointer<CreateTaskWidget> composer = CreateTaskWidget::ConstructForPublish(m_bridge, nullptr);
        composer->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(composer.data()));
        QTest::qWait(200); // only lets the composer settle before the picture
        QVERIFY(composer->grab().save(QStringLiteral("%1/task-composer-empty-%2.png").arg(folder, theme)));
        QTest::keyClicks(title(composer), QStringLiteral("Prepare the quarterly review"));
        composer->setDescription(QStringLiteral("Collect the numbers from every team.\nDraft the slides by Thursday."));
        // The fields are set directly, as the menus and pickers have cases of their own and here
        // just the look counts.
        composer->setPriority(Tasks::Priority::High);
        composer->setDeadline(QDateTime(QDate::currentDate().addDays(3), QTime(23, 59, 59)));
        composer->setMailbox(Work);
        composer->setAssignee(Kestrune::Calendars::Attendee(
            Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob Example"))));
        QMimeData dropped;
        dropped.setUrls({ QUrl::fromLocalFile(writeFile(QStringLiteral("review-notes.txt"), QByteArray(2048, 'n'))) });
        part<DropZoneWidget>(composer, "dropZoneWidget")->onDrop(dropped);
        auto* attachments = part<AttachmentsContainerWidget>(composer, "attachmentsWidget");
        // Waits for the upload to end, so that the picture shows the file in its final state and
        // not while it loads.
        QTRY_VERIFY_WITH_TIMEOUT(attachments->countAttachments() == 1 && !attachments->isLoading(), Patience);
        QTest::qWait(200); // only lets the composer settle before the picture
        QVERIFY(composer->grab().save(QStringLiteral("%1/task-composer-filled-%2.png").arg(folder, theme)));
        // The filled composer has changes and asks on closing. Discard keeps the picture's task
        // off the server.
        answerNextMessageBox(QMessageBox::Discard);
        composer->close();
        QTRY_VERIFY(composer.isNull());
    }
};

// Supplies a main() with a QApplication, which widgets need, and runs the private slots as cases.
// The .moc file is included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(TestTaskComposer)
#include "tst_taskcomposer.moc"
