/*
 * Checks both directions of the presence, roster and vCard traffic: XML received is parsed into
 * typed messages, and requests built from arguments are written out as XML. The table tests pair a
 * data method with a test that fetches its columns by name; statuses, subscriptions and priorities
 * travel as plain ints, so the rows fix the numeric values of those enums too. Incoming rows go
 * through read<T>(), request rows through checkRequest() with a factory, the expected text and a
 * priority. The last test instead feeds messages into a live transaction by hand, to see which
 * callbacks run before and after the receiver object is destroyed.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/PresenceMessages.h"
#include "Types/Contacts/AddressPeer.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;

class TestPresenceMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void presence_data();
    void presence();
    void rosterItem_data();
    void rosterItem();
    void iqRead_data();
    void iqRead();
    void errorIm_data();
    void errorIm();
    void requestText_data();
    void requestText();
    void rosterListPassesItemsWhileReceiverLives();
};

// Values in a row must be streamed in the order of the addColumn() calls, because QtTest matches
// them by position and type. The last six expected values default to empty, 0 or false, so a row
// stands out only where its XML carries something.
void TestPresenceMessages::presence_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("statusMessage");
    QTest::addColumn<QString>("avatarHash");
    QTest::addColumn<QString>("jid");
    QTest::addColumn<int>("affiliation");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("subscribe");
    QTest::addColumn<bool>("registrationError");

    // The one row with peer, name and clientId; presence() finds it by looking for "peer=" in the
    // raw XML. A missing inner element gives status 0 and not a failed parse.
    QTest::newRow("no presence child") << QByteArray("<presence peer=\"a@x\" name=\"A\" clientId=\"c1\"/>") << 0
                                       << QString() << QString() << QString() << 0 << 0 << false << false;
    QTest::newRow("empty presence child") << QByteArray("<presence><presence/></presence>") << 0 << QString()
                                          << QString() << QString() << 0 << 0 << false << false;
    // The word "mobile" maps to 9, the numeric value of the status, so inserting a value before it
    // in the enum would break this row.
    QTest::newRow("mobile with message") << QByteArray(
        "<presence><presence>mobile</presence><status>On the road</status></presence>")
                                         << 9 << QStringLiteral("On the road") << QString() << QString() << 0 << 0
                                         << false << false;
    // A word the parser does not know falls back to 0, the same status as an empty or absent word.
    QTest::newRow("unknown word") << QByteArray("<presence><presence>sleeping</presence></presence>") << 0 << QString()
                                  << QString() << QString() << 0 << 0 << false << false;
    // A subscription request gets status -1, which keeps it apart from the 0 of an unknown word,
    // and also sets isSubscribe().
    QTest::newRow("subscribe") << QByteArray("<presence type=\"subscribe\"><presence>subscribe</presence></presence>")
                               << -1 << QString() << QString() << QString() << 0 << 0 << true << false;
    // With type="error" the status is still 0; the inner registration-required element is what
    // fills errorType().
    QTest::newRow("registration required")
        << QByteArray("<presence type=\"error\"><error><registration-required/></error></presence>") << 0 << QString()
        << QString() << QString() << 0 << 0 << false << true;
    // An error of another kind leaves errorType() empty, so callers cannot use an empty text as
    // proof that no error arrived.
    QTest::newRow("other error") << QByteArray("<presence type=\"error\"><error><forbidden/></error></presence>") << 0
                                 << QString() << QString() << QString() << 0 << 0 << false << false;
    // Owner and moderator both map to 2, and the avatar hash is taken from the photo inside the
    // same x element. The jid is kept whole, with its "/r" part.
    QTest::newRow("group-chat item and photo")
        << QByteArray("<presence><x xmlns=\"http://jabber.org/protocol/muc#user\"><photo>h1</photo>"
                      "<item jid=\"a@x/r\" affiliation=\"owner\" role=\"moderator\"/></x></presence>")
        << 0 << QString() << QStringLiteral("h1") << QStringLiteral("a@x/r") << 2 << 2 << false << false;
    // The middle step of both scales: member and participant give 1, between the 0 of absent
    // values and the 2 of the row above.
    QTest::newRow("member participant") << QByteArray("<presence><x xmlns=\"http://jabber.org/protocol/muc#user\">"
                                                      "<item jid=\"b@x\" affiliation=\"member\" role=\"participant\"/>"
                                                      "</x></presence>")
                                        << 0 << QString() << QString() << QStringLiteral("b@x") << 1 << 1 << false
                                        << false;
    // The first x element is empty and the photo sits in the second, so the hash stays empty: the
    // search does not go on to later x elements.
    QTest::newRow("photo in a second x is not read")
        << QByteArray("<presence><x xmlns=\"http://jabber.org/protocol/muc#user\"/><x><photo>h2</photo></x></presence>")
        << 0 << QString() << QString() << QString() << 0 << 0 << false << false;
    // Without the muc#user namespace the item is passed over as a whole: the jid is empty and
    // affiliation is 0 although the XML says owner.
    QTest::newRow("item without the group-chat namespace")
        << QByteArray("<presence><x><item jid=\"c@x\" affiliation=\"owner\"/></x></presence>") << 0 << QString()
        << QString() << QString() << 0 << 0 << false << false;
}

void TestPresenceMessages::presence()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, status);
    QFETCH(QString, statusMessage);
    QFETCH(QString, avatarHash);
    QFETCH(QString, jid);
    QFETCH(int, affiliation);
    QFETCH(int, role);
    QFETCH(bool, subscribe);
    QFETCH(bool, registrationError);

    const auto message = read<InMsg_Presence>(xml);
    // QVERIFY returns from the test on failure, so a message that could not be read is never
    // dereferenced below.
    QVERIFY(message);
    QCOMPARE(int(message->status()), status);
    QCOMPARE(message->statusMessage(), statusMessage);
    QCOMPARE(message->avatarHash(), avatarHash);
    QCOMPARE(message->xmppJid(), jid);
    // Needs no column of its own: a presence counts as XMPP presence exactly when the row expects
    // a jid.
    QCOMPARE(message->isXmppPresence(), !jid.isEmpty());
    QCOMPARE(message->xmppAffiliation(), affiliation);
    QCOMPARE(message->xmppRole(), role);
    QCOMPARE(message->isSubscribe(), subscribe);
    // The text is compared letter for letter, so any change to the wording in the message class
    // has to be repeated here.
    QCOMPARE(message->errorType(),
        registrationError ? QStringLiteral("Authentification error. Registration required.") : QString());
    if (xml.contains("peer=")) {
        QCOMPARE(message->peer(), QStringLiteral("a@x"));
        QCOMPARE(message->peerName(), QStringLiteral("A"));
        QCOMPARE(message->clientId(), QStringLiteral("c1"));
    }
}

// The subscription numbers in these rows are 0 for a pending ask, 1 for "to", 3 for "both", 5 for
// "remove" and 6 for whatever is not recognised.
void TestPresenceMessages::rosterItem_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("subscription");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("group");

    // The ask attribute is decisive: subscription="both" alone would give 3, but together with
    // ask="subscribe" the result is 0.
    QTest::newRow("ask wins over subscription")
        << QByteArray("<rosterItem peer=\"a@x\" ask=\"subscribe\" subscription=\"both\"/>") << 0 << true << QString();
    // Of several group elements the first one counts, so "Team" is kept and "2" is dropped.
    QTest::newRow("to") << QByteArray(
        "<rosterItem subscription=\"to\"><group>Team</group><group>2</group></rosterItem>")
                        << 1 << false << QStringLiteral("Team");
    QTest::newRow("both") << QByteArray("<rosterItem subscription=\"both\"/>") << 3 << false << QString();
    QTest::newRow("remove") << QByteArray("<rosterItem subscription=\"remove\"/>") << 5 << false << QString();
    // Matching is case-sensitive: "Both" ends up as 6, not 3.
    QTest::newRow("letter case differs") << QByteArray("<rosterItem subscription=\"Both\"/>") << 6 << false
                                         << QString();
    // An empty attribute and an absent one both give 6, the same as an unrecognised word.
    QTest::newRow("empty") << QByteArray("<rosterItem subscription=\"\"/>") << 6 << false << QString();
    QTest::newRow("absent") << QByteArray("<rosterItem/>") << 6 << false << QString();
}

void TestPresenceMessages::rosterItem()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, subscription);
    QFETCH(bool, ask);
    QFETCH(QString, group);

    const auto message = read<InMsg_RosterItem>(xml);
    QVERIFY(message);
    QCOMPARE(message->subscription(), subscription);
    QCOMPARE(message->getAsk(), ask);
    QCOMPARE(message->group(), group);
}

void TestPresenceMessages::iqRead_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("hasVCard");
    QTest::addColumn<QByteArray>("avatar");

    // The two ids differ on purpose: id() must return the iqid value 41, not the id value 9. The
    // avatar is the BINVAL text just as it stands in the XML, with no decoding on the way.
    QTest::newRow("result with photo") << QByteArray(
        "<iqRead id=\"9\" iqid=\"41\" peer=\"a@x\" type=\"result\"><vCard><PHOTO><BINVAL>QUJD</BINVAL>"
        "</PHOTO></vCard></iqRead>") << QStringLiteral("41")
                                       << true << QByteArray("QUJD");
    // A vCard without a photo still counts as a vCard; just the avatar is empty.
    QTest::newRow("result without photo") << QByteArray("<iqRead iqid=\"42\" type=\"result\"><vCard/></iqRead>")
                                          << QStringLiteral("42") << true << QByteArray();
    // The vCard element is present, yet hasVCard() must be false because the type is "error".
    QTest::newRow("error with a vCard") << QByteArray("<iqRead iqid=\"43\" type=\"error\"><vCard/></iqRead>")
                                        << QStringLiteral("43") << false << QByteArray();
    // There is no fallback from a missing iqid to the id attribute, so id() is empty and not "9".
    QTest::newRow("no iqid") << QByteArray("<iqRead id=\"9\" type=\"result\"/>") << QString() << false << QByteArray();
}

void TestPresenceMessages::iqRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, id);
    QFETCH(bool, hasVCard);
    QFETCH(QByteArray, avatar);

    const auto message = read<InMsg_IqRead>(xml);
    QVERIFY(message);
    QCOMPARE(message->id(), id);
    QCOMPARE(message->hasVCard(), hasVCard);
    QCOMPARE(message->avatar(), avatar);
    QCOMPARE(message->hasAvatar(), !avatar.isEmpty());
    // The message keeps its source element reachable, and its root name must survive the parse.
    QCOMPARE(QString::fromUtf8(message->rawXml().getName()), QStringLiteral("iqRead"));
}

void TestPresenceMessages::errorIm_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text");

    QTest::newRow("all four") << QByteArray(
        "<errorIM peer=\"a@x\" errorText=\"offline\" signalCode=\"480\" sendid=\"s1\"/>")
                              << QStringLiteral("Peer: 'a@x'; Error text: 'offline'; Signal code: '480'; SendId: 's1'");
    // Attributes that are absent show up as empty quotes, so the text keeps its four labelled
    // parts whatever was received.
    QTest::newRow("no sendid") << QByteArray("<errorIM peer=\"a@x\"/>")
                               << QStringLiteral("Peer: 'a@x'; Error text: ''; Signal code: ''; SendId: ''");
}

void TestPresenceMessages::errorIm()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    const auto message = read<InMsg_ErrorIm>(xml);
    QVERIFY(message);
    QCOMPARE(message->toQString(), text);
}

// Rows hold lambdas that create a transaction, so filling the table creates none. In the expected
// text %1 keeps the place of the request id, which is not fixed in advance.
void TestPresenceMessages::requestText_data()
{
    QTest::addColumn<TransactionFactory>("factory");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("priority");

    // Two reductions at once: Mobile with the flag off is written as "online", and StatusOnly
    // drops the text "x".
    QTest::newRow("presence status only, mobile flag off") << TransactionFactory([] {
        return new tran_SetPresence(
            XIMSS::PeerStatus::Mobile, false, QStringLiteral("x"), tran_SetPresence::StatusOnly);
    }) << QStringLiteral("<presenceSet id=\"%1\"><presence>online</presence></presenceSet>")
                                                           << int(Transaction::Normal);
    // The mobile flag does not touch Dnd, which stays "dnd", and the angle brackets of the text
    // are escaped. This row passes two more constructor arguments and expects High, while the
    // presence rows without them expect Normal.
    QTest::newRow("presence with message")
        << TransactionFactory([] {
               return new tran_SetPresence(XIMSS::PeerStatus::Dnd, true, QStringLiteral("busy <now>"),
                   tran_SetPresence::StatusWithMessage, nullptr, nullptr);
           })
        << QStringLiteral(
               "<presenceSet id=\"%1\"><presence>dnd</presence><status>busy &lt;now&gt;</status></presenceSet>")
        << int(Transaction::High);
    // The reverse of the first row: Online with the flag on becomes "mobile". StatusWithMessage
    // writes the status element even for an empty text, where StatusOnly leaves it out.
    QTest::newRow("presence online on a mobile, empty message") << TransactionFactory([] {
        return new tran_SetPresence(XIMSS::PeerStatus::Online, true, QString(), tran_SetPresence::StatusWithMessage);
    }) << QStringLiteral("<presenceSet id=\"%1\"><presence>mobile</presence><status></status></presenceSet>")
                                                                << int(Transaction::Normal);
    QTest::newRow("roster list") << TransactionFactory(
        [] { return new tran_RosterList(nullptr, nullptr, nullptr, nullptr); })
                                 << QStringLiteral("<rosterList id=\"%1\"/>") << int(Transaction::Normal);
    // An address peer without a display name is written with its address as the name, so the name
    // attribute is not empty.
    QTest::newRow("roster set, address peer without display name") << TransactionFactory([] {
        return new tran_RosterSet(QSharedPointer<AddressPeer>::create(QStringLiteral("b@x")), tran_RosterSet::SubBoth,
            QString(), nullptr, nullptr);
    }) << QStringLiteral("<rosterSet id=\"%1\" peer=\"b@x\" name=\"b@x\" subscription=\"subBoth\"/>")
                                                                   << int(Transaction::High);
    // A plain Peer gets no name attribute even though it was built with the name "C"; compare the
    // AddressPeer rows around it. A non-empty group becomes a child element.
    QTest::newRow("roster set, plain peer with group") << TransactionFactory([] {
        return new tran_RosterSet(QSharedPointer<Peer>::create(QStringLiteral("c@x"), QStringLiteral("C")),
            tran_RosterSet::Update, QStringLiteral("Друзья"), nullptr, nullptr);
    }) << QStringLiteral("<rosterSet id=\"%1\" peer=\"c@x\" subscription=\"update\"><group>Друзья</group></rosterSet>")
                                                       << int(Transaction::High);
    // The value 7 has no word, so the subscription attribute is left out altogether and the rest
    // of the request is still written.
    QTest::newRow("roster set, value outside the words") << TransactionFactory([] {
        return new tran_RosterSet(QSharedPointer<AddressPeer>::create(QStringLiteral("d@x"), QStringLiteral("D")),
            static_cast<tran_RosterSet::Subscription>(7), QString(), nullptr, nullptr);
    }) << QStringLiteral("<rosterSet id=\"%1\" peer=\"d@x\" name=\"D\"/>")
                                                         << int(Transaction::High);
    // The request id appears twice. The copy in iqid is the attribute that InMsg_IqRead returns
    // from id(), which lets a reply be matched to its request.
    QTest::newRow("vCard query") << TransactionFactory([] { return new tran_IqGetVCard(QStringLiteral("e@x")); })
                                 << QStringLiteral("<iqSend id=\"%1\" peer=\"e@x\" iqid=\"%1\" type=\"get\">"
                                                   "<vCard xmlns=\"vcard-temp\"/></iqSend>")
                                 << int(Transaction::Normal);
}

void TestPresenceMessages::requestText()
{
    QFETCH(TransactionFactory, factory);
    QFETCH(QString, expected);
    QFETCH(int, priority);
    QVERIFY(checkRequest(factory, expected, priority));
}

void TestPresenceMessages::rosterListPassesItemsWhileReceiverLives()
{
    // Held by a smart pointer so that the test can destroy the receiver in the middle, while the
    // transaction lives on.
    auto receiver = std::make_unique<QObject>();
    QStringList seen;
    tran_RosterList transaction(
        [&seen](QSharedPointer<InMsg_RosterItem> i) { seen.append(QStringLiteral("item:") + i->peer()); },
        [&seen](QSharedPointer<InMsg_Presence> p) { seen.append(QStringLiteral("presence:") + p->peer()); },
        receiver.get(), nullptr);
    // Items and presences go to separate callbacks, told apart in the list by their prefix; the
    // alert is a type that neither callback takes and must leave no trace.
    transaction.processInMessage(message("<rosterItem peer=\"a@x\"/>"));
    transaction.processInMessage(message("<presence peer=\"b@x\"/>"));
    transaction.processInMessage(message("<alert>ignored</alert>"));
    // From here on the transaction has to notice that its receiver is gone: the item from c@x is
    // processed but must not be added to the list.
    receiver.reset();
    transaction.processInMessage(message("<rosterItem peer=\"c@x\"/>"));
    QCOMPARE(seen, (QStringList { "item:a@x", "presence:b@x" }));

    // This transaction is never sent; the getters have to give back the constructor arguments
    // unchanged.
    tran_SetPresence presence(XIMSS::PeerStatus::Away, false, QStringLiteral("m"), tran_SetPresence::StatusWithMessage);
    QCOMPARE(presence.getStatus(), XIMSS::PeerStatus::Away);
    QCOMPARE(presence.getStatusMessage(), QStringLiteral("m"));
    QCOMPARE(presence.getType(), tran_SetPresence::StatusWithMessage);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPresenceMessages)
#include "tst_presencemessages.moc"
