// The rows of the chat module's lists offscreen: the member rows (what each role may do, the
// clicks, the marks and labels they paint), the user rows of the pickers, and the chat list's
// rows (markers, previews with "You: ", drafts, escaping, selection colours, the conference
// badge) painted at device pixel ratios 1 and 2.

#include "ChatWidgetsTestSupport.h"

#include "../../../Support/AssertionRecorder.h"

#include "ChatV2/Member.h"
#include "Forms/ChatV2/ChatMemberItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/ChatMemberItemProxyModel.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemDelegate.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatItemForm.h"
#include "Forms/ChatV2/Widgets/Utils/UserDelegates.h"
#include "Forms/ChatV2/Widgets/Utils/UserMemberDelegate.h"
#include "Forms/ChatV2/Widgets/Utils/UserWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/StringUtils.h"

#include <LibUi/PopupMenu.h>

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QtTest>

using namespace ChatWidgetsTest;
using Role = ChatV2::MemberRole;

namespace {

// The tests shorten these addresses to the part before the "@" when they compare results, and the
// mute marks are keyed by that short name too. Alice is the account's own user: her messages are
// previewed with "You: " and her role decides what the other rows allow.
const QString Alice = QStringLiteral("alice@example.test");
const QString Bob = QStringLiteral("bob@example.test");
const QString Carol = QStringLiteral("carol@example.test");
const QString Dave = QStringLiteral("dave@example.test");

/// A member delegate whose role menu answers with a chosen role (or closes without one).
class ScriptedMemberDelegate : public UserMemberDelegate
{
public:
    using UserMemberDelegate::UserMemberDelegate;
    // Empty means that the menu closes without a choice, so execRoleMenu() returns null.
    std::optional<Role> answer;
    // Counts the menus opened. It stays 0 when a click never gets as far as the role menu.
    int menus = 0;
    QStringList menuTexts;
    // Set only when a menu holds a checked action, so it stays empty until then.
    QString checkedText;

protected:
    // Takes the place of showing the popup. It reads the actions the delegate has prepared, notes
    // their texts and returns at once, so a click in a test runs to its end without an event loop
    // waiting for the user. The returned action still belongs to the menu.
    QAction* execRoleMenu(LibUi::PopupMenu* menu, const QPoint& globalPos) override
    {
        Q_UNUSED(globalPos)
        ++menus;
        QAction* chosen = nullptr;
        menuTexts.clear();
        for (QAction* action : menu->actions()) {
            menuTexts << action->text();
            if (action->isChecked()) {
                checkedText = action->text();
            }
            // The choice is matched by the role stored in the action's data, not by its text. With
            // no answer set the first condition fails, and the chosen action stays null.
            if (answer && action->data().value<Role>() == *answer) {
                chosen = action;
            }
        }
        return chosen;
    }
};

/// A member list of one group: the rows in a view of 400 x 300 with the scripted delegate.
struct MemberList
{
    // Alice has to be among the members for the own role to be found; one test leaves her out on
    // purpose.
    MemberList(const QList<ChatV2::Member>& members)
        : model(account.context())
    {
        model.setMembers(members);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(400, 300);
        view.show();
    }
    QModelIndex row(const QString& userName) const { return model.index(model.memberItemIndex(userName), 0); }
    /// Clicks the point of the row, as the view hands it to its delegate.
    bool click(const QString& userName, const QPoint& offset)
    {
        // The delegate finds out what was hit from the row's rectangle and the event's position,
        // so both are given in viewport coordinates. A release alone makes the click, and its set
        // of held buttons is empty because the left one has just gone up.
        const QModelIndex index = row(userName);
        QStyleOptionViewItem option;
        option.rect = view.visualRect(index);
        const QPoint at = option.rect.topLeft() + offset;
        QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        // The tests ignore this result and judge a click by the signals and the menu count.
        return delegate.editorEvent(&release, &model, option, index);
    }
    // The offset of the row's last pixel column, taken from the first row since the rows are
    // equally wide: a row of 398 pixels gives 397.
    int width() const { return view.visualRect(model.index(0, 0)).width() - 1; }
    /// The row's rectangle in the coordinates of the view's rendered image.
    QRect painted(const QString& userName) const
    {
        // visualRect() counts from the viewport, while render() pictures the view with its frame,
        // so the viewport's position is added. click() needs no such shift.
        return view.visualRect(row(userName)).translated(view.viewport()->pos());
    }
    // The height 26 is the middle of a row of 52 pixels, a height that
    // memberRowsPaintTheirRolesMarksAndSeparators() checks.
    QPoint removeButton() const { return QPoint(width() - 17, 26); }
    // The chevron moves 20 pixels to the left when the remove button stands beside it. With
    // width() at 397 the remove button is hit at 380, and the chevron at 354 beside it or at 374
    // without it.
    QPoint roleChevron(bool withRemove) const { return QPoint((withRemove ? width() - 27 : width() - 7) - 16, 26); }

    // The order of these fields matters: the model is built from the account's context, so the
    // account must come first. They are destroyed in reverse, which takes the view away before the
    // model it shows and the model before its account.
    Account account;
    ChatMemberItemModel model;
    QListView view;
    ScriptedMemberDelegate delegate;
};

// A group of two: the account's own user with one role and Bob, the target of the clicks, with the
// other.
QList<ChatV2::Member> members(Role own, Role bob)
{
    return { ChatV2::Member(Alice, own), ChatV2::Member(Bob, bob) };
}

/// Whether a pixel of the area is near the colour.
bool hasInk(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 40)
{
    // QRect's right() and bottom() are the last pixels inside the area, hence the inclusive
    // bounds. The area must lie within the image, and the search ends at the first pixel that
    // fits.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The alpha limit keeps out pixels that are transparent or nearly so: their colour
            // values may fit although nothing can be seen there.
            if (sameRgb(image.pixelColor(x, y), colour, tolerance) && image.pixelColor(x, y).alpha() > 100) {
                return true;
            }
        }
    }
    return false;
}

/// @p top painted over the opaque @p bottom.
QColor over(const QColor& bottom, const QColor& top)
{
    // Each channel is weighted by the upper colour's alpha. Black with alpha 51 of 255, which is
    // 0.2, over white gives 0 * 0.2 + 255 * 0.8 = 204. The result is opaque, so it can be compared
    // with a pixel of a painted image.
    const double a = top.alphaF();
    const auto mix = [a](int up, int down) { return int(std::round(up * a + down * (1 - a))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// An option for an enabled row. Passing {} therefore means a plain row, neither hovered nor
// selected, and not a disabled one.
QStyleOptionViewItem state(QStyle::State flags)
{
    QStyleOptionViewItem option;
    option.state = flags | QStyle::State_Enabled;
    return option;
}

/// The chat list's first row as the list's delegate fills it (plain state): its form.
struct FirstChatRow
{
    // Fills the form directly, without painting. The chats must have been added to the account
    // before this runs, because row 0 is read here once and later changes to the chat do not reach
    // the form through this object.
    explicit FirstChatRow(Account& account)
    {
        view.setModel(&account.chats());
        const QModelIndex index = account.chats().index(0, 0);
        delegate.setDataIntoWidget(state({}), index);
        // The cast gives null when the first row is drawn by another kind of form, such as an
        // invitation's, so the tests verify the pointer before they use it.
        form = qobject_cast<ChatItemForm*>(delegate.form(index));
    }
    ChatItemDelegate delegate;
    QListView view;
    ChatItemForm* form = nullptr;
};

} // namespace

// Each test builds its own account, lists and forms, so the tests do not depend on each other's
// data. What they share is process-wide: the pictures' pixel ratio, the current theme, the tooltip
// and the recorded assertion reports. A test that changes one of these has to leave it as others
// expect it. A slot whose name ends in _data supplies the rows for the slot of the same name.
class TestChatRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fixEnvironment(); }
    // Qt Test runs this after each test and each data row, even when a check has failed and the
    // test returned early, so a ratio of 2 never leaks into the next one.
    void cleanup() { AppUtils::Image::setDevicePixelRatio(1.0); }

    // "own" is Alice's role and "target" is Bob's. The roles travel as int and are cast back in
    // the test. "where" names the spot clicked, and "expected" is the one signal the click should
    // give, written as text.
    void whatAClickOnAMemberRowDoes_data()
    {
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("answer"); // -1: the menu closes without a choice
        QTest::addColumn<QString>("expected");
        const int owner = int(Role::Owner);
        const int admin = int(Role::Admin);
        const int member = int(Role::Member);
        QTest::newRow("an admin removes a member") << admin << member << "remove" << -1 << "kicked bob";
        // The scripted menu would answer "member" here, so "info bob" also shows that the menu
        // never opened. The chevron's place is an ordinary part of the row for an admin.
        QTest::newRow("an admin cannot change a member's role") << admin << member << "chevron" << member << "info bob";
        // The click lands where the remove button would be. As an admin may not remove another
        // admin there is no button, and the click counts as one on the row.
        QTest::newRow("an admin cannot remove an admin") << admin << admin << "remove" << -1 << "info bob";
        QTest::newRow("a member can do neither") << member << member << "remove" << -1 << "info bob";
        QTest::newRow("the owner removes an admin") << owner << admin << "remove" << -1 << "kicked bob";
        // The digit is the role's number as the signal carries it: 0 for a member and, in the next
        // case, 1 for an admin.
        QTest::newRow("the owner makes an admin a member") << owner << admin << "chevron" << member << "role bob 0";
        // The delegate reports the choice even when it equals the present role, so a receiver of
        // roleChanged() has to cope with a change that changes nothing.
        QTest::newRow("picking the checked role still counts") << owner << admin << "chevron" << admin << "role bob 1";
        QTest::newRow("closing the menu shows the member") << owner << admin << "chevron" << -1 << "info bob";
        QTest::newRow("the name shows the member") << owner << member << "name" << -1 << "info bob";
    }
    void whatAClickOnAMemberRowDoes()
    {
        QFETCH(int, own);
        QFETCH(int, target);
        QFETCH(QString, where);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        MemberList list(members(Role(own), Role(target)));
        list.delegate.setEditMode(UserMemberDelegate::KickMembers | UserMemberDelegate::ChangeRoles);
        // The value -1 is not a role; it leaves the answer empty and the menu closes without a
        // choice.
        if (answer >= 0) {
            list.delegate.answer = Role(answer);
        }
        // The three signals write into one list, so the single comparison at the end proves both
        // that the expected one came and that no other came with it.
        QStringList emitted;
        connect(&list.delegate, &UserMemberDelegate::kicked, this,
            [&](const QString& name) { emitted << QStringLiteral("kicked ") + name.section(QLatin1Char('@'), 0, 0); });
        connect(&list.delegate, &UserMemberDelegate::roleChanged, this, [&](const QString& name, Role role) {
            emitted << QStringLiteral("role %1 %2").arg(name.section(QLatin1Char('@'), 0, 0)).arg(int(role));
        });
        connect(&list.delegate, &UserMemberDelegate::showInfo, this, [&](ChatMemberItem* item) {
            emitted << QStringLiteral("info ") + item->userName().section(QLatin1Char('@'), 0, 0);
        });
        // The chevron's place depends on whether the remove button is drawn, so the test asks the
        // same rule about roles. An owner facing an admin has the button, and the chevron is
        // looked for 20 pixels further left.
        const bool removeShown = ChatV2::MemberRoleHelper::CanKick(Role(own), Role(target));
        // Any other value of "where" means the name: 80 pixels in and 14 down is the upper line of
        // text, well away from the controls at the right edge.
        const QPoint offset = where == QLatin1String("remove") ? list.removeButton()
            : where == QLatin1String("chevron")                ? list.roleChevron(removeShown)
                                                               : QPoint(80, 14);
        list.click(Bob, offset);
        QCOMPARE(emitted, QStringList { expected });
    }

    // Only role editing is on, so no remove button moves the chevron. No answer is set either: the
    // menu is looked at and closes without a choice.
    void theRoleMenuListsTheRolesWithTheCurrentChecked()
    {
        MemberList list(members(Role::Owner, Role::Admin));
        list.delegate.setEditMode(UserMemberDelegate::ChangeRoles);
        list.click(Bob, list.roleChevron(false));
        QCOMPARE(list.delegate.menus, 1);
        // The comparison covers the order too, from the highest role down. The owner's own role is
        // among those offered.
        QCOMPARE(list.delegate.menuTexts, (QStringList { "Owner", "Admin", "Member" }));
        QCOMPARE(list.delegate.checkedText, QStringLiteral("Admin"));
    }

    // The own row must stay silent at the name and also at the place where other rows have the
    // remove button, even for an owner with both kinds of editing turned on.
    void clickingOnesOwnRowEmitsNothing()
    {
        MemberList list(members(Role::Owner, Role::Member));
        list.delegate.setEditMode(UserMemberDelegate::KickMembers | UserMemberDelegate::ChangeRoles);
        QSignalSpy info(&list.delegate, &UserMemberDelegate::showInfo);
        QSignalSpy kicked(&list.delegate, &UserMemberDelegate::kicked);
        list.click(Alice, QPoint(80, 14));
        list.click(Alice, list.removeButton());
        // Neither count can be negative, so a sum of 0 means that neither signal was sent.
        QCOMPARE(info.count() + kicked.count(), 0);
        QCOMPARE(list.delegate.menus, 0);
    }

    void outsideTheGroupTheOwnRoleIsMember()
    {
        // The list of a group being created: the user is not among its members.
        TestSupport::AssertionRecorder recorder;
        // The reports are kept in a list that outlives a single recorder, so what earlier tests
        // left there is dropped first.
        TestSupport::AssertionRecorder::reports().clear();
        // Alice is missing, so no entry of the model tells what the user may do. The delegate then
        // has to treat the user as a plain member.
        MemberList list({ ChatV2::Member(Bob, Role::Member), ChatV2::Member(Carol, Role::Member) });
        list.delegate.setEditMode(UserMemberDelegate::KickMembers | UserMemberDelegate::ChangeRoles);
        QSignalSpy kicked(&list.delegate, &UserMemberDelegate::kicked);
        QSignalSpy info(&list.delegate, &UserMemberDelegate::showInfo);
        list.click(Bob, list.removeButton());
        // Painting needs the own role as much as clicking does, so the rows are drawn once before
        // the reports are read.
        render(list.view);
        QCOMPARE(kicked.count(), 0);
        // A click at the remove button's place only shows the member: someone counted as a plain
        // member removes nobody.
        QCOMPARE(info.count(), 1);
        // A missing own entry is a normal case here and must not trip an assertion, neither on the
        // click nor while painting.
        QCOMPARE(TestSupport::AssertionRecorder::reports(), QStringList());
    }

    void memberRowsPaintTheirRolesMarksAndSeparators()
    {
        // Four rows give each case its own: Alice carries a role label, Bob and Carol have known
        // audio states, and Dave has none and is also the last row.
        MemberList list({ ChatV2::Member(Alice, Role::Owner), ChatV2::Member(Bob, Role::Member),
            ChatV2::Member(Carol, Role::Member), ChatV2::Member(Dave, Role::Member) });
        const int rowHeight = list.view.visualRect(list.row(Bob)).height();
        // The click offsets in MemberList and the areas below count on this height; when it
        // changes they have to change as well.
        QCOMPARE(rowHeight, 52);
        const auto roleArea = [&](const QString& name) {
            const QRect row = list.painted(name);
            // Around the role label: 62 pixels wide, ending 9 pixels before the row's last column,
            // and 22 high about the row's middle.
            return QRect(row.right() - 70, row.top() + 15, 62, 22);
        };
        const QColor alt = colour(ColorName::TxtAlt);

        QImage plain = render(list.view);
        QVERIFY2(hasInk(plain, roleArea(Alice), alt), "the owner is labelled");
        QVERIFY2(!hasInk(plain, roleArea(Bob), alt), "a plain member carries no label outside editing");
        const QRect last = list.painted(Dave);
        const QRect first = list.painted(Alice);
        // The last row has no separator, so the colour just above its lower edge is the bare
        // background.
        const QColor background = plain.pixelColor(200, last.bottom() - 3);
        // Between rows the lowest pixel line is the separator and differs from the colour three
        // pixels higher. In the last row the two must be equal.
        QVERIFY(plain.pixelColor(200, first.bottom()) != plain.pixelColor(200, first.bottom() - 3));
        QCOMPARE(plain.pixelColor(200, last.bottom()), background);

        list.delegate.setEditMode(UserMemberDelegate::ChangeRoles);
        QImage editing = render(list.view);
        QVERIFY2(hasInk(editing, roleArea(Bob), alt), "in role editing every member is labelled");

        // Role editing is switched off again so that the marks are checked in the ordinary view.
        list.delegate.setEditMode({});
        // The states are keyed by the name without its domain. False means that audio is off and
        // gives the red microphone, true gives neither mark, and a member missing from the map,
        // here Dave, counts as unknown.
        list.delegate.setMuteStatus({ { QStringLiteral("bob"), false }, { QStringLiteral("carol"), true } });
        QImage marks = render(list.view);
        const auto markArea = [&](const QString& name) {
            const QRect row = list.painted(name);
            // A square at the lower right of the avatar, where the marks are drawn.
            return QRect(row.left() + 34, row.top() + 27, 20, 20);
        };
        QVERIFY2(hasInk(marks, markArea(Bob), QColor(255, 101, 101), 30), "audio off: the red microphone");
        // Sampled near the upper right corner of Dave's row, where a plain member has nothing
        // drawn.
        const QColor viewBackground = marks.pixelColor(list.painted(Dave).right() - 3, list.painted(Dave).top() + 3);
        // The mark's colour may be translucent, so the image holds it mixed with the background.
        // The expected grey is mixed in the same way before comparing.
        const QColor grey = over(viewBackground, colour(ColorName::TxtAltTretiary));
        QVERIFY2(hasInk(marks, markArea(Dave), grey, 12), "unknown: the question mark");
        QVERIFY(!hasInk(marks, markArea(Carol), QColor(255, 101, 101), 30));
        // With a tolerance of 3 only a nearly exact match counts as the question mark, whereas
        // finding Dave's mark allows 12.
        QVERIFY(!hasInk(marks, markArea(Carol), grey, 3));
    }

    // Bob is in the group, but no presence was ever reported for him. The row must say so in words
    // and not leave its second line blank.
    void aMemberNeverSeenOnlineIsUnknown()
    {
        MemberList list({ ChatV2::Member(Alice, Role::Owner), ChatV2::Member(Bob, Role::Member) });
        list.delegate.setViewMode(UserMemberDelegate::ShowPresence);
        // "Unknown" is longer than nothing: the second line has ink.
        const QImage image = render(list.view);
        const QRect row = list.painted(Bob);
        // The area starts 28 pixels down, below the name, so only ink of the second line can
        // satisfy the check.
        QVERIFY(hasInk(image, QRect(row.left() + 60, row.top() + 28, 120, 15), colour(ColorName::TxtAlt), 60));
        QCOMPARE(UserMemberDelegate::RoleToLocaleString(Role::Admin), QStringLiteral("Admin"));
        // The default option has an empty rectangle, so the hint does not come from the row's
        // present size. Its height is the 52 pixels that the rows really get.
        QCOMPARE(list.delegate.sizeHint(QStyleOptionViewItem(), list.row(Bob)), QSize(100, 52));
    }

    // A long name and address in a narrow list are cut before the role label, not run under it.
    void longNamesAndAddressesEndBeforeTheRole()
    {
        const QString longAddress = QStringLiteral("bartholomew.longname.of.the.team@example.test");
        // The role editing mode is off; an admin is labelled all the same, so there is a label for
        // the long name to run into.
        MemberList list({ ChatV2::Member(Alice, Role::Member), ChatV2::Member(longAddress, Role::Admin) });
        // The view is narrowed before the row's rectangle is taken, because painted() gives the
        // geometry of that moment.
        list.view.resize(240, 300);
        const QRect row = list.painted(longAddress);
        // From the role label's left edge (the row's right side minus the label and its gap)
        // to the row's end, only the label's grey is drawn: no main-coloured name, no second
        // line running on.
        const QImage image = render(list.view);
        // 50 pixels wide and 40 high, so it reaches over both lines of text at the label's place.
        const QRect underRole(row.right() - 58, row.top() + 5, 50, 40);
        QVERIFY2(!hasInk(image, underRole, colour(ColorName::TxtMain), 30), "the name stops before the role");
        // The other half of the proof: a row that painted no name at all would also leave the
        // role's place free.
        QVERIFY2(hasInk(image, QRect(row.left() + 60, row.top() + 5, 60, 20), colour(ColorName::TxtMain), 60),
            "the name is drawn");
    }

    // A plain member's long name in a narrow list (the conference's members panel) is cut with
    // an ellipsis before the row's right edge, not run out of the view, and shows whole as the
    // row's tooltip; a name that fits has none.
    void aLongNameEndsInsideTheRowAndShowsWholeAsTooltip()
    {
        ChatV2::Member longNamed(Carol, Role::Member);
        const QString name = QStringLiteral("Carolina <b>Montgomery</b>-Fitzwilliam of the Team");
        // The tags are part of the name on purpose: they show whether the tooltip treats a name as
        // text or as markup.
        longNamed.setRealName(name);
        MemberList list({ ChatV2::Member(Alice, Role::Member), longNamed });
        list.delegate.setViewMode(UserMemberDelegate::ShowAddress);
        list.view.resize(240, 300);
        const QRect row = list.painted(Carol);
        const QImage image = render(list.view);
        QVERIFY2(hasInk(image, QRect(row.left() + 60, row.top() + 5, 60, 20), colour(ColorName::TxtMain), 60),
            "the name is drawn");
        // The strip covers the last seven pixel columns, from right() - 6 to right() itself.
        QVERIFY2(!hasInk(image, QRect(row.right() - 6, row.top() + 5, 7, 20), colour(ColorName::TxtMain), 60),
            "the name ends before the row's edge");
        // Sends the help event that Qt sends when the pointer rests on a row, so the tip comes
        // about by the usual way through the view. It returns an empty string when no tip shows.
        const auto tipAt = [&](const QString& userName) {
            QToolTip::hideText();
            const QPoint at = list.view.visualRect(list.row(userName)).center();
            QHelpEvent help(QEvent::ToolTip, at, list.view.viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list.view.viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Alice is asked before Carol, while this test has not yet brought up a tip that could be
        // mistaken for hers.
        QVERIFY2(tipAt(Alice).isEmpty(), "a name that fits has no tooltip");
        const QString tip = tipAt(Carol);
        // Whole, with the address, and escaped: the name's tags are text.
        QVERIFY2(tip.contains(name.toHtmlEscaped()) && tip.contains(Carol), qPrintable(tip));
        // The escaped name was found above; this adds that the raw tag does not appear anywhere
        // else in the tip.
        QVERIFY(!tip.contains(QStringLiteral("<b>")));
        // The tooltip belongs to the whole application, so it is taken down before the next test.
        QToolTip::hideText();
    }

    // One widget is put through the states in turn, so each step also shows that the colours of
    // the state before it have been replaced. The flag given first to setStyleOption() says
    // whether the row is the last one.
    void userRowsFollowTheViewState()
    {
        UserWidget row;
        // Writes a colour as "#AARRGGBB", the form in which the style sheets are searched for it.
        const auto hex = [](ColorName role) { return colour(role).name(QColor::HexArgb); };
        row.setStyleOption(false, state(QStyle::State_Selected));
        QVERIFY(row.styleSheet().contains(hex(ColorName::Accent)));
        QVERIFY(row.ui().lblTitle->styleSheet().contains(hex(ColorName::FgSelected)));
        QVERIFY(row.ui().lblSubtitle->styleSheet().contains(hex(ColorName::FgSelected)));
        QVERIFY(row.ui().frame->styleSheet().contains(hex(ColorName::FgLine)));
        // As the last row it keeps its frame but draws it transparent, so the separator
        // disappears. Hovering tints the background and leaves the title in the main text colour.
        row.setStyleOption(true, state(QStyle::State_MouseOver));
        QVERIFY(row.styleSheet().contains(hex(ColorName::Accent05)));
        QVERIFY(row.ui().lblTitle->styleSheet().contains(hex(ColorName::TxtMain)));
        QVERIFY(row.ui().frame->styleSheet().contains(QColor(Qt::transparent).name(QColor::HexArgb)));
        row.setStyleOption(false, state({}));
        QVERIFY(row.styleSheet().contains(hex(ColorName::BgLight)));
        // Names are shown as text.
        row.setTitle(QStringLiteral("<b>Eve</b>"));
        // A plain text label shows the tags literally, so this title needs no escaping.
        QCOMPARE(row.ui().lblTitle->textFormat(), Qt::PlainText);
    }

    void chatPickerRowsDescribeTheChat()
    {
        Account account;
        ChatV2::ChatInfo team = chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team"));
        team.setMemberCount(5);
        account.add(team);
        account.add(chat(Bob, ChatV2::ChatType::Dialog, QStringLiteral("Bob")));
        GenericUserChatDelegate delegate;
        QListView view;
        view.setModel(&account.chats());
        // The text is read straight after the row has been put into the widget. Filling comes
        // first, since the widget shows whichever row was filled in last.
        const auto subtitle = [&](int row) {
            delegate.setDataIntoWidget(QStyleOptionViewItem(), account.chats().index(row, 0));
            return qobject_cast<UserWidget*>(delegate.delegateWidget(account.chats().index(row, 0)))
                ->ui()
                .lblSubtitle->text();
        };
        // A group is described by its number of members, a dialog by its partner's presence.
        QCOMPARE(subtitle(0), QStringLiteral("5 member(s)"));
        // A peer never reported: the text of an unknown last-seen time, not "Online".
        QCOMPARE(subtitle(1), QString());
    }

    // The counter and the pin are never expected together: unread messages take precedence, and
    // the pin returns once everything is read.
    void chatRowMarkers_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("pin");
        QTest::newRow("pinned with unread: the counter") << 3 << true << true << false;
        QTest::newRow("pinned, all read: the pin") << 0 << true << false << true;
        QTest::newRow("neither") << 0 << false << false << false;
    }
    void chatRowMarkers()
    {
        QFETCH(int, unread);
        QFETCH(bool, pinned);
        QFETCH(bool, counter);
        QFETCH(bool, pin);
        ChatItemForm form;
        form.setUnreadCountAndPin(unread, pinned);
        // The form is never shown on screen, so isVisible() would be false for every label.
        // isVisibleTo() tells whether the label would show if the form did.
        QCOMPARE(form.ui().lblUnread->isVisibleTo(&form), counter);
        QCOMPARE(form.ui().lblPinned->isVisibleTo(&form), pin);
        // The text matters only while the counter is shown; a hidden label may hold anything.
        if (counter) {
            QCOMPARE(form.ui().lblUnread->text(), QString::number(unread));
        }
    }

    // The badge colour is passed as the number of its ColorName. Muted and hidden each suffice to
    // make the counter grey, and together they change nothing more.
    void theCounterOfAQuietChatIsGrey_data()
    {
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("badge");
        QTest::newRow("plain") << false << false << false << int(ColorName::Accent);
        QTest::newRow("muted") << true << false << false << int(ColorName::TxtAltTretiary);
        QTest::newRow("hidden") << false << true << false << int(ColorName::TxtAltTretiary);
        QTest::newRow("muted and hidden") << true << true << false << int(ColorName::TxtAltTretiary);
        // The selection wins over the grey, so that the badge stays readable on the accent
        // background.
        QTest::newRow("muted, selected") << true << false << true << int(ColorName::FgSelected);
    }
    void theCounterOfAQuietChatIsGrey()
    {
        QFETCH(bool, muted);
        QFETCH(bool, hidden);
        QFETCH(bool, selected);
        QFETCH(int, badge);
        ChatItemForm form;
        form.resize(400, 80);
        form.setUnreadCountAndPin(7, false);
        form.setMuted(muted);
        form.setChatHidden(hidden);
        form.setStyleOption(false, state(selected ? QStyle::State_Selected : QStyle::State_None));
        const QImage image = render(form);
        // The label's own corner is translated to the form's coordinates, because the image shows
        // the whole form.
        const QRect counter(form.ui().lblUnread->mapTo(&form, QPoint(0, 0)), form.ui().lblUnread->size());
        // Three pixels in from the left edge at half height lies on the badge's fill, beside the
        // digit.
        const QColor sample = image.pixelColor(counter.left() + 3, counter.center().y());
        // The badge may let the row's background through, so the expected colour is mixed over the
        // background of that state.
        const QColor expected
            = over(colour(selected ? ColorName::Accent : ColorName::BgMedium), colour(ColorName(badge)));
        QVERIFY2(sameRgb(sample, expected, 6), qPrintable(sample.name() + QLatin1Char(' ') + expected.name()));
    }

    // The same form is drawn first as a middle row and then as the last one, so only that flag can
    // make the difference.
    void theLastRowHasNoSeparator()
    {
        ChatItemForm form;
        form.resize(400, 80);
        form.setStyleOption(false, state({}));
        const QImage middle = render(form);
        form.setStyleOption(true, state({}));
        const QImage last = render(form);
        // The separator is the frame's lowest pixel line; three pixels higher is plain background
        // to compare with.
        const int y = form.ui().frame->geometry().bottom();
        QVERIFY(middle.pixelColor(200, y) != middle.pixelColor(200, y - 3));
        QCOMPARE(last.pixelColor(200, y), last.pixelColor(200, y - 3));
    }

    // "sender" and "text" are what the label should contain, already escaped. An empty sender
    // means that the preview starts with the text and has no span for a name.
    void previewsOfTheLastMessage_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("realName");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("text");
        // The account's own message is introduced by "You: " whatever name its author carries.
        QTest::newRow("own message in a dialog") << false << Alice << "Alice Example"
                                                 << "Hello"
                                                 << "You: "
                                                 << "Hello";
        QTest::newRow("the partner's message has no prefix") << false << Bob << "Bob Example"
                                                             << "Hi"
                                                             << ""
                                                             << "Hi";
        // The prefix keeps what stands before the first space: "Bob Example" becomes "Bob: ".
        QTest::newRow("in a group the first word of the name") << true << Bob << "Bob Example"
                                                               << "Plans"
                                                               << "Bob: "
                                                               << "Plans";
        QTest::newRow("no display name: the user name") << true << Bob << ""
                                                        << "x"
                                                        << "bob@example.test: "
                                                        << "x";
        // Nothing stands before the first space of " Bob", so the prefix is a bare ": ". The case
        // fixes how such a name behaves.
        QTest::newRow("a name that begins with a space") << true << Bob << " Bob"
                                                         << "x"
                                                         << ": "
                                                         << "x";
        // Line breaks count as white space too, which keeps the preview on one line.
        QTest::newRow("runs of white space become one space") << false << Bob << "Bob"
                                                              << "one   two\n\nthree"
                                                              << ""
                                                              << "one two three";
        // The first word is taken before escaping: "<b>Bob</b> X" gives "<b>Bob</b>", and only
        // then do its brackets become entities.
        QTest::newRow("markup is text") << true << Bob << "<b>Bob</b> X"
                                        << "<i>hi</i> & co"
                                        << "&lt;b&gt;Bob&lt;/b&gt;: "
                                        << "&lt;i&gt;hi&lt;/i&gt; &amp; co";
    }
    void previewsOfTheLastMessage()
    {
        QFETCH(bool, group);
        QFETCH(QString, author);
        QFETCH(QString, realName);
        QFETCH(QString, body);
        QFETCH(QString, sender);
        QFETCH(QString, text);
        Account account;
        // A dialog is named by the partner's address, a group by a name of its own.
        ChatItem& item = account.add(chat(group ? QStringLiteral("team") : Bob,
            group ? ChatV2::ChatType::Group : ChatV2::ChatType::Dialog, QStringLiteral("Chat")));
        ChatV2::Message last = message(item.chatName(), 1, author, body);
        // The display name is set on the message itself, since the group's prefix is taken from
        // there.
        last.sender = ChatV2::User(author, realName);
        const MessageItem message = item.messageModel()->createItem(last);
        ChatItemForm form;
        form.setMessage(message);
        QCOMPARE(form.ui().stackMessage->currentWidget(), form.ui().pgText);
        const QString html = form.ui().lblContents->text();
        const QString main = ThemeManager::instance()->colorString(ColorName::TxtMain);
        const QString alt = ThemeManager::instance()->colorString(ColorName::TxtAlt);
        // The sender in the main colour is followed by the text in the paler one, each in its own
        // span. Handing both strings to one arg() call fills them in together, so a "%1" inside a
        // message would not be replaced in a second pass.
        const QString expected
            = (sender.isEmpty() ? QString() : QStringLiteral("<span style='color: %1'>%2</span>").arg(main, sender))
            + QStringLiteral("<span style='color: %1'>%2</span>").arg(alt, text);
        QCOMPARE(html, expected);
    }

    // One form shows first a group's message with two files and then a dialog's with one, so the
    // second part also checks that the sender's label goes away again.
    void filesAreDescribed()
    {
        Account account;
        ChatItem& team = account.add(chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team")));
        ChatV2::Message two = message(team.chatName(), 1, Bob, QStringLiteral("files"));
        two.sender = ChatV2::User(Bob, QStringLiteral("Bob Example"));
        two.files = { file(QStringLiteral("a.bin"), QStringLiteral("application/octet-stream"), 10),
            file(QStringLiteral("b.bin"), QStringLiteral("application/octet-stream"), 20) };
        ChatItemForm form;
        form.setMessage(team.messageModel()->createItem(two));
        QCOMPARE(form.ui().stackMessage->currentWidget(), form.ui().pgMultiContent);
        // Several files are only counted. A single one adds its size, as the 2048 bytes below turn
        // into "2.0 KB".
        QCOMPARE(form.ui().lblDescription->text(), QStringLiteral("2 File(s)"));
        QCOMPARE(*form.ui().lblContentIco->glyph(), LibFontAwesome::Glyph::Paperclip);
        QCOMPARE(form.ui().lblSender->text(), QStringLiteral("Bob:"));
        QVERIFY(form.ui().lblSender->isVisibleTo(&form));

        ChatItem& bob = account.add(chat(Bob));
        ChatV2::Message one = message(bob.chatName(), 2, Bob, QStringLiteral("a file"));
        one.files = { file(QStringLiteral("report.pdf"), QStringLiteral("application/pdf"), 2048) };
        form.setMessage(bob.messageModel()->createItem(one));
        QCOMPARE(form.ui().lblDescription->text(), QStringLiteral("1 File(s), 2.0 KB"));
        // In a dialog it is plain who sent the file, so the partner's name is left out.
        QVERIFY(!form.ui().lblSender->isVisibleTo(&form));
    }

    void aDraftTakesThePreviewsPlace()
    {
        Account account;
        ChatV2::ChatInfo info = chat(Bob, ChatV2::ChatType::Dialog, QStringLiteral("Bob"));
        ChatV2::Draft draft;
        // This draft is only an answer begun to a message, with no text yet. That is enough for
        // the row to show it as a draft.
        draft.replyId = 42;
        draft.date = now();
        info.setDraft(draft);
        // The draft is an hour newer than the chat's last activity.
        info.setLastActivity(now().addSecs(-3600));
        ChatItem& bob = account.add(info);
        bob.messageModel()->createItem(message(Bob, 1, Bob, QStringLiteral("older")));
        const FirstChatRow row(account);
        ChatItemForm* form = row.form;
        QVERIFY(form);
        const QString html = form->ui().lblContents->text();
        QVERIFY2(html.startsWith(QStringLiteral("<span style='color: %1'>Draft:</span> ")
                                     .arg(ThemeManager::instance()->colorString(ColorName::Error))),
            qPrintable(html));
        // The message is still in the chat; the draft only replaces it in the preview.
        QVERIFY(!html.contains(QLatin1String("older")));
        QVERIFY(form->ui().stackMessage->isVisibleTo(form));

        ChatItemForm plain;
        // An empty item stands for a chat without messages and hides the whole preview. Setting a
        // draft on the same form afterwards has to bring it back.
        plain.setMessage(MessageItem());
        QVERIFY(!plain.ui().stackMessage->isVisibleTo(&plain));
        ChatV2::Draft marked;
        marked.body = QStringLiteral("<b>not bold</b>");
        plain.setDraft(marked);
        QVERIFY2(plain.ui().stackMessage->isVisibleTo(&plain), "a draft shows even after an empty chat");
        QVERIFY(plain.ui().lblContents->text().contains(QLatin1String("&lt;b&gt;not bold&lt;/b&gt;")));
    }

    void selectingARowTurnsItsTextsToTheSelectedColour()
    {
        Account account;
        ChatItem& team = account.add(chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team")));
        ChatV2::Message last = message(team.chatName(), 1, Bob, QStringLiteral("Plans"));
        ChatItemForm form;
        form.resize(400, 80);
        form.setMessage(team.messageModel()->createItem(last));
        // The status is given by hand, so the delivery picture can be checked although the message
        // is Bob's.
        form.setMessageStatus(MessageStatus::Value::Read);
        const QString selected = ThemeManager::instance()->colorString(ColorName::FgSelected);
        form.setStyleOption(false, state(QStyle::State_Selected));
        const QString html = form.ui().lblContents->text();
        QVERIFY(!html.contains(ThemeManager::instance()->colorString(ColorName::TxtMain)));
        QVERIFY(!html.contains(ThemeManager::instance()->colorString(ColorName::TxtAlt)));
        // Two occurrences, one for the sender's span and one for the text's: both must have been
        // recoloured.
        QCOMPARE(html.count(selected), 2);
        const QImage status = form.ui().lblMessageStatus->pixmap(Qt::ReturnByValue).toImage();
        // The picture is a pixmap, which no style sheet can recolour, so it has to be drawn anew
        // in the selection's colour.
        QVERIFY(hasInk(status, status.rect(), colour(ColorName::FgSelected), 10));
        QVERIFY(!hasInk(status, status.rect(), colour(ColorName::Accent), 10));
        // Back to the plain state: the preview and the picture must return to their own colours
        // and not stay as the selection left them.
        form.setStyleOption(false, state({}));
        QVERIFY(!form.ui().lblContents->text().contains(selected));
        const QImage read = form.ui().lblMessageStatus->pixmap(Qt::ReturnByValue).toImage();
        QVERIFY(hasInk(read, read.rect(), colour(ColorName::Accent), 10));
    }

    // The form draws its icons and its delivery picture again only when what they show changes;
    // every change still reaches them: the selection and back, another status, another ratio
    // of the pictures.
    void theIconsFollowTheSelectionTheStatusAndTheRatio()
    {
        ChatItemForm form;
        form.resize(400, 80);
        // Without unread messages, as a counter would take the pin's place.
        form.setUnreadCountAndPin(0, true);
        form.setMuted(true);
        form.setMessageStatus(MessageStatus::Value::Read);
        // Each call fetches the label's present pixmap, since the form may have replaced it since
        // the last look.
        const auto pin = [&form] { return form.ui().lblPinned->pixmap(Qt::ReturnByValue).toImage(); };
        const auto status = [&form] { return form.ui().lblMessageStatus->pixmap(Qt::ReturnByValue).toImage(); };
        // The second round returns to states already drawn once. A picture wrongly held to be up
        // to date would show there, even if the first change of each kind had worked.
        for (int round = 0; round < 2; ++round) {
            form.setStyleOption(false, state({}));
            QVERIFY(hasInk(pin(), pin().rect(), colour(ColorName::TxtAlt), 10));
            QVERIFY(hasInk(status(), status().rect(), colour(ColorName::Accent), 10));
            form.setStyleOption(false, state(QStyle::State_Selected));
            QVERIFY(hasInk(pin(), pin().rect(), colour(ColorName::FgSelected), 10));
            QVERIFY(!hasInk(pin(), pin().rect(), colour(ColorName::TxtAlt), 10));
            QVERIFY(hasInk(status(), status().rect(), colour(ColorName::FgSelected), 10));
            QVERIFY(hasInk(form.ui().lblMute->pixmap(Qt::ReturnByValue).toImage(), form.ui().lblMute->rect(),
                colour(ColorName::FgSelected), 10));
        }
        // The loop ends with the row selected, so this is the picture of "read" in the selection's
        // colour.
        const QImage read = status();
        form.setMessageStatus(MessageStatus::Value::Delivered);
        // The selection is the same as for the picture kept above, so a difference can only come
        // from the status.
        form.setStyleOption(false, state(QStyle::State_Selected));
        QVERIFY(status() != read);
        const QImage delivered = status();
        AppUtils::Image::setDevicePixelRatio(2.0);
        // State and status are repeated unchanged; the new ratio alone must make the form draw
        // again. The sizes differ because they count device pixels.
        form.setStyleOption(false, state(QStyle::State_Selected));
        QVERIFY(status().size() != delivered.size());
        QVERIFY(hasInk(status(), status().rect(), colour(ColorName::FgSelected), 10));
    }

    void theConferenceBadgeAtRatios_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
    }
    void theConferenceBadgeAtRatios()
    {
        QFETCH(double, ratio);
        // The ratio is set before the form exists, so that every picture it makes is made for this
        // ratio.
        AppUtils::Image::setDevicePixelRatio(ratio);
        // 52 logical pixels a side: 52 device pixels at ratio 1 and 104 at ratio 2. The single
        // colour makes any change to the avatar easy to find.
        QPixmap avatar(QSize(52, 52) * ratio);
        avatar.setDevicePixelRatio(ratio);
        avatar.fill(Qt::red);
        ChatItemForm form;
        form.setAvatar(avatar);
        // The label's picture is two logical pixels larger each way than the avatar, which gives
        // 108 device pixels at ratio 2.
        QCOMPARE(form.ui().lblAvatar->pixmap(Qt::ReturnByValue).size(), QSize(54, 54) * ratio);
        // Takes logical coordinates and scales them to the picture's device pixels: (46, 33) is
        // read at (92, 66) when the ratio is 2.
        const auto pixel = [&](int x, int y) {
            return form.ui().lblAvatar->pixmap(Qt::ReturnByValue).toImage().pixelColor(int(x * ratio), int(y * ratio));
        };
        QCOMPARE(pixel(53, 10).alpha(), 0); // the transparent margin right of the avatar
        // The point is red before the badge appears, so the transparency found there afterwards is
        // the badge's doing.
        QCOMPARE(pixel(46, 33), QColor(Qt::red));
        form.setConferenceStatus(true);
        QCOMPARE(pixel(46, 33).alpha(), 0); // the ring cut into the avatar
        QVERIFY(sameRgb(pixel(39, 42), colour(ColorName::BgConfMain), 20));
        // The opposite corner of the avatar must stay as it was.
        QCOMPARE(pixel(10, 10), QColor(Qt::red));
        form.setConferenceStatus(false);
        // Removing the badge brings back pixels that had been cut away, so the form must still
        // have the untouched avatar to draw from.
        QCOMPARE(pixel(46, 33), QColor(Qt::red));
    }

    void rowsAreFilledFromTheChat()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("<b>Team</b>"));
        info.setMuted(true);
        info.setPinned(true);
        info.setLastActivity(QDateTime(QDate(2026, 3, 11), QTime(9, 5), Qt::UTC));
        ChatItem& team = account.add(info);
        ChatV2::Message last = message(team.chatName(), 1, Alice, QStringLiteral("mine"));
        // The message carries the same time as the chat's last activity, so the row's time does
        // not depend on which of the two is used.
        last.date = info.lastActivity();
        team.messageModel()->createItem(last);
        const FirstChatRow row(account);
        ChatItemForm* form = row.form;
        QVERIFY(form);
        // The name arrives with its tags as they are; IsolatedName() only wraps it so that its
        // writing direction cannot affect its surroundings.
        QCOMPARE(form->ui().lblChatName->text(), IsolatedName(QStringLiteral("<b>Team</b>")));
        QCOMPARE(form->ui().lblTime->text(), QStringLiteral("09:05"));
        QVERIFY(form->ui().lblMute->isVisibleTo(form));
        // No unread count was set, so the pinned chat shows its pin.
        QVERIFY(form->ui().lblPinned->isVisibleTo(form));
        QCOMPARE(form->property("muted").toBool(), true);
        QVERIFY(form->ui().lblContents->text().contains(QLatin1String("You: ")));
        // The only chat is the first row and the last one at once.
        QCOMPARE(form->ui().frame->property("lastItem").toBool(), true);
    }

    void aNameWithADirectionOverrideEndsItsDirectionWithIt()
    {
        // "Carol <RLO>fdp.exe" read "Carol exe.pdf", and turned what followed it.
        Account account;
        // U+202E turns the text after it to run from right to left.
        account.add(chat(QStringLiteral("carol"), ChatV2::ChatType::Group, QStringLiteral("Carol \u202Efdp.exe")));
        const FirstChatRow row(account);
        ChatItemForm* form = row.form;
        QVERIFY(form);
        // The override character is gone, and the name stands between U+2068 and U+2069, which
        // isolate its direction from the text around it.
        QCOMPARE(form->ui().lblChatName->text(), QStringLiteral("\u2068Carol fdp.exe\u2069"));
    }

    // The chats are chosen to differ in all that the form shows: a muted, pinned group whose last
    // message holds a file, a dialog with neither mark and plain text, and an invitation. Anything
    // left over from one row would then be visible in the next.
    void rowsShareOneFormOfEachKindAndNothingOfARowStaysForTheNext()
    {
        Account account;
        ChatV2::ChatInfo loud = chat(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team"));
        loud.setMuted(true);
        loud.setPinned(true);
        loud.setNPeers(2);
        loud.setLastActivity(QDateTime(QDate(2026, 3, 11), QTime(9, 5), Qt::UTC));
        ChatItem& team = account.add(loud);
        ChatV2::Message withFile = message(team.chatName(), 1, Bob, QStringLiteral("a file"));
        withFile.files = { file(QStringLiteral("report.pdf"), QStringLiteral("application/pdf"), 2048) };
        team.messageModel()->createItem(withFile);
        ChatV2::ChatInfo quiet = chat(Bob, ChatV2::ChatType::Dialog, QStringLiteral("Bob"));
        quiet.setLastActivity(QDateTime(QDate(2026, 3, 11), QTime(8, 0), Qt::UTC));
        ChatItem& bob = account.add(quiet);
        bob.messageModel()->createItem(message(Bob, 1, Bob, QStringLiteral("plain words")));
        ChatV2::ChatInfo invited = chat(QStringLiteral("club"), ChatV2::ChatType::Group, QStringLiteral("Club"));
        invited.setInvitation({ ChatV2::User(Carol, QStringLiteral("Carol")), now().addSecs(-60) });
        invited.setLastActivity(QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC));
        account.add(invited);

        ChatItemDelegate delegate;
        QListView view;
        view.setModel(&account.chats());
        // Finds a row by the chat's name, so the test does not depend on the order in which the
        // model sorts its chats. An unknown name gives an invalid index, which is checked before
        // the indexes are used.
        const auto rowOf = [&](const QString& name) {
            for (int row = 0; row < account.chats().rowCount(); ++row) {
                const QModelIndex index = account.chats().index(row, 0);
                if (index.data(Qt::UserRole + 1).value<const ChatItem*>()->chatName() == name) {
                    return index;
                }
            }
            return QModelIndex();
        };
        const QModelIndex teamRow = rowOf(team.chatName());
        const QModelIndex bobRow = rowOf(bob.chatName());
        const QModelIndex clubRow = rowOf(QStringLiteral("club"));
        QVERIFY(teamRow.isValid() && bobRow.isValid() && clubRow.isValid());
        // The same pointer for two ordinary rows: the form belongs to the kind of row and not to
        // the row. Whatever a row does not set itself would therefore still show the previous
        // one's value.
        QCOMPARE(delegate.form(teamRow), delegate.form(bobRow));
        QVERIFY(qobject_cast<ChatInvitationForm*>(delegate.form(clubRow)));
        // Both kinds of row are 80 pixels high. The width is left at 0, so the hint asks for none.
        QCOMPARE(delegate.sizeHint(state({}), teamRow), QSize(0, 80));
        QCOMPARE(delegate.sizeHint(state({}), clubRow), QSize(0, 80));

        // Painting the loud row, then the quiet one: the shared form shows only the quiet row's state.
        QPixmap canvas(400, 80);
        // The picture itself is not examined. Painting fills the shared form, and the form's
        // labels are what the checks read.
        QPainter painter(&canvas);
        QStyleOptionViewItem option = state(QStyle::State_Selected);
        option.rect = QRect(0, 0, 400, 80);
        delegate.paint(&painter, option, teamRow);
        auto* form = qobject_cast<ChatItemForm*>(delegate.form(teamRow));
        QVERIFY(form->ui().lblMute->isVisibleTo(form));
        QVERIFY(form->ui().lblPinned->isVisibleTo(form));
        QCOMPARE(form->ui().stackMessage->currentWidget(), form->ui().pgMultiContent);
        const QImage badged = form->ui().lblAvatar->pixmap(Qt::ReturnByValue).toImage();
        // Not only the chat changes but also the state, so traces of the selection would be found
        // as well.
        option.state = {};
        delegate.paint(&painter, option, bobRow);
        QCOMPARE(form->ui().lblChatName->text(), IsolatedName(QStringLiteral("Bob")));
        QVERIFY(!form->ui().lblMute->isVisibleTo(form));
        QVERIFY(!form->ui().lblPinned->isVisibleTo(form));
        QCOMPARE(form->property("muted").toBool(), false);
        QCOMPARE(form->property("selected").toBool(), false);
        QCOMPARE(form->ui().stackMessage->currentWidget(), form->ui().pgText);
        QVERIFY(form->ui().lblContents->text().contains(QLatin1String("plain words")));
        QVERIFY(!form->ui().lblContents->text().contains(ThemeManager::instance()->colorString(ColorName::FgSelected)));
        // The avatar's picture has to be replaced too, and not only the texts and marks.
        QVERIFY(form->ui().lblAvatar->pixmap(Qt::ReturnByValue).toImage() != badged);
        // The invitation between two ordinary rows draws with its own form and leaves the other alone.
        delegate.paint(&painter, option, clubRow);
        QCOMPARE(qobject_cast<ChatInvitationForm*>(delegate.form(clubRow))->ui().lblChatName->text(),
            IsolatedName(QStringLiteral("Club")));
        // Had the invitation been drawn through the ordinary form, Bob's name would have been
        // overwritten here.
        QCOMPARE(form->ui().lblChatName->text(), IsolatedName(QStringLiteral("Bob")));
    }

    // The preview is drawn on the label's own layout instead of a document: each row looks as
    // it did with the document (the same pixels), whatever the row shows (a partner's long
    // message, "You: " with the delivery mark, a group's "Bob: ", a draft, a deleted message, a
    // service sentence with a name, counters, the pin, muted and hidden chats, an invitation)
    // and however it is shown (plain, hovered, selected, the last row), light and dark, at
    // pixel ratios 1 and 2.
    void rowsLookAsWhenADocumentDrewTheirPreviews()
    {
        const QString longText = QStringLiteral(
            "We could meet on Thursday after the review, or on Friday morning if the room is free by then");
        struct Row
        {
            ChatV2::ChatInfo info;
            // Left empty when the chat gets no last message, as with the invitation.
            QString from;
            QString body;
            bool deleted = false;
            /// A service message's operation, when the last message is one.
            QString operation;
        };
        const auto row = [](const QString& name, ChatV2::ChatType type, const QString& title, const QString& from,
                             const QString& body, int minutes) {
            // The fields not named here keep their defaults: the message is neither deleted nor a
            // service message.
            Row made { chat(name, type, title), from, body };
            // Each chat gets an age of its own, so the order of the rows does not hang on equal
            // times.
            made.info.setLastActivity(now().addSecs(-60 * minutes));
            return made;
        };
        Row partner = row(Bob, ChatV2::ChatType::Dialog, QStringLiteral("Bob Example"), Bob, longText, 1);
        partner.info.setUnread(3);
        Row own = row(Carol, ChatV2::ChatType::Dialog, QStringLiteral("Carol"), Alice, longText, 2);
        // The number is the id which the chat's only message gets below, so the acknowledgement
        // covers that message.
        own.info.setChatAckId(1);
        own.info.setPinned(true);
        // The "&" and the angle brackets have to come out as text in both ways of drawing.
        Row group = row(QStringLiteral("team"), ChatV2::ChatType::Group, QStringLiteral("Team"), Bob,
            QStringLiteral("Plans & notes <for> the week: ") + longText, 3);
        group.info.setMuted(true);
        group.info.setUnread(12);
        Row hidden = row(Dave, ChatV2::ChatType::Dialog, QStringLiteral("Dave"), Dave, QStringLiteral("Short"), 4);
        hidden.info.setHidden(true);
        hidden.info.setUnread(1);
        Row drafted = row(QStringLiteral("erin@example.test"), ChatV2::ChatType::Dialog, QStringLiteral("Erin"),
            QStringLiteral("erin@example.test"), QStringLiteral("old"), 50);
        ChatV2::Draft draft;
        draft.body = longText;
        // Newer than the chat's last activity 50 minutes ago.
        draft.date = now();
        drafted.info.setDraft(draft);
        Row deleted = row(QStringLiteral("old"), ChatV2::ChatType::Group, QStringLiteral("Old Group"), Carol,
            QStringLiteral("gone"), 55);
        deleted.deleted = true;
        Row left = row(QStringLiteral("board"), ChatV2::ChatType::Group, QStringLiteral("Board"), Dave, QString(), 57);
        left.operation = QStringLiteral("userLeft");
        Row invited
            = row(QStringLiteral("club"), ChatV2::ChatType::Group, QStringLiteral("Club"), QString(), QString(), 60);
        invited.info.setInvitation({ ChatV2::User(Carol, QStringLiteral("Carol Example")), now().addSecs(-600) });
        Account account;
        for (const Row& made : { partner, own, group, hidden, drafted, deleted, left, invited }) {
            ChatItem& item = account.add(made.info);
            if (!made.from.isEmpty()) {
                ChatV2::Message last = message(item.chatName(), 1, made.from, made.body);
                last.deleted = made.deleted;
                if (!made.operation.isEmpty()) {
                    // The name contains angle brackets, so its escaped form can be recognised in
                    // the finished sentence further down.
                    last.sender = ChatV2::User(made.from, QStringLiteral("Dave <Example>"));
                    // The sentence in the preview is made from these attributes, as the message's
                    // own text is empty.
                    last.serviceOperation.setRawAttribute(QStringLiteral("type"), made.operation);
                    last.serviceOperation.setRawAttribute(QStringLiteral("userName"), made.from);
                    last.serviceOperation.setRawAttribute(QStringLiteral("realName"), QStringLiteral("Dave <Example>"));
                }
                item.messageModel()->createItem(last);
            }
        }

        ThemeManager* theme = ThemeManager::instance();
        for (const int themeIndex : { 0, 1 }) {
            // The theme is set for the whole application, so the delegates of each pass are
            // created after it.
            theme->setCurrentTheme(themeIndex);
            for (const double ratio : { 1.0, 2.0 }) {
                AppUtils::Image::setDevicePixelRatio(ratio);
                // Two delegates draw the same rows. The first is forced to use a document and
                // gives the expected picture; the second is left to choose its own way. Inside
                // this loop "own" means the delegate and hides the chat of that name above.
                ChatItemDelegate byDocument;
                ChatItemDelegate own;
                QListView view;
                view.setModel(&account.chats());
                // Going through all rows reaches both kinds of form. Rows of one kind share a
                // form, so the flag is set on it several times, to no further effect.
                for (int r = 0; r < account.chats().rowCount(); ++r) {
                    const QModelIndex index = account.chats().index(r, 0);
                    QWidget* form = byDocument.form(index);
                    if (auto* chatForm = qobject_cast<ChatItemForm*>(form))
                        chatForm->ui().lblContents->setDocumentOnly(true);
                    if (auto* invitation = qobject_cast<ChatInvitationForm*>(form))
                        invitation->ui().lblContents->setDocumentOnly(true);
                }
                int drawnOwn = 0;
                int sentences = 0;
                for (int r = 0; r < account.chats().rowCount(); ++r) {
                    const QModelIndex index = account.chats().index(r, 0);
                    // Every row is compared plain, hovered and selected, which makes three
                    // drawings for each row in each pass.
                    for (const QStyle::State flags :
                        { QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_MouseOver),
                            QStyle::State(QStyle::State_Selected | QStyle::State_HasFocus) }) {
                        QStyleOptionViewItem option = state(flags);
                        option.rect = QRect(0, 0, 380, 80);
                        const auto paint = [&](ChatItemDelegate& delegate) {
                            QImage image(380, 80, QImage::Format_ARGB32_Premultiplied);
                            // A new QImage holds undefined pixels. Without filling both images the
                            // same way, places that no one paints could differ by chance.
                            image.fill(Qt::transparent);
                            QPainter painter(&image);
                            delegate.paint(&painter, option, index);
                            return image;
                        };
                        const QImage expected = paint(byDocument);
                        // Painted after the document's version and just before the form is
                        // inspected, so the label below still holds this very row.
                        const QImage drawn = paint(own);
                        QWidget* form = own.form(index);
                        // Ordinary rows and invitations have different forms, each with its own
                        // preview label.
                        HtmlElidedLabel* preview = qobject_cast<ChatItemForm*>(form)
                            ? qobject_cast<ChatItemForm*>(form)->ui().lblContents
                            : qobject_cast<ChatInvitationForm*>(form)->ui().lblContents;
                        // Equal pictures alone would prove little if the second delegate had also
                        // fallen back to a document, so the drawings on the label's own layout are
                        // counted.
                        drawnOwn += preview->isVisibleTo(form) && preview->lastDrawnOnItsOwnLayout() ? 1 : 0;
                        // The closing span right after the escaped name shows that the name ends a
                        // run of its own within the sentence.
                        sentences += preview->text().contains(QLatin1String("&lt;Example&gt;</span>")) ? 1 : 0;
                        // The images must agree in every pixel, with no tolerance. The message
                        // names the combination that failed.
                        QVERIFY2(drawn == expected,
                            qPrintable(QStringLiteral("row %1, state %2, theme %3, ratio %4")
                                           .arg(r)
                                           .arg(int(flags))
                                           .arg(themeIndex)
                                           .arg(ratio)));
                    }
                }
                // Every row's preview but none was drawn on the label's own layout.
                QVERIFY2(drawnOwn >= 3 * (account.chats().rowCount() - 1), qPrintable(QString::number(drawnOwn)));
                // The service sentence's row showed its name as a run of its own, in every state.
                QCOMPARE(sentences, 3);
            }
        }
        // cleanup() resets only the pixel ratio, so the theme is put back here for the tests that
        // follow.
        theme->setCurrentTheme(0);
    }

    void invitationRowsShowTheInviterAsText()
    {
        Account account;
        ChatV2::ChatInfo info = chat(QStringLiteral("club"), ChatV2::ChatType::Group, QStringLiteral("Club"));
        // The inviter's name comes from another user and holds a tag that a rich text label would
        // try to load as a picture.
        info.setInvitation({ ChatV2::User(Carol, QStringLiteral("<img src=x>Carol")), now().addSecs(-60) });
        account.add(info);
        account.add(chat(Bob));
        ChatItemDelegate delegate;
        QListView view;
        view.setModel(&account.chats());
        const QModelIndex index = account.chats().index(0, 0);
        auto* invitation = qobject_cast<ChatInvitationForm*>(delegate.form(index));
        QVERIFY(invitation);
        // The row after the invitation gets the ordinary form, so the kind is decided for each row
        // by itself.
        QVERIFY(qobject_cast<ChatItemForm*>(delegate.form(account.chats().index(1, 0))));
        delegate.setDataIntoWidget(state(QStyle::State_Selected), index);
        const QString html = invitation->ui().lblContents->text();
        QVERIFY2(html.contains(QLatin1String("&lt;img src=x&gt;Carol")), qPrintable(html));
        QVERIFY(!html.contains(QLatin1String("<img")));
        QVERIFY(html.contains(QLatin1String(" invites you to chat")));
        // In a selected row the main text colour gives way to the selection's colour, in the
        // invitation's sentence as well.
        QVERIFY(!html.contains(ThemeManager::instance()->colorString(ColorName::TxtMain)));
        // The invitation was made 60 seconds before now(), which the tests count as 15:00.
        QCOMPARE(invitation->ui().lblTime->text(), QStringLiteral("14:59"));
        QCOMPARE(invitation->property("selected").toBool(), true);
    }
};

// The widgets need an application object with a GUI, which this main() creates. The moc output is
// included below because the test class, with its Q_OBJECT, is declared in a source file and not
// in a header.
QTEST_MAIN(TestChatRows)
#include "tst_chatrows.moc"
