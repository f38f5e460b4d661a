/*
 * Checks the message that RecallMail builds to call back one already sent. Each test passes a sent
 * message and an agent holding an account record to createEmail, then looks at the fields of the
 * result or at the XML it writes. The application settings are a shared object, so initTestCase
 * installs a temporary file before the tests run, and the test that sets a time zone there removes
 * it again.
 */
#include "Agent/XIMSSAgent.h"
#include "Mail/MailXml_p.h"
#include "Mail/RecallMail.h"
#include "Settings/ApplicationSettings.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Kestrune::Mail;

class tst_RecallMail : public QObject
{
    Q_OBJECT

private:
    // The sender has an address but no display name, so a name found in the recall must come from
    // the account. To, Cc and Bcc are all filled to show which of them is carried over.
    static QSharedPointer<EMail> sentMessage()
    {
        auto sent = QSharedPointer<EMail>::create(Address(QStringLiteral("ann@x.org"), QString()));
        sent->setSubject(QStringLiteral("Budget"));
        sent->setMessageId(QStringLiteral("<m1@x.org>"));
        sent->setTo(AddressCollection { Address(QStringLiteral("to@x.org"), QString()) });
        sent->setCc(AddressCollection { Address(QStringLiteral("cc@x.org"), QString()) });
        sent->setBcc(AddressCollection { Address(QStringLiteral("bcc@x.org"), QString()) });
        return sent;
    }

    static QSharedPointer<XIMSSConnectionInfo> account(const QString& user, const QString& realName)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(user);
        info->setRealName(realName);
        return info;
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        ApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    }

    // The recall is dated now, in the zone the user chose rather than the system's.
    void recallIsDatedNowInTheUsersZone()
    {
        // This zone is an unlikely system setting, which lets the id comparison below tell the
        // user's choice from the system's zone.
        ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), QByteArrayLiteral("Pacific/Chatham"));
        Kestrune::Environment::XIMSSAgent sending(account(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        // A second of slack on both sides allows for a time without milliseconds: a recall made at
        // 10:00:00.700 but stored as 10:00:00 still lies after 09:59:59.700. The comparisons are
        // between instants, so the differing zones don't matter.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto recall = RecallMail::createEmail(sentMessage(), &sending);
        QVERIFY(recall);
        QCOMPARE(recall->dateTime().timeZone().id(), QByteArrayLiteral("Pacific/Chatham"));
        QVERIFY(recall->dateTime() >= before);
        QVERIFY(recall->dateTime() <= QDateTime::currentDateTimeUtc().addSecs(1));
        // The settings outlive this test, and a value left behind would date the recalls of later
        // tests in this zone.
        ApplicationSettings::instance()->remove(QStringLiteral("TimeZone"));
    }

    void recallFromTheSendingAccount()
    {
        Kestrune::Environment::XIMSSAgent sending(account(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        // A second account, created later and never passed on, shows that the sender is taken from
        // the agent given and not from the newest one.
        Kestrune::Environment::XIMSSAgent other(account(QStringLiteral("bob@y.org"), QStringLiteral("Bob")));
        const auto recall = RecallMail::createEmail(sentMessage(), &sending);
        QVERIFY(recall);
        QCOMPARE(recall->getFrom(), Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        QCOMPARE(recall->getSubject(), QStringLiteral("Recall: Budget"));
        QCOMPARE(recall->getTo().toString(), QStringLiteral("to@x.org"));
        // The recall is addressed to the To recipients; those in Cc and Bcc are not taken over.
        QVERIFY(recall->getCc().isEmpty());
        QVERIFY(recall->getBcc().isEmpty());
        QCOMPARE(int(recall->getFlags()), int(EMailFlag::Seen));
        QCOMPARE(recall->getPriority(), 1);

        XMLNode top = XMLNode::createXMLTopNode("sendMessage");
        recall->applyToXML(top, EMailAttribute::None, QString(), {});
        const QString xml = Xml::toText(top, 0);
        // The header names the message to recall by its id, whose angle brackets must be escaped
        // to survive as text in XML. The blank before "recall" is part of the expected value.
        QVERIFY(xml.contains(QStringLiteral("<X-Special-Delivery> recall &lt;m1@x.org&gt;</X-Special-Delivery>")));
        // Priority 1, checked above on the object, is written as the word High.
        QVERIFY(xml.contains(QStringLiteral("<Pty>High</Pty>")));
        QVERIFY(xml.contains(
            QStringLiteral("<MIME type=\"text\" subtype=\"plain\" charset=\"utf-8\">Ann wants to recall")));
    }

    void bodySignedWithUserNameWithoutDisplayName()
    {
        // With an empty real name the user name takes its place. The whole text is compared, so
        // any change of wording has to be made here as well.
        QCOMPARE(QString::fromUtf8(RecallMail::mailText(account(QStringLiteral("ann@x.org"), QString()))),
            QStringLiteral("ann@x.org wants to recall a email sent earlier.\nIt was sent by mistake."));
    }

    void noAccountNoMessage()
    {
        // A missing agent and an agent without an account record both give a null message, so
        // callers have to test the result before using it.
        QVERIFY(RecallMail::createEmail(sentMessage(), nullptr).isNull());
        Kestrune::Environment::XIMSSAgent noRecord;
        QVERIFY(RecallMail::createEmail(sentMessage(), &noRecord).isNull());
    }
};

QTEST_MAIN(tst_RecallMail)
#include "tst_recallmail.moc"
