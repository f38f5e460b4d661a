/*
 * Checks MessageTag from its naming rule up to the tags found on a whole message. The naming and
 * IMAP name tests are table driven: a _data slot fills rows and the slot of the same name runs
 * once per row. The remaining tests build their tags by hand and compare the outcome of XML
 * conversion, list comparison and title translation. The interface language belongs to a shared
 * LanguageManager, so the test that switches it ends by selecting English again for whatever runs
 * next.
 */
#include "Agent/XIMSSAgent.h"
#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Mail/MessageTag.h"
#include "Utils/LanguageManager.h"

#include <QRegularExpression>
#include <QTest>

using namespace Kestrune::Mail;

class tst_MessageTag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        // Flag names are matched with regard to case: "Seen" is refused here, while "draft" in the
        // next row is an ordinary name.
        QTest::newRow("flag name") << "Seen" << false;
        QTest::newRow("flag name in lower case") << "draft" << true;
        QTest::newRow("round bracket") << "a(b" << false;
        QTest::newRow("percent sign") << "50%" << false;
        QTest::newRow("double quote") << "say\"" << false;
        QTest::newRow("curly bracket") << "{x" << false;
        QTest::newRow("empty") << "" << false;
        // A blank inside a name is accepted, although the empty name above is not.
        QTest::newRow("blanks") << "my tag" << true;
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // Colour and title are the same for each row, so the name alone decides the result; the
        // empty title does not make a tag invalid, or "draft" would fail too.
        QCOMPARE(MessageTag(name, Qt::red, QString()).isValid(), valid);
    }

    void xmlRoundTrip()
    {
        // The ampersand has to be escaped on writing and restored on reading, and the second tag
        // covers an empty title. Three different colour bytes, 12, ab and ef, would show up a
        // swapped channel.
        const QVector<MessageTag> tags { MessageTag(QStringLiteral("$CustomTag0"), QColor(0x12, 0xab, 0xef),
                                             QStringLiteral("Mine & yours")),
            MessageTag(QStringLiteral("$CustomTag1"), QColor(Qt::red), QString()) };
        const QString xml = MessageTag::messageTagsToXml(tags, false);
        // Pins the stored layout: an outer subKey keyed by the tag's name, holding one subKey per
        // property with the colour first. Changing it would leave tags stored in this form
        // unreadable to a reader of the new one.
        QVERIFY(xml.startsWith(
            QStringLiteral("<MessageTags><subKey key=\"$CustomTag0\"><subKey key=\"color\">#12abef</subKey>")));
        QVERIFY(!xml.contains(QLatin1Char('\n')));
        QCOMPARE(MessageTag::messageTagsFromXml(xml), tags);
    }

    void readingSkipsOtherElements()
    {
        // The unknown element between the two tags is passed over without ending the read, and "b"
        // still counts as a tag though it has neither title nor colour.
        const QString xml = QStringLiteral("<MessageTags><subKey key=\"a\"><subKey key=\"title\">A</subKey></subKey>"
                                           "<other/><subKey key=\"b\"/></MessageTags>");
        const QVector<MessageTag> tags = MessageTag::messageTagsFromXml(xml);
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.at(0).title(), QStringLiteral("A"));
        QVERIFY(
            MessageTag::messageTagsFromXml(QStringLiteral("<MessageTag><subKey key=\"a\"/></MessageTag>")).isEmpty());
        // The expected message must be announced before the call that logs it, and the test fails
        // if it never comes. The root element is left unclosed, so parsing fails and the result is
        // an empty list.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("^Parse failed! Error message .* Line: 1 Column: ")));
        QVERIFY(MessageTag::messageTagsFromXml(QStringLiteral("<MessageTags>")).isEmpty());
    }

    void imapNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("generated");
        QTest::newRow("empty list") << QStringList() << "$CustomTag0";
        // The new number is the highest one found plus one: 0 and 5 give 6, and the free numbers 1
        // to 4 stay unused.
        QTest::newRow("gap is not reused") << QStringList { "$CustomTag0", "$CustomTag5" } << "$CustomTag6";
        QTest::newRow("no prefix") << QStringList { "$label1", "Work" } << "$CustomTag0";
        QTest::newRow("not a number") << QStringList { "$CustomTagX", "$CustomTag2" } << "$CustomTag3";
        // The part after the prefix is read as a signed number, so -5 is the highest here and -5 +
        // 1 gives -4.
        QTest::newRow("signed number") << QStringList { "$CustomTag-5" } << "$CustomTag-4";
        // The first number is the largest a signed 64-bit integer holds, and adding one would
        // overflow. It is passed over, which leaves 0 as the highest and 1 as the result.
        QTest::newRow("largest number") << QStringList { "$CustomTag9223372036854775807", "$CustomTag0" }
                                        << "$CustomTag1";
    }
    void imapNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, generated);
        QVector<MessageTag> tags;
        for (const QString& name : names) {
            tags << MessageTag(name, Qt::red, name);
        }
        QCOMPARE(MessageTag::generateImapName(tags), generated);
    }

    void listEquality()
    {
        const MessageTag a(QStringLiteral("a"), Qt::red, QStringLiteral("A"));
        const MessageTag b(QStringLiteral("b"), Qt::blue, QStringLiteral("B"));
        // The order of the tags does not count.
        QVERIFY(MessageTag::equal(QVector<MessageTag> { a, b }, QVector<MessageTag> { b, a }));
        // The copy keeps the name and title of b and differs in colour alone, which is enough to
        // make the lists unequal.
        MessageTag otherColour = b;
        otherColour.setColor(Qt::green);
        QVERIFY(!MessageTag::equal(QVector<MessageTag> { a, b }, QVector<MessageTag> { a, otherColour }));
        QVERIFY(MessageTag::equal(QVector<MessageTag> {}, QVector<MessageTag> {}));
    }

    void localeTitle()
    {
        QCOMPARE(
            MessageTag(QStringLiteral("x"), Qt::red, QStringLiteral("Later")).localeTitle(), QStringLiteral("Later"));
        QCOMPARE(
            MessageTag(QStringLiteral("x"), Qt::red, QStringLiteral("later")).localeTitle(), QStringLiteral("later"));
    }

    // A built-in tag's title follows the interface language while the program runs; a
    // title of the user's own stays as it is.
    void localeTitleFollowsTheInterfaceLanguage()
    {
        LanguageManager& languages = LanguageManager::instance();
        const MessageTag later(QStringLiteral("$label5"), Qt::red, QStringLiteral("Later"));
        const MessageTag own(QStringLiteral("x"), Qt::red, QStringLiteral("Invoices"));
        languages.setCurrentLanguage(QStringLiteral("English"));
        QCOMPARE(later.localeTitle(), QStringLiteral("Later"));
        languages.setCurrentLanguage(QStringLiteral("German"));
        QCOMPARE(later.localeTitle(), QStringLiteral("Später"));
        languages.setCurrentLanguage(QStringLiteral("Russian"));
        QCOMPARE(later.localeTitle(), QStringLiteral("Позже"));
        QCOMPARE(own.localeTitle(), QStringLiteral("Invoices"));
        // The same constant tag has now gone through three languages and back, so the title is
        // worked out at each call and not stored in the tag.
        languages.setCurrentLanguage(QStringLiteral("English"));
        QCOMPARE(later.localeTitle(), QStringLiteral("Later"));
    }

    void tagsOfAMessage()
    {
        // Mixes a system flag, a keyword with a known tag and a word that no tag matches.
        auto email = QSharedPointer<EMail>::create();
        email->setFlagsString(QStringLiteral("Draft,$label1,unknown"));
        QVERIFY(MessageTag::messageTagsFrom(email).isEmpty()); // no current account yet

        // The manager is given a pointer to the agent, so the agent is declared first and is
        // destroyed last.
        Kestrune::Environment::XIMSSAgent agent;
        MailManager manager(&agent);
        const QVector<MessageTag> tags = MessageTag::messageTagsFrom(email, manager.getSettings());
        // Three flags give two tags, as "unknown" is dropped. "Important" comes before the draft
        // tag although Draft stands first in the flags string, so callers can't rely on that
        // string's order.
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.at(0).title(), QStringLiteral("Important"));
        QVERIFY(tags.at(1).isDraft());
        QCOMPARE(tags.at(1).title(), QStringLiteral("DRAFT"));
        // A tag found on a message may still fail isValid, so that check can't be used to filter
        // what the lookup returns.
        QVERIFY(!tags.at(1).isValid());
    }
};

QTEST_MAIN(tst_MessageTag)
#include "tst_messagetag.moc"
