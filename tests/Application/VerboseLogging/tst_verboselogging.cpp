// What "--verbose" lets into the network log: XIMSS traffic without passwords, S/MIME key
// passwords, message parts or instant-message texts, also when the logged text is cut short.

#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QtSql/QSqlDatabase>
#include <QtTest/QtTest>

// Feeds XIMSS fragments to maskedForLog() and compares the whole returned text, so that lost
// surroundings are noticed as well as leaked secrets. Each row of the _data slot carries the
// traffic, the expected log text and the secret, and Qt Test runs the slot of the same name once
// per row. No connection is opened: the manager is built only to call this one method.
class VerboseLoggingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secretsAndBodiesAreMasked_data()
    {
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("secret");
        // In the password rows the attribute value alone becomes "..."; id, userName and mode stay
        // readable.
        QTest::newRow("login password") << R"(<login id="1" userName="anna" password="s3cret!"/>)"
                                        << R"(<login id="1" userName="anna" password="..."/>)"
                                        << "s3cret!";
        QTest::newRow("S/MIME unlock") << R"(<SMIMEUnlock id="2" password="keypass"/>)"
                                       << R"(<SMIMEUnlock id="2" password="..."/>)"
                                       << "keypass";
        QTest::newRow("S/MIME key creation") << R"(<SMIMESet id="3" mode="new" password="newkey"/>)"
                                             << R"(<SMIMESet id="3" mode="new" password="..."/>)"
                                             << "newkey";
        QTest::newRow("submitted mail")
            << R"(<messageSubmit id="4"><EMail><subject>Hi</subject><MIME type="text" subtype="plain">Dear Bob, the code is 4711</MIME></EMail></messageSubmit>)"
            << R"(<messageSubmit id="4"><EMail><subject>Hi</subject><MIME type="text" subtype="plain">...</MIME></EMail></messageSubmit>)"
            << "4711";
        // Masking runs from an opening MIME tag to the first closing one. The outer part therefore
        // swallows the first inner part, the HTML part is masked by itself, and the last closing
        // tag stays in the text.
        QTest::newRow("multipart mail")
            << R"(<folderMessage id="5"><EMail><MIME type="multipart"><MIME type="text">plain 4711</MIME><MIME type="text" subtype="html">html 4711</MIME></MIME></EMail></folderMessage>)"
            << R"(<folderMessage id="5"><EMail><MIME type="multipart">...</MIME><MIME type="text" subtype="html">...</MIME></MIME></EMail></folderMessage>)"
            << "4711";
        // The input stops inside the part. The expected text still hides everything after the
        // opening tag and gains a closing MIME tag, while EMail and messageAppend stay open. The
        // secret is "Dear Bob" because the number itself is cut to 47.
        QTest::newRow("text cut inside a part")
            << R"(<messageAppend id="6"><EMail><MIME type="text">Dear Bob, the code is 47)"
            << R"(<messageAppend id="6"><EMail><MIME type="text">...</MIME>)"
            << "Dear Bob";
        QTest::newRow("instant message") << R"(<sendIM id="7" peer="bob@example"><body>meet at 4711</body></sendIM>)"
                                         << R"(<sendIM id="7" peer="bob@example"><body>...</body></sendIM>)"
                                         << "4711";
        // Attributes on the body tag must neither prevent the masking nor get lost.
        QTest::newRow("received instant message")
            << R"(<readIM peer="bob@example" type="chat"><body xml:lang="en">meet at 4711</body></readIM>)"
            << R"(<readIM peer="bob@example" type="chat"><body xml:lang="en">...</body></readIM>)"
            << "4711";
        // A self-closing part has no content. Taken for an opening tag, it would hide the subject
        // that follows.
        QTest::newRow("empty part keeps what follows") << R"(<EMail><MIME type="text"/><subject>Hi</subject></EMail>)"
                                                       << R"(<EMail><MIME type="text"/><subject>Hi</subject></EMail>)"
                                                       << "";
    }
    void secretsAndBodiesAreMasked()
    {
        QFETCH(QString, traffic);
        QFETCH(QString, logged);
        QFETCH(QString, secret);
        // Default connection data and an invalid database are enough here, as nothing is sent or
        // stored.
        XIMSSNetworkManager network(QSharedPointer<XIMSSConnectionInfo>::create(), QSqlDatabase(), nullptr);
        const QString masked = network.maskedForLog(traffic);
        QCOMPARE(masked, logged);
        // Every string contains the empty string, so the row without a secret would fail this
        // check.
        if (!secret.isEmpty()) {
            QVERIFY(!masked.contains(secret));
        }
    }
};

QTEST_GUILESS_MAIN(VerboseLoggingTest)
#include "tst_verboselogging.moc"
