// The "Message Tags" tab against the loopback test server, under Mail: the built-in tags
// read-only, the account's own tags editable; appended tags get the next "$CustomTag" name;
// Save stores the page's own tags, and the mail page's tag menu follows at once.

#include "MailTabsTestSupport.h"

#include "Forms/MailWidget/EmailMenu.h"
#include "Forms/MailWidget/MessageTagWidgetAction.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagLine.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagsTab.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Mail/MailSettings.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using namespace MainWindowTest;
using namespace MailTabsTest;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::MessageTag;

namespace {

// Both tag lists in the fixture go through this one writer, so the server and the account hold
// MessageTags text of the same form. The save test reads such text back with messageTagsFromXml.
QString tagsXml(const QVector<MessageTag>& tags)
{
    return MessageTag::messageTagsToXml(tags, false);
}

const QVector<MessageTag> BuiltIn { MessageTag(QStringLiteral("$label1"), QColor(Qt::red), QStringLiteral("Important")),
    MessageTag(QStringLiteral("$label2"), QColor(Qt::blue), QStringLiteral("Work")) };
// The gap between 3 and 7 matters: the next name must be 8, which neither the first free number
// (4) nor the count of tags plus one (3) would give.
const QVector<MessageTag> Own { MessageTag(
                                    QStringLiteral("$CustomTag3"), QColor(Qt::green), QStringLiteral("Projects")),
    MessageTag(QStringLiteral("$CustomTag7"), QColor(Qt::yellow), QStringLiteral("Family")) };

// Built as JSON objects instead of a raw literal because the tag XML is computed; toJson escapes
// whatever characters it contains.
QByteArray fixture()
{
    QJsonObject server { { "domain", "example.test" },
        { "defaultPrefs",
            QJsonObject {
                { "EnableDomainBooks", "YES" }, { "LimitAttachSize", "-1" }, { "MessageTags", tagsXml(BuiltIn) } } } };
    QJsonObject alice { { "login", "alice" }, { "password", "alice-password" }, { "realName", "Alice Example" },
        { "prefs", QJsonObject { { "MessageTags", tagsXml(Own) } } },
        { "mailboxes", QJsonArray { QJsonObject { { "name", "INBOX" } } } } };
    return QJsonDocument(QJsonObject { { "server", server }, { "accounts", QJsonArray { alice } } }).toJson();
}

/// The lines as "title #colour" with "(built-in)" for a read-only one.
QStringList lineTexts(const MessageTagsTab* tab)
{
    QStringList texts;
    for (const MessageTagLine* line : tab->lines()) {
        const MessageTag tag = line->messageTag();
        // Gives, for example, "$label1 Important #ff0000 (built-in)": the tag's name comes first,
        // and QColor::name() writes the colour as lower-case #rrggbb.
        texts << QStringLiteral("%1 %2 %3%4")
                     .arg(tag.name(), tag.title(), tag.color().name(),
                         line->messageTagType() == MessageTagLine::Default ? QStringLiteral(" (built-in)") : QString());
    }
    return texts;
}

} // namespace

// The tests share one server and one signed-in account and run in the order they are declared. The
// first expects the fixture's tags unchanged; the second stores other ones, so later tests must
// read the current state and not compare with Own.
class MessageTagsTabTest : public QObject
{
    Q_OBJECT

private:
    Environment* m_env = nullptr;
    SettingsTest::LiveServer m_live;
    XIMSSAgent* m_alice = nullptr;

    QSharedPointer<Kestrune::Mail::MailSettings> settings() const
    {
        return m_alice->getPlugin<MailManager>()->getSettings();
    }

    /// The custom tags' titles of the mail page's tag menu.
    QStringList menuTitles(EmailMenu* menu) const
    {
        QStringList titles;
        // Each action carries its whole MessageTag in data(), so the title is read from there and
        // not from the widget drawn for it.
        for (MessageTagWidgetAction* chip : menu->messageTagsQWidgetActions())
            titles << chip->data().value<MessageTag>().title();
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = new Environment;
        m_env->reset();
        QVERIFY(m_live.start(fixture()));
        m_alice = m_live.signIn(QStringLiteral("alice"));
        QVERIFY(m_alice);
        QVERIFY(waitForAccount(m_alice, QStringLiteral("INBOX")));
        // Sign-in alone does not show that the preferences have arrived. The first test compares
        // the full list of lines, so wait until both own tags are loaded.
        QTRY_COMPARE_WITH_TIMEOUT(settings()->customMessageTags().size(), 2, 10000);
    }
    void cleanupTestCase()
    {
        SettingsTest::LiveServer::removeAccounts();
        delete m_env;
    }
    // Without this, prefWrites would also report what an earlier test sent.
    void init() { m_live.server.clearRequests(); }

    void builtInTagsAreReadOnlyAndTheOwnOnesEditable()
    {
        Window<MessageTagsTab> w(SettingsTabType::MessageTags);
        QVERIFY(w.tab);
        QCOMPARE(w.widget.treeView()->currentIndex().parent().data().toString(), QStringLiteral("Mail"));
        QCOMPARE(lineTexts(w.tab),
            (QStringList { "$label1 Important #ff0000 (built-in)", "$label2 Work #0000ff (built-in)",
                "$CustomTag3 Projects #00ff00", "$CustomTag7 Family #ffff00" }));
        const MessageTagLine* builtIn = w.tab->lines().constFirst();
        QVERIFY(!builtIn->titleEdit()->isEnabled());
        QVERIFY(!builtIn->colorButton()->isEnabled());
        // isVisibleTo asks about the button within its line, so the result does not depend on
        // whether the line itself is on screen.
        QVERIFY(!builtIn->removeButton()->isVisibleTo(builtIn));
        QVERIFY(builtIn->offsetLabel()->isVisibleTo(builtIn));
        const MessageTagLine* own = w.tab->lines().constLast();
        QVERIFY(own->titleEdit()->isEnabled());
        QVERIFY(own->removeButton()->isVisibleTo(own));
        QVERIFY(!own->offsetLabel()->isVisibleTo(own));
    }

    void appendedTagsTakeTheNextNumberAndSaveReachesTheMailMenu()
    {
        // The menu is made before the change and never rebuilt by the test, so "Travel" can only
        // appear in it if the menu follows the settings by itself.
        std::unique_ptr<EmailMenu> menu(EmailMenu::Create(nullptr));
        menu->updateMenuByAgentChanged(m_alice);
        QVERIFY(menuTitles(menu.get()).contains(QStringLiteral("Family")));

        Window<MessageTagsTab> w(SettingsTabType::MessageTags);
        // After 3 and 7 comes 8; a second append without saving counts the first.
        QTest::mouseClick(w.tab->appendButton(), Qt::LeftButton);
        QTest::mouseClick(w.tab->appendButton(), Qt::LeftButton);
        QList<MessageTagLine*> lines = w.tab->lines();
        QCOMPARE(lines.at(4)->messageTag().name(), QStringLiteral("$CustomTag8"));
        QCOMPARE(lines.at(5)->messageTag().name(), QStringLiteral("$CustomTag9"));
        QTest::keyClicks(lines.at(4)->titleEdit(), QStringLiteral("Travel"));
        lines.at(4)->setButtonColor(QColor(0x12, 0x34, 0x56));
        // Removing the other new one and "Family", then clearing the title of "Projects".
        QTest::mouseClick(lines.at(5)->removeButton(), Qt::LeftButton);
        QTest::mouseClick(lines.at(3)->removeButton(), Qt::LeftButton);
        // An empty title does not remove a tag: $CustomTag3 is expected in the stored list with an
        // empty title.
        lines.at(2)->titleEdit()->clear();

        QCOMPARE(w.save(), QStringList { QStringLiteral("Success save: Settings have been saved") });
        QTRY_COMPARE_WITH_TIMEOUT(settings()->customMessageTags(),
            (QVector<MessageTag> { MessageTag(QStringLiteral("$CustomTag3"), QColor(Qt::green), QString()),
                MessageTag(QStringLiteral("$CustomTag8"), QColor(0x12, 0x34, 0x56), QStringLiteral("Travel")) }),
            10000);
        // The built-in tags are never written: the stored value holds the own ones only.
        QTRY_VERIFY_WITH_TIMEOUT(
            prefWrites(m_live.server).join(QLatin1Char(' ')).contains(QStringLiteral("MessageTags=")), 10000);
        QCOMPARE(MessageTag::messageTagsFromXml(
                     m_alice->getPlugin<PrefSettingsManager>()->value(QStringLiteral("MessageTags"))),
            settings()->customMessageTags());
        // The mail page's tag menu follows.
        QTRY_VERIFY_WITH_TIMEOUT(menuTitles(menu.get()).contains(QStringLiteral("Travel")), 10000);
        QVERIFY(!menuTitles(menu.get()).contains(QStringLiteral("Family")));

        // Removing the highest number: the next name is one more than the highest left.
        w.revert();
        // Fetched again, since the old copy still holds the removed lines.
        lines = w.tab->lines();
        QTest::mouseClick(lines.constLast()->removeButton(), Qt::LeftButton);
        QTest::mouseClick(w.tab->appendButton(), Qt::LeftButton);
        // The tab held 3 and 8; with 8 removed the highest left is 3, so the new tag is 4,
        // although 8 is still stored. Nothing is saved after this.
        QCOMPARE(w.tab->lines().constLast()->messageTag().name(), QStringLiteral("$CustomTag4"));
    }

    void revertBringsARemovedTagBackAndForgetsTheRemoval()
    {
        Window<MessageTagsTab> w(SettingsTabType::MessageTags);
        // Counted here and not written as a number, because the test before has changed the stored
        // tags.
        const int before = w.tab->lines().size();
        QTest::mouseClick(w.tab->lines().constLast()->removeButton(), Qt::LeftButton);
        QTRY_COMPARE(w.tab->lines().size(), before - 1);
        w.revert();
        QCOMPARE(w.tab->lines().size(), before);
        // Taken before the save: a removal still remembered after the revert would make the save
        // drop this tag, and the comparison below would fail.
        const QVector<MessageTag> stored = settings()->customMessageTags();
        w.save();
        // Lets a late change reach the settings first. A waiting comparison would not help, as it
        // would pass at once on the still unchanged value.
        QCoreApplication::processEvents();
        QCOMPARE(settings()->customMessageTags(), stored);
    }

    void aCancelledColourKeepsTheOldOneAndAnInvalidColourIsIgnored()
    {
        // A line on its own, with neither window nor account, is enough here.
        MessageTagLine line(QStringLiteral("$CustomTag1"));
        line.setMessageTagType(MessageTagLine::Custom);
        line.setButtonColor(QColor(0xab, 0xcd, 0xef));
        // An invalid colour is what Qt's colour dialog returns when it is cancelled; both the
        // colour and the button's style sheet must stay at #abcdef.
        line.setButtonColor(QColor());
        QCOMPARE(line.buttonColor(), QColor(0xab, 0xcd, 0xef));
        QCOMPARE(line.colorButton()->styleSheet(), QStringLiteral("background-color: \"#abcdef\";"));
        QCOMPARE(line.messageTag().name(), QStringLiteral("$CustomTag1"));
    }
};

QTEST_MAIN(MessageTagsTabTest)
#include "tst_messagetagstab.moc"
