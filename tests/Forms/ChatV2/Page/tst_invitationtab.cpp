// The invitation tab: who invited the user into which group, both names as text, and the two
// buttons that ask the page to join or decline.

#include "../ChatModelsTestSupport.h"

#include "ChatV2/Invitation.h"
#include "Forms/ChatV2/Widgets/InvitationTabWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

// Puts chats carrying an invitation into an InvitationTabWidget and checks what the tab shows and
// emits. The test functions build their chat through one shared helper, hand it to the tab with
// setChat, then look up the label and the buttons by object name. The sentence is compared as rich
// text, with hostile names also rendered back to plain text. Clicks are observed through signal
// spies, and clear is checked last, once a chat has been set.
class InvitationTabTest : public QObject
{
    Q_OBJECT

private:
    // The returned reference comes from the account, so the tests declare the account before the
    // tab: locals are destroyed in reverse order, and the tab goes first.
    ChatItem& invitedGroup(ChatModelsTest::Account& account, const QString& inviter, const QString& subject)
    {
        ChatV2::ChatInfo info = ChatModelsTest::chat(QStringLiteral("g1"), ChatV2::ChatType::Group, subject);
        ChatV2::Invitation invitation;
        invitation.inviter = ChatV2::User(QStringLiteral("carol@example.test"), inviter);
        invitation.invited = ChatModelsTest::at(1);
        info.setInvitation(invitation);
        return account.add(info);
    }

private Q_SLOTS:
    void theSentenceNamesTheInviterInTheAccentColourAndTheGroup()
    {
        ChatModelsTest::Account account;
        InvitationTabWidget tab;
        tab.setChat(invitedGroup(account, QStringLiteral("Carol Jensen"), QStringLiteral("Team")));
        const QString accent = ThemeManager::instance()->colorString(ColorName::Accent);
        auto* text = tab.findChild<QLabel*>(QStringLiteral("lblText"));
        // QVERIFY leaves the test function on failure, so a missing label is never dereferenced
        // below.
        QVERIFY(text);
        // The accent colour is read from the theme at run time, so the expected markup holds no
        // fixed colour. Only the inviter's span carries it; the group's span has just the weight.
        QCOMPARE(text->text(),
            QStringLiteral("<span style=\"font-weight: 500; color: %1\">Carol Jensen</span> invites you to join "
                           "<span style=\"font-weight: 500;\">Team</span>")
                .arg(accent));
        QCOMPARE(text->textFormat(), Qt::RichText);
        QVERIFY(tab.chat());
        // chatName is the identifier "g1", not the subject "Team" shown in the sentence.
        QCOMPARE(tab.chat()->chatName(), QStringLiteral("g1"));
    }

    // Names come from other people: markup in them shows as the characters typed.
    void markupInTheNamesIsShownAsText()
    {
        ChatModelsTest::Account account;
        InvitationTabWidget tab;
        tab.setChat(invitedGroup(account, QStringLiteral("<img src=x>Eve"), QStringLiteral("<b>Bold</b> & co")));
        auto* text = tab.findChild<QLabel*>(QStringLiteral("lblText"));
        QVERIFY(!text->text().contains(QLatin1String("<img")));
        QVERIFY(!text->text().contains(QLatin1String("<b>")));
        QVERIFY(text->text().contains(QLatin1String("&lt;img src=x&gt;Eve")));
        QVERIFY(text->text().contains(QLatin1String("&lt;b&gt;Bold&lt;/b&gt; &amp; co")));
        // Parsing the label's HTML back shows that names were escaped exactly once: a second pass
        // would leave "&lt;b&gt;" visible instead of "<b>".
        QTextDocument shown;
        shown.setHtml(text->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("<img src=x>Eve invites you to join <b>Bold</b> & co"));
    }

    void joinAndDeclineAskThePageAndClearForgetsTheChat()
    {
        ChatModelsTest::Account account;
        InvitationTabWidget tab;
        tab.setChat(invitedGroup(account, QStringLiteral("Carol"), QStringLiteral("Team")));
        // The spies must exist before the clicks, because a spy counts only signals emitted after
        // it was made.
        QSignalSpy accepted(&tab, &InvitationTabWidget::accept);
        QSignalSpy declined(&tab, &InvitationTabWidget::decline);
        auto* join = tab.findChild<PrimaryButton*>(QStringLiteral("btnJoin"));
        auto* decline = tab.findChild<MainButton*>(QStringLiteral("btnDecline"));
        QVERIFY(join && decline);
        QCOMPARE(join->text(), QStringLiteral("Join"));
        QCOMPARE(decline->text(), QStringLiteral("Decline"));
        QCOMPARE(join->glyph(), std::optional<LibFontAwesome::Glyph>(LibFontAwesome::Glyph(0xF090)));
        QCOMPARE(decline->glyph(), std::optional<LibFontAwesome::Glyph>(LibFontAwesome::Glyph(0xF00D)));
        QTest::mouseClick(join, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // Rules out a join click that also declines.
        QCOMPARE(declined.count(), 0);
        QTest::mouseClick(decline, Qt::LeftButton);
        QCOMPARE(declined.count(), 1);

        // The sentence is kept before clear, since clear drops the chat but leaves the last text
        // in the label.
        const QString shown = tab.findChild<QLabel*>(QStringLiteral("lblText"))->text();
        tab.clear();
        QVERIFY(!tab.chat());
        QCOMPARE(tab.findChild<QLabel*>(QStringLiteral("lblText"))->text(), shown);
    }
};

QTEST_MAIN(InvitationTabTest)
#include "tst_invitationtab.moc"
