/*
 * Checks how database, generic and server errors are turned into text, and how NotificationError
 * carries one of them as its details next to a header and a text. The expected strings are
 * compared literally, so labels, separators and the word 'empty' for missing parts are fixed here.
 * Setters that refuse bad input are checked twice: for the warning they log and for the old value
 * they keep.
 */
#include "Database/ErrorInfo.h"
#include "Database/NotificationError.h"

#include <QtTest>

Q_DECLARE_METATYPE(QSqlError)

class ErrorInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void databaseErrorTexts_data()
    {
        QTest::addColumn<QSqlError>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("no error") << QSqlError()
                                  << "Error type: 'QSqlError::NoError'; Database text: 'empty'; Driver text: 'empty'; "
                                     "Native error code: 'empty'; Text: 'empty'";
        // QSqlError takes the driver text first, but its combined text puts the database text
        // first: "no such table: T" and then "Unable to fetch row", joined by a blank.
        QTest::newRow("statement error")
            << QSqlError("Unable to fetch row", "no such table: T", QSqlError::StatementError, "1")
            << "Error type: 'QSqlError::StatementError'; Database text: 'no such table: T'; Driver text: 'Unable to "
               "fetch row'; Native error code: '1'; Text: 'no such table: T Unable to fetch row'";
        QTest::newRow("connection error, driver text only")
            << QSqlError("Cannot open", QString(), QSqlError::ConnectionError)
            << "Error type: 'QSqlError::ConnectionError'; Database text: 'empty'; Driver text: 'Cannot open'; Native "
               "error code: 'empty'; Text: 'Cannot open'";
        QTest::newRow("transaction") << QSqlError("d", "b", QSqlError::TransactionError, "5")
                                     << "Error type: 'QSqlError::TransactionError'; Database text: 'b'; Driver text: "
                                        "'d'; Native error code: '5'; Text: 'b d'";
        QTest::newRow("unknown") << QSqlError("d", QString(), QSqlError::UnknownError)
                                 << "Error type: 'QSqlError::UnknownError'; Database text: 'empty'; Driver text: 'd'; "
                                    "Native error code: 'empty'; Text: 'd'";
    }

    void databaseErrorTexts()
    {
        QFETCH(QSqlError, error);
        QFETCH(QString, text);
        const DBErrorInfo info(error);
        QCOMPARE(info.toQString(), text);
        // Emptiness hangs on the error type and not on the texts, so the UnknownError row counts
        // as filled.
        QCOMPARE(info.isEmpty(), error.type() == QSqlError::NoError);
        QCOMPARE(info.isValid(), error.isValid());
    }

    void guardedSetters()
    {
        DBErrorInfo info(QSqlError("d", "b", QSqlError::StatementError));
        // Has to be announced before setError(), which logs it. The invalid error is refused, and
        // the database text "b" from the constructor stays.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"value\" ' is not valid!");
        info.setError(QSqlError());
        QCOMPARE(info.error().databaseText(), QStringLiteral("b"));
        info.setError(QSqlError("x", "y", QSqlError::ConnectionError));
        QCOMPARE(info.error().type(), QSqlError::ConnectionError);

        GenericErrorInfo generic("Disk full");
        QCOMPARE(generic.toQString(), QStringLiteral("Error text: 'Disk full'"));
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"value\" ' is empty!");
        generic.setText(QString());
        QCOMPARE(generic.text(), QStringLiteral("Disk full"));
        // The constructor accepts an empty text although setText() refuses it, so an empty object
        // can be created but not reached through the setter.
        QVERIFY(GenericErrorInfo(QString()).isEmpty());
        QCOMPARE(GenericErrorInfo(QString()).toQString(), QStringLiteral("Error text: 'empty'"));
    }

    void notificationErrors()
    {
        const QSqlError sqlError("drv", "db", QSqlError::StatementError, "1");
        const NotificationError database("Saving failed", "The draft was not saved.", DBErrorInfo(sqlError));
        // The identifier is header plus text with nothing in between.
        QCOMPARE(database.identifier(), QStringLiteral("Saving failedThe draft was not saved."));
        QCOMPARE(database.dbError().databaseText(), QStringLiteral("db"));
        // Asking for the kind of error that is not held gives an empty one with response code -1,
        // so callers need not check the kind first.
        QCOMPARE(database.transactionError().responseCode(), -1);
        QVERIFY(database.transactionError().isEmpty());
        QCOMPARE(database.detailsToString(), DBErrorInfo(sqlError).toQString());

        const TransactionErrorInfo server(512, "Quota exceeded", "folderBrowse");
        // This form takes a header and details but no text. The text can be filled in later
        // without disturbing the details.
        NotificationError serverError("Sync failed", NotificationError::Details(server));
        QCOMPARE(serverError.text(), QString());
        serverError.setText("Later");
        QCOMPARE(serverError.text(), QStringLiteral("Later"));
        QCOMPARE(serverError.transactionError().responseText(), QStringLiteral("Quota exceeded"));
        QCOMPARE(serverError.dbError().type(), QSqlError::NoError);
        QCOMPARE(serverError.detailsToString(), server.toQString());

        const NotificationError plain("Header", "Text");
        QVERIFY(plain.transactionError().isEmpty());
        QCOMPARE(plain.detailsToString(), QString());
        // The header decides emptiness; a text alone is not enough.
        QVERIFY(NotificationError(QString(), "text only").isEmpty());
        QVERIFY(!plain.isEmpty());
        // Both sides join to "abc".
        QCOMPARE(NotificationError("ab", "c").identifier(), NotificationError("a", "bc").identifier());
    }

    void debugStreams()
    {
        QString out;
        // QDebug puts strings in quotes and a blank after each item. The third, empty pair of
        // quotes is the details string of an error without details.
        QDebug(&out) << NotificationError("H", "T");
        QCOMPARE(out, QStringLiteral("\"H\" \"T\" \"\" "));
        // QDebug appends to the string, so the earlier output must go before the prefix check
        // below.
        out.clear();
        QDebug(&out) << DBErrorInfo(QSqlError());
        QVERIFY(out.startsWith("\"Error type: 'QSqlError::NoError';"));
    }
};

// Needs no GUI; the .moc include has to come after the class it describes.
QTEST_GUILESS_MAIN(ErrorInfoTest)
#include "tst_errorinfo.moc"
