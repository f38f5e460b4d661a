/*
 * Checks how a readIM element becomes an InMsg_ReadIM. Each row pairs one XML text with the field
 * values expected from it, and a single test body parses the text and compares them. Several rows
 * are about precedence: when an element carries more than one sign of what it is, one decides the
 * kind while the others may still fill their own fields.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/MessengerInMessages.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;
using Kestrune::Messenger::InMsg_ReadIM;

class TestMessengerInMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readIM_data();
    void readIM();
};

void TestMessengerInMessages::readIM_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Holds the enumerator as an int, which Qt Test can store without the enum being declared as a
    // metatype.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("groupChat");
    QTest::addColumn<bool>("carbon");
    QTest::addColumn<QString>("peerName");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("subject");

    QTest::newRow("one-to-one message") << QByteArray(
        "<readIM peer=\"a@x\" peerName=\"Anna\" clientID=\"c1\" type=\"chat\"><body>Привет &amp; пока</body></readIM>")
                                        << int(InMsg_ReadIM::Message) << false << false << QStringLiteral("Anna")
                                        << QStringLiteral("c1") << QStringLiteral("Привет & пока") << QString();
    // The peer's chatgroup prefix makes this a group chat despite type="chat". The name is then
    // taken from clientID, so "bob" wins over "G" and clientId stays empty.
    QTest::newRow("chat to a chatgroup peer is a group chat")
        << QByteArray("<readIM peer=\"chatgroup-7@x\" peerName=\"G\" clientID=\"bob\" type=\"chat\"/>")
        << int(InMsg_ReadIM::Message) << true << false << QStringLiteral("bob") << QString() << QString() << QString();
    QTest::newRow("capital C is no group")
        << QByteArray("<readIM peer=\"Chatgroup-7@x\" type=\"chat\"/>") << int(InMsg_ReadIM::Message) << false << false
        << QString() << QString() << QString() << QString();
    // The composing sign decides the kind, yet the body is still read. type="groupchat" is enough
    // for a group chat, without any peer.
    QTest::newRow("composing with body") << QByteArray("<readIM type=\"groupchat\"><composing/><body>b</body></readIM>")
                                         << int(InMsg_ReadIM::Composing) << true << false << QString() << QString()
                                         << QStringLiteral("b") << QString();
    QTest::newRow("gone and subject") << QByteArray("<readIM><gone/><subject>New topic</subject></readIM>")
                                      << int(InMsg_ReadIM::Subject) << false << false << QString() << QString()
                                      << QString() << QStringLiteral("New topic");
    // The invite outranks the subject, which itself outranks gone in the row above; subject is
    // filled all the same. peerName comes from the invite's from attribute.
    QTest::newRow("invite and subject") << QByteArray(
        "<readIM><subject>s</subject><x><invite from=\"boss@x\"/></x></readIM>")
                                        << int(InMsg_ReadIM::Invite) << false << false << QStringLiteral("boss@x")
                                        << QString() << QString() << QStringLiteral("s");
    QTest::newRow("room deleted") << QByteArray("<readIM><messageInfo><type>roomDeleted</type></messageInfo></readIM>")
                                  << int(InMsg_ReadIM::RoomDeleted) << false << false << QString() << QString()
                                  << QString() << QString();
    QTest::newRow("active beats room deleted")
        << QByteArray("<readIM><active/><messageInfo><type>roomDeleted</type></messageInfo></readIM>")
        << int(InMsg_ReadIM::Active) << false << false << QString() << QString() << QString() << QString();
    QTest::newRow("paused") << QByteArray("<readIM><paused/></readIM>") << int(InMsg_ReadIM::Paused) << false << false
                            << QString() << QString() << QString() << QString();
    QTest::newRow("carbon copy") << QByteArray("<readIM carbonFromInstance=\"2\"/>") << int(InMsg_ReadIM::Message)
                                 << false << true << QString() << QString() << QString() << QString();
    // The attribute's presence is not enough to make a carbon copy; it needs a value.
    QTest::newRow("empty carbon attribute")
        << QByteArray("<readIM carbonFromInstance=\"\"/>") << int(InMsg_ReadIM::Message) << false << false << QString()
        << QString() << QString() << QString();
}

void TestMessengerInMessages::readIM()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, kind);
    QFETCH(bool, groupChat);
    QFETCH(bool, carbon);
    QFETCH(QString, peerName);
    QFETCH(QString, clientId);
    QFETCH(QString, body);
    QFETCH(QString, subject);

    const auto message = read<InMsg_ReadIM>(xml);
    // Checked first, because the comparisons below go through the pointer.
    QVERIFY(message);
    QCOMPARE(int(message->kind), kind);
    QCOMPARE(message->isGroupChat, groupChat);
    QCOMPARE(message->isCarbon, carbon);
    // QString compares null and empty as equal, so QString() in a row covers both a missing and an
    // empty value.
    QCOMPARE(message->peerName, peerName);
    QCOMPARE(message->clientId, clientId);
    QCOMPARE(message->body, body);
    QCOMPARE(message->subject, subject);
}

QTEST_GUILESS_MAIN(TestMessengerInMessages)
#include "tst_messengerinmessages.moc"
