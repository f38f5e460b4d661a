// One-to-one and group creation on alice's real chat bridge against the loopback server: the
// session's limits (capped at 150 and 250 characters; 151 of 150 refused), the two pages of
// group creation with what "Done" hands to the chat page, the photo on the form (the written
// file in the private temporary folder, removed when it is not handed on), the one-to-one
// panel, and both forms without a connection.

#include "../../../Support/WindowWaits.h"
#include "../Bridge/BridgeTestSupport.h"
#include "CreationTestSupport.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatEditWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/GroupChatInviteWidget.h"
#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactPickerWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateGroupController.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/CreateP2PWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupChatCreateWidget.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/GroupPhotoPicker.h"
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropWidget.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/WidgetPage.h"
#include "Utils/FileSystemUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QToolButton>

using namespace BridgeTest;
using namespace CreationTest;

namespace {

/// The bridge fixture with the group limits of the session: a subject limit above the form's
/// own cap, a description limit below it.
QByteArray limitedFixture()
{
    // QByteArray::replace changes nothing when the searched text is absent, so the spelling here
    // has to match the fixture to the blank. A missed match would not show in the subject counter,
    // which reads 0/150 with a limit of 500 as well as with none; the description counter tells,
    // with 100 instead of 250.
    return fixture().replace(R"("limits": { "msgEditPeriod": 315360000 })",
        R"("limits": { "msgEditPeriod": 315360000, "maxGroupSubjectSize": 500, "maxGroupDescrSize": 100 })");
}

// An empty optional means that the server named no limit, which is different from a limit of 0.
ChatV2::SessionSettings limits(std::optional<quint64> subject, std::optional<quint64> description)
{
    ChatV2::SessionSettings settings;
    settings.maxGroupSubjectSize = subject;
    settings.maxGroupDescrSize = description;
    return settings;
}

// The helpers below find widgets by object name. findChild returns null for an unknown name and
// the callers use the result at once, so renaming a widget in a form means renaming it here too.
QLineEdit* nameField(QWidget* form)
{
    return form->findChild<QLineEdit*>(QStringLiteral("lineEditUnderlined"));
}

QPlainTextEdit* descriptionField(QWidget* form)
{
    return form->findChild<QPlainTextEdit*>(QStringLiteral("textEditDescription"));
}

// Returns the label's raw text. Within the limit that is plain "used/limit"; above it the used
// count is wrapped in a coloured span, so comparisons have to include the markup.
QString counter(QWidget* form, const char* name)
{
    return form->findChild<QLabel*>(QLatin1String(name))->text();
}

// Both pages name this button alike; its text, "Next" or "Done", tells them apart.
QToolButton* nextButton(WidgetPage* page)
{
    return page->findChild<QToolButton*>(QStringLiteral("btnAction"));
}

QString pageTitle(WidgetPage* page)
{
    return page->findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
}

/// The pages the controller stacked over @p host, lowest first.
QList<WidgetPage*> pages(QWidget& parent)
{
    // The pages are children of the window, beside the conversation area and not inside it.
    // Looking at direct children keeps out any page nested deeper, and the child order makes at(0)
    // the member picker and at(1) the form.
    QList<WidgetPage*> shown;
    for (WidgetPage* page : parent.findChildren<WidgetPage*>(QString(), Qt::FindDirectChildrenOnly)) {
        shown << page;
    }
    return shown;
}

// Return is what commits the typed text. The picker may be a whole page or a bare panel, as the
// search field is looked up at any depth.
void typeAddress(QWidget* picker, const QString& address)
{
    QLineEdit* edit = picker->findChild<SearchWidgetBase*>()->getLineEdit();
    QTest::keyClicks(edit, address);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// The chat page's stand-in: a window whose whole area is the conversation area the pages cover.
struct PageHost
{
    // The area gets a fixed geometry and no layout, so it keeps this size even if the window is
    // resized later. The window owns it.
    explicit PageHost(const QSize& size)
    {
        window.resize(size);
        area = new QWidget(&window);
        area->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
    // The constructor only asks for the window to be shown; tests wait here before they rely on
    // geometry, focus or visibility.
    bool exposed() { return MaerluneTest::waitForWindowExposed(&window); }

    QWidget window;
    QWidget* area;
};

/// What createGroup carried.
struct Created
{
    QString subject;
    QList<QString> userNames;
    QString photoPath;
    // Optional, so that a description left empty can be told from one that was not passed at all.
    std::optional<QString> description;
};

// Collects the createGroup signals of one controller. The list is freed when the controller is
// destroyed, so the returned pointer, and any reference made from it, is valid no longer than the
// controller.
QList<Created>* record(CreateGroupController* controller)
{
    auto* list = new QList<Created>;
    QObject::connect(controller, &QObject::destroyed, [list]() { delete list; });
    QObject::connect(controller, &CreateGroupController::createGroup,
        [list](const QString& subject, const QList<QString>& userNames, const QString& photoPath,
            std::optional<QString> description) {
            list->append({ subject, userNames, photoPath, description });
        });
    return list;
}

} // namespace

class TestGroupCreation : public QObject
{
    Q_OBJECT

    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    // One folder for the whole run, holding the source pictures the tests write. The photos made
    // by the form do not land here but in the application's temporary folder.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ContactsDatabase::registerAccountPreparation();
        applyTheme();
    }
    void init()
    {
        // Qt Test runs this before each test function and each data row, so no server state
        // carries over from one to the next.
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QVERIFY(m_server->loadFixtureJson(limitedFixture()));
        QVERIFY(m_server->listen());
    }
    // The accounts are locals of the test functions and thus already gone when the server they
    // talk to is destroyed.
    void cleanup() { m_server.reset(); }

    void theLimitsComeFromTheSessionWithinTheFormsCaps_data()
    {
        // -1: the server gave no limit.
        QTest::addColumn<int>("serverSubject");
        // Each expected value is the smaller of the server's number and the form's cap: 500
        // against 150 gives 150, 1000 against 250 gives 250, while 20 and 100 stay as they are.
        // Without a server number the cap itself counts.
        QTest::addColumn<int>("serverDescription");
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("description");
        QTest::newRow("none") << -1 << -1 << 150 << 250;
        QTest::newRow("above the caps") << 500 << 1000 << 150 << 250;
        QTest::newRow("below the caps") << 20 << 100 << 20 << 100;
    }
    void theLimitsComeFromTheSessionWithinTheFormsCaps()
    {
        QFETCH(int, serverSubject);
        QFETCH(int, serverDescription);
        QFETCH(int, subject);
        QFETCH(int, description);
        ChatGlobalContext context;
        ChatV2::Session session;
        session.setPeer(user("alice"));
        // A plain cast would turn -1 into the largest quint64, which is a huge limit and not a
        // missing one, and the "none" row would then test the same case as "above the caps".
        auto optional = [](int value) { return value < 0 ? std::optional<quint64>() : std::optional<quint64>(value); };
        // The settings go into the session and the session into the context before the form is
        // built, so the counters can be compared at once, without waiting.
        session.setSettings(limits(optional(serverSubject), optional(serverDescription)));
        context.setSession(session);
        GroupChatCreateWidget form(&context);
        QSignalSpy changed(&form, &GroupChatCreateWidget::formChanged);
        QCOMPARE(counter(&form, "lblLimitSubject"), QStringLiteral("0/%1").arg(subject));
        QCOMPARE(counter(&form, "lblLimitDescription"), QStringLiteral("0/%1").arg(description));
        QVERIFY(!form.canSave());

        const QString error = ThemeManager::instance()->color(ColorName::Error).name(QColor::HexArgb);
        // The limit is inclusive: with 150, a name of 150 characters can be saved and one of 151
        // cannot. The text is not cut at the limit, the form just stops being savable.
        nameField(&form)->setText(QString(subject, QLatin1Char('n')));
        QVERIFY(form.canSave());
        QCOMPARE(changed.last().at(0).toBool(), true);
        // arg() fills both places marked %1 with the one number, giving "150/150".
        QCOMPARE(counter(&form, "lblLimitSubject"), QStringLiteral("%1/%1").arg(subject));
        nameField(&form)->setText(QString(subject + 1, QLatin1Char('n')));
        QVERIFY(!form.canSave());
        QCOMPARE(changed.last().at(0).toBool(), false);
        // For a limit of 150 this is a coloured 151 followed by a plain "/150". The colour is
        // written as #AARRGGBB, since the error colour was read with HexArgb.
        QCOMPARE(counter(&form, "lblLimitSubject"),
            QStringLiteral("<span style='color: %1'>%2</span>/%3").arg(error).arg(subject + 1).arg(subject));
        // A valid name comes first, so that from here on the description alone decides whether the
        // form can be saved.
        nameField(&form)->setText(QStringLiteral("Team"));
        descriptionField(&form)->setPlainText(QString(description, QLatin1Char('d')));
        QVERIFY(form.canSave());
        descriptionField(&form)->setPlainText(QString(description + 1, QLatin1Char('d')));
        QVERIFY(!form.canSave());
        QCOMPARE(counter(&form, "lblLimitDescription"),
            QStringLiteral("<span style='color: %1'>%2</span>/%3").arg(error).arg(description + 1).arg(description));

        // The group's edit panel counts against the same limits.
        ChatV2::ChatInfo info;
        info.setChatName(QStringLiteral("team@example.test"));
        info.setChatType(ChatV2::ChatType::Group);
        info.setDisplayName(QStringLiteral("Team"));
        ChatItem team(info, context);
        GroupChatEditWidget edit;
        edit.setChat(&team);
        // The edit panel starts from the chat's present data: "Team" counts as 4 and the missing
        // description as 0.
        QCOMPARE(counter(&edit, "lblLimitSubject"), QStringLiteral("4/%1").arg(subject));
        QCOMPARE(counter(&edit, "lblLimitDescription"), QStringLiteral("0/%1").arg(description));
        edit.descriptionField()->setPlainText(QString(description, QLatin1Char('d')));
        // The subject is set to the name the chat already has, so the two checks differ in nothing
        // but the length of the description: exactly at the limit, then one character above it.
        edit.subjectField()->setText(QStringLiteral("Team"));
        QVERIFY(edit.canSave());
        edit.descriptionField()->setPlainText(QString(description + 1, QLatin1Char('d')));
        QVERIFY(!edit.canSave());
    }

    void aNameMustHoldMoreThanBlanksAndTheFormKeepsItsFocus()
    {
        ChatGlobalContext context;
        ChatV2::Session session;
        session.setPeer(user("alice"));
        context.setSession(session);
        GroupChatCreateWidget form(&context);
        form.resize(700, 500);
        // Blanks only: the server would get an empty subject.
        nameField(&form)->setText(QStringLiteral("   "));
        QVERIFY(!form.canSave());
        // Outer blanks are allowed while typing and dropped when the value is read. The same goes
        // for the description, including its line break at the end.
        nameField(&form)->setText(QStringLiteral("  Team  "));
        QVERIFY(form.canSave());
        QCOMPARE(form.subject(), QStringLiteral("Team"));
        descriptionField(&form)->setPlainText(QStringLiteral("  about \n"));
        QCOMPARE(form.description(), QStringLiteral("about"));

        // The chosen members without the user, shown by address; nobody chosen hides the list.
        form.setUsers({ Peer(user("bob"), QStringLiteral("Bob Example")), Peer(user("alice"), QStringLiteral("Me")),
            Peer(QStringLiteral("x@other.test"), QString()) });
        // alice is the context's own user and is left out, while the other two keep their order.
        // An address from another domain and an empty display name are both accepted.
        QCOMPARE(form.users(), (QList<QString> { user("bob"), QStringLiteral("x@other.test") }));
        form.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&form));
        // QApplication::focusWidget() needs an active window, hence the wait above. Tab and
        // Backtab would normally move the focus to a neighbouring widget; here both must leave it
        // in the name field.
        QCOMPARE(QApplication::focusWidget(), nameField(&form));
        QTest::keyClick(nameField(&form), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), nameField(&form));
        QTest::keyClick(nameField(&form), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), nameField(&form));
        QVERIFY(form.findChild<QFrame*>(QStringLiteral("frameList"))->isVisible());
        // The user is no member of the new group: the rows offer no removal, wherever clicked.
        auto* list = form.findChild<QListView*>(QStringLiteral("listView"));
        // visualRect is given in viewport coordinates, so the clicks go to the viewport and not to
        // the list itself. One lands near the right end of the row, the other in its middle.
        const QRect row = list->visualRect(list->model()->index(0, 0));
        for (const QPoint& at : { QPoint(row.right() - 17, row.center().y()), row.center() }) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(form.users().size(), 2);

        GroupChatCreateWidget empty(&context);
        empty.setUsers({});
        // A child of a window that was never shown is never visible, so without this call the next
        // check would pass whatever setUsers did.
        empty.show();
        QVERIFY(!empty.findChild<QFrame*>(QStringLiteral("frameList"))->isVisible());
        QVERIFY(empty.users().isEmpty());
    }

    void thePhotoOfTheFormIsATemporaryFileThatGoesUnlessHandedOn()
    {
        ChatGlobalContext context;
        QWidget window;
        window.resize(900, 800);
        // The form sits inside a larger window because the crop panel is looked up under that
        // window. It is created on the heap so that the test can delete it before the window goes.
        auto* form = new GroupChatCreateWidget(&context, &window);
        form->resize(900, 800);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        QVERIFY(!form->hasAvatar());
        // Runs one full choice of a photo: write a picture, have the chooser return its path in
        // place of a dialog, click the avatar and accept the crop as offered. A failed check
        // leaves just this lambda, not the test function, so the checks after each call matter as
        // well.
        auto choose = [&](const QString& name, const QSize& size) {
            // The crop panel of the previous call may outlive its click for a moment. Without this
            // wait the lookup below could find the old panel.
            QTRY_VERIFY(!window.findChild<ImageCropWidget*>());
            const QString file = writeImage(m_dir.filePath(name), quarters(size));
            form->photoPicker()->setFileChooser([file](QWidget*) { return file; });
            QTest::mouseClick(form->findChild<QLabelClickable*>(QStringLiteral("lblAvatar")), Qt::LeftButton);
            auto* crop = window.findChild<ImageCropWidget*>();
            QVERIFY(crop);
            QTRY_VERIFY(crop->isVisible());
            QTest::mouseClick(crop->findChild<QToolButton*>(QStringLiteral("btnAccept")), Qt::LeftButton);
        };
        choose(QStringLiteral("first.png"), QSize(2400, 1600));
        QVERIFY(form->hasAvatar());
        const QString first = form->avatarPath();
        // Both sides are made absolute before comparing, so a relative or differently written
        // folder path does not matter.
        QCOMPARE(QFileInfo(first).absolutePath(),
            QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        // The crop of 1200 px sides is written at 640.
        QCOMPARE(QImage(first).size(), QSize(640, 640));

        // A second photo replaces the first, whose file goes.
        choose(QStringLiteral("second.jpg"), QSize(300, 200));
        // The crop offered covers three quarters of the shorter side: 1600 gave 1200, which was
        // scaled down to 640, and 200 gives 150, which is below 640 and is not enlarged. The
        // written file keeps the suffix of the chosen one.
        const QString second = form->avatarPath();
        QVERIFY(second.endsWith(QLatin1String(".jpg")));
        QVERIFY(!QFile::exists(first));
        QCOMPARE(QImage(second).size(), QSize(150, 150));

        // Handed on, the file stays with its new owner; otherwise it goes with the form.
        QCOMPARE(form->takeAvatarPath(), second);
        QVERIFY(!form->hasAvatar());
        choose(QStringLiteral("third.png"), QSize(300, 300));
        const QString third = form->avatarPath();
        // The destructor removes the photo the form still holds, so both files can be checked
        // right after it.
        delete form;
        QVERIFY(QFile::exists(second));
        QVERIFY(!QFile::exists(third));
        // The test became the owner by taking the path, and the file is outside m_dir, so it has
        // to be removed by hand.
        QFile::remove(second);
    }

    void groupCreationWalksTwoPagesAndDoneHandsOnEverything()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        PageHost page(QSize(900, 700));
        QWidget& parent = page.window;
        QWidget* host = page.area;
        QVERIFY(page.exposed());

        // bob is handed to the controller but never typed into the picker, and the member lists
        // checked below hold just carol and dave.
        QPointer<CreateGroupController> controller(
            new CreateGroupController(alice.bridge.get(), host, { user("bob") }, &parent));
        QList<Created>& created = *record(controller.data());
        QSignalSpy finished(controller.data(), &CreateGroupController::finished);
        QTRY_COMPARE(pages(parent).size(), 1);
        WidgetPage* first = pages(parent).at(0);
        QCOMPARE(pageTitle(first), QStringLiteral("Create Group"));
        QCOMPARE(nextButton(first)->text(), QStringLiteral("Next"));
        // The page and the area are both children of the window, so their geometries share one
        // coordinate system and can be compared directly.
        QTRY_COMPARE(first->geometry(), host->geometry());
        typeAddress(first, user("carol"));
        typeAddress(first, QStringLiteral("dave@other.test"));
        QTest::mouseClick(nextButton(first), Qt::LeftButton);

        QTRY_COMPARE(pages(parent).size(), 2);
        WidgetPage* second = pages(parent).at(1);
        auto* form = second->findChild<GroupChatCreateWidget*>();
        QCOMPARE(pageTitle(second), QStringLiteral("Create Group"));
        // The progress dots belong to the state without a connection; alice signed in before the
        // page was built, so they stay hidden.
        QVERIFY(!second->findChild<DotProgressCircular*>()->isVisible());
        QCOMPARE(nextButton(second)->text(), QStringLiteral("Done"));
        QVERIFY(!nextButton(second)->isEnabled());
        // The session's own limit of 500 is cut to 150: the 151st character disables "Done".
        QTRY_COMPARE(counter(form, "lblLimitSubject"), QStringLiteral("0/150"));
        QCOMPARE(counter(form, "lblLimitDescription"), QStringLiteral("0/100"));
        nameField(form)->setText(QString(151, QLatin1Char('t')));
        QVERIFY(!nextButton(second)->isEnabled());
        nameField(form)->setText(QStringLiteral(" Team "));
        QVERIFY(nextButton(second)->isEnabled());
        QCOMPARE(form->users(), (QList<QString> { user("carol"), QStringLiteral("dave@other.test") }));

        // Back shows the picker with its choice; Next again builds a new form.
        QTest::mouseClick(second->findChild<QToolButton*>(QStringLiteral("btnBack")), Qt::LeftButton);
        // The form page is on its way out, so its pointers must not be used from here on. They are
        // fetched again once the new page is up. Going back from the second page does not finish
        // the flow.
        QTRY_COMPARE(pages(parent).size(), 1);
        QCOMPARE(finished.count(), 0);
        QTest::mouseClick(nextButton(first), Qt::LeftButton);
        QTRY_COMPARE(pages(parent).size(), 2);
        second = pages(parent).at(1);
        form = second->findChild<GroupChatCreateWidget*>();
        nameField(form)->setText(QStringLiteral(" Team "));
        QTest::mouseClick(nextButton(second), Qt::LeftButton);
        // A second click before the pages are gone creates nothing more.
        QTest::mouseClick(nextButton(second), Qt::LeftButton);
        QCOMPARE(created.count(), 1);
        QCOMPARE(finished.count(), 1);
        // Taken as a copy, since the list itself goes when the controller is deleted at the end.
        const Created group = created.at(0);
        QCOMPARE(group.subject, QStringLiteral("Team"));
        QCOMPARE(group.userNames, (QList<QString> { user("carol"), QStringLiteral("dave@other.test") }));
        QCOMPARE(group.photoPath, QString());
        // An untouched description arrives as an optional that holds an empty text, not as an
        // empty optional. A photo that was not chosen is simply an empty path.
        QVERIFY(group.description.has_value());
        QCOMPARE(*group.description, QString());
        delete controller;
    }

    void theFirstPagesBackEndsTheFlowAndNobodyChosenIsAnEmptyList()
    {
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        PageHost page(QSize(800, 600));
        QWidget& parent = page.window;
        QWidget* host = page.area;
        QVERIFY(page.exposed());
        auto controller = std::make_unique<CreateGroupController>(alice.bridge.get(), host, QList<QString>(), &parent);
        QList<Created>& created = *record(controller.get());
        QSignalSpy finished(controller.get(), &CreateGroupController::finished);
        QTRY_COMPARE(pages(parent).size(), 1);
        // "Next" works with nobody chosen; the form then hides its member list and the group is
        // created with no members.
        QTest::mouseClick(nextButton(pages(parent).at(0)), Qt::LeftButton);
        QTRY_COMPARE(pages(parent).size(), 2);
        WidgetPage* second = pages(parent).at(1);
        auto* form = second->findChild<GroupChatCreateWidget*>();
        QVERIFY(!form->findChild<QFrame*>(QStringLiteral("frameList"))->isVisible());
        nameField(form)->setText(QStringLiteral("Alone"));
        QTest::mouseClick(nextButton(second), Qt::LeftButton);
        QCOMPARE(created.count(), 1);
        QVERIFY(created.at(0).userNames.isEmpty());

        auto again = std::make_unique<CreateGroupController>(alice.bridge.get(), host, QList<QString>(), &parent);
        QSignalSpy ended(again.get(), &CreateGroupController::finished);
        // The first controller still exists and its pages may not be gone yet, so the number of
        // pages is open here. The newest page is the last child, which is why last() is used and
        // not at(0).
        QTRY_VERIFY(pages(parent).size() >= 1);
        WidgetPage* top = pages(parent).last();
        QTest::mouseClick(top->findChild<QToolButton*>(QStringLiteral("btnBack")), Qt::LeftButton);
        // Back on the picker page ends the flow, unlike Back on the form page, which returns to
        // the picker.
        QTRY_COMPARE(ended.count(), 1);
    }

    void withoutAConnectionNeitherFormCreatesAnything()
    {
        // alice's bridge before she signs in: the agent is not connected.
        Account alice(*m_server);
        alice.start();
        PageHost page(QSize(800, 600));
        QWidget& parent = page.window;
        QWidget* host = page.area;
        QVERIFY(page.exposed());
        auto controller = std::make_unique<CreateGroupController>(alice.bridge.get(), host, QList<QString>(), &parent);
        QList<Created>& created = *record(controller.get());
        QTRY_COMPARE(pages(parent).size(), 1);
        QTest::mouseClick(nextButton(pages(parent).at(0)), Qt::LeftButton);
        QTRY_COMPARE(pages(parent).size(), 2);
        WidgetPage* second = pages(parent).at(1);
        QCOMPARE(pageTitle(second), QStringLiteral("No Connection"));
        QTRY_VERIFY(second->findChild<DotProgressCircular*>()->isVisible());
        auto* form = second->findChild<GroupChatCreateWidget*>();
        nameField(form)->setText(QStringLiteral("Team"));
        // The form itself is complete, so the missing connection is what keeps "Done" disabled.
        QVERIFY(form->canSave());
        QVERIFY(!nextButton(second)->isEnabled());
        // ... and looks so: its text is drawn in another colour than an enabled button's.
        const QPalette done = nextButton(second)->palette();
        // Compares the two colour groups of the button's own palette. If they were equal, a
        // disabled "Done" would look just like an enabled one.
        QVERIFY(
            done.color(QPalette::Disabled, QPalette::ButtonText) != done.color(QPalette::Active, QPalette::ButtonText));
        // Signing in later does not enable "Done" on this page.
        QVERIFY(alice.signIn());
        // A further edit that the form accepts must not bring the button back either.
        nameField(form)->setText(QStringLiteral("Team 2"));
        QVERIFY(!nextButton(second)->isEnabled());
        QCOMPARE(created.count(), 0);
    }

    void theOneToOnePanelReportsAContactOrTheTypedAddress()
    {
        Account alice(*m_server);
        alice.start();
        ContactBook book({ { "carol@example.test", "Carol Example" }, { "dave@example.test", "Dave Example" } });
        // Builds a fresh panel on each call, because the title and the progress dots are checked
        // against the connection at that moment.
        auto check = [&](bool connected) {
            CreateP2PWidget panel(alice.bridge->context());
            panel.resize(480, 475);
            auto* list = panel.findChild<QListView*>(QStringLiteral("listView"));
            // The account has no contact books here: the rows come from a book on a file.
            auto* proxy = qobject_cast<QSortFilterProxyModel*>(list->model());
            ContactsPeerModelCompleter* completer = book.completer(&panel);
            proxy->setSourceModel(completer);
            completer->select();
            panel.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&panel));
            auto* search = panel.findChild<SearchWidgetBase*>(QStringLiteral("search"));
            QCOMPARE(QApplication::focusWidget(), search->getLineEdit());
            QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("label"))->text(),
                connected ? QStringLiteral("Create Chat") : QStringLiteral("No Connection"));
            QCOMPARE(panel.findChild<DotProgressCircular*>(QStringLiteral("widget"))->isVisible(), !connected);
            // The panel has two ways out: a click on a row reports address and name through
            // createChat, while Enter reports the typed text through createChatByPeer.
            QSignalSpy chat(&panel, &CreateP2PWidget::createChat);
            QSignalSpy byPeer(&panel, &CreateP2PWidget::createChatByPeer);
            QTRY_COMPARE(list->model()->rowCount(), 2);
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
            // Without a connection a click on a contact reports nothing. Enter, checked below,
            // reports in both cases.
            if (connected) {
                QCOMPARE(chat.count(), 1);
                QCOMPARE(chat.at(0).at(0).toString(), QStringLiteral("carol@example.test"));
                QCOMPARE(chat.at(0).at(1).toString(), QStringLiteral("Carol Example"));
            } else {
                QCOMPARE(chat.count(), 0);
            }
            // Enter reports the text exactly as typed, also while contacts are listed.
            QTest::keyClicks(search->getLineEdit(), QStringLiteral(" Zed@Other.test "));
            QTest::keyClick(search->getLineEdit(), Qt::Key_Return);
            QCOMPARE(byPeer.count(), 1);
            QCOMPARE(byPeer.at(0).at(0).toString(), QStringLiteral(" Zed@Other.test "));
        };
        // The offline run has to come first, as the account stays signed in afterwards.
        check(false);
        QVERIFY(alice.signIn());
        check(true);
    }

    /// Pictures of the forms in the light and the dark scheme into $MAERLUNE_SCREENSHOT_DIR
    /// (scripts/screenshots-chat-creation.sh); skipped without it.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        Account alice(*m_server);
        alice.start();
        QVERIFY(alice.signIn());
        const QList<QPair<QString, QString>> people { { "bob@example.test", "Bob Example" },
            { "carol@example.test", "Carol Example" }, { "dave@example.test", "Dave Miller" },
            { "erin@example.test", "Erin Walsh" }, { "frank@example.test", "Frank Osei" },
            { "grace@example.test", "Grace Lindqvist" } };
        ContactBook book(people);
        const QString photo = writeImage(m_dir.filePath(QStringLiteral("team.png")), quarters(QSize(1200, 800)));
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // The theme is set before any widget of this round is built, and every widget is local
            // to the round, so nothing drawn in the previous scheme is reused.
            applyTheme(theme);
            const QString prefix = QDir(folder).filePath(theme == QLatin1String("Light") ? "light-" : "dark-");
            auto save = [&prefix](QWidget& widget, const char* name) {
                // The short wait lets pending layout and paint events run before the picture is
                // taken. Saving does not create the folder, so it must exist already or the check
                // fails.
                QTest::qWait(50);
                QVERIFY(widget.grab().save(prefix + QLatin1String(name) + QLatin1String(".png")));
            };
            {
                CreateP2PWidget panel(alice.bridge->context());
                panel.resize(480, 475);
                auto* proxy = qobject_cast<QSortFilterProxyModel*>(
                    panel.findChild<QListView*>(QStringLiteral("listView"))->model());
                ContactsPeerModelCompleter* completer = book.completer(&panel);
                proxy->setSourceModel(completer);
                completer->select();
                panel.show();
                // The rows may arrive later than select() returns; all six contacts must be listed
                // before the picture is taken.
                QTRY_COMPARE(proxy->rowCount(), 6);
                save(panel, "one-to-one");
            }
            {
                GroupChatInviteWidget panel;
                panel.resize(480, 560);
                panel.setModel(book.completer(&panel));
                panel.show();
                QTRY_COMPARE(panel.findChild<QListView*>()->model()->rowCount(), 6);
                save(panel, "invite-empty");
                typeAddress(&panel, QStringLiteral("carol@example.test"));
                typeAddress(&panel, QStringLiteral("dave@example.test"));
                save(panel, "invite-chosen");
            }
            PageHost page(QSize(900, 700));
            QWidget& parent = page.window;
            QWidget* host = page.area;
            QVERIFY(page.exposed());
            // Declared after the page host, so it is destroyed before the window that its pages
            // live in.
            CreateGroupController controller(alice.bridge.get(), host, {}, &parent);
            QTRY_COMPARE(pages(parent).size(), 1);
            WidgetPage* first = pages(parent).at(0);
            // The account has no books here: the picker lists the book on the file.
            auto* picker = first->findChild<ContactPickerWidget*>();
            picker->setModel(book.completer(picker));
            QTRY_COMPARE(picker->findChild<QListView*>()->model()->rowCount(), 6);
            typeAddress(first, QStringLiteral("bob@example.test"));
            // Typed as a display name and not as an address, unlike the entries before and after
            // it.
            typeAddress(first, QStringLiteral("Erin Walsh"));
            typeAddress(first, QStringLiteral("grace@example.test"));
            QTRY_COMPARE(first->geometry(), host->geometry());
            save(parent, "group-members");
            QTest::mouseClick(nextButton(first), Qt::LeftButton);
            QTRY_COMPARE(pages(parent).size(), 2);
            WidgetPage* second = pages(parent).at(1);
            QTRY_COMPARE(second->geometry(), host->geometry());
            auto* form = second->findChild<GroupChatCreateWidget*>();
            nameField(form)->setText(QStringLiteral("Team"));
            descriptionField(form)->setPlainText(QStringLiteral("Plans, files and the weekly call."));
            save(parent, "group-form");
            form->photoPicker()->setFileChooser([photo](QWidget*) { return photo; });
            QTest::mouseClick(form->findChild<QLabelClickable*>(QStringLiteral("lblAvatar")), Qt::LeftButton);
            // The crop panel is found under the window, not under the form, and covers the page in
            // the picture saved below.
            auto* crop = parent.findChild<ImageCropWidget*>();
            QVERIFY(crop);
            QTRY_VERIFY(crop->isVisible());
            save(parent, "crop");
            QTest::mouseClick(crop->findChild<QToolButton*>(QStringLiteral("btnAccept")), Qt::LeftButton);
            // The panel must be gone first, or it would still cover the form in the last picture.
            QTRY_VERIFY(!parent.findChild<ImageCropWidget*>());
            // One character above the cap of 150, so the picture shows the counter in the error
            // colour next to the chosen photo.
            nameField(form)->setText(QString(151, QLatin1Char('T')));
            save(parent, "group-form-photo-too-long");
            QFile::remove(form->avatarPath());
        }
        // Returns to the scheme that initTestCase set, so nothing that runs later depends on the
        // last round.
        applyTheme();
    }
};

// The test class is declared in a source file and not in a header, so the moc output has to be
// included here, after the class.
QTEST_MAIN(TestGroupCreation)
#include "tst_groupcreation.moc"
