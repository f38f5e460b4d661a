/*
 * Checks the SQL text that DbProviderData, DbIndexInfo and DbForeignKey produce for columns, index
 * columns and foreign keys, and the small accessors around it. The SQL tests are table driven: a
 * slot ending in _data fills rows with an input object and the expected string, and the slot of
 * the same name fetches a row and compares. No database is opened, so the strings are compared
 * exactly, down to blanks and clause order. Error paths are checked through the messages they log,
 * which must be announced before the call that logs them.
 */
#include "Database/DbForeignKey.h"
#include "Database/DbIndexInfo.h"
#include "Database/DbProviderData.h"

#include <QDateTime>
#include <QTime>
#include <QtTest>

// Needed so that QTest::addColumn and QFETCH can carry these types through the meta-type system.
// The macro has to stand outside any namespace and before the first use as a column type.
Q_DECLARE_METATYPE(DbProviderData)
Q_DECLARE_METATYPE(DbForeignKey)

namespace {

using C = DbProviderData;

// Builds a column without a setter whose getter returns a fixed copy of value. The type of value
// selects the SQL type word, while its content never shows up in the SQL; what follows DEFAULT
// comes from defaultValue. An invalid QVariant there means no DEFAULT clause.
DbProviderData columnOf(const QString& name, const QVariant& value, C::Constraints constraints = C::NoConstraint,
    const QVariant& defaultValue = QVariant())
{
    return DbProviderData(
        name, {}, [value] { return value; }, constraints, defaultValue);
}

} // namespace

// QtTest finds the tests through the meta-object and runs the private slots by name. A test and
// its data slot are tied together by the _data suffix alone, so both must be renamed together.
class DbProviderDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnDefinition_data()
    {
        QTest::addColumn<DbProviderData>("column");
        QTest::addColumn<QString>("sql");

        QTest::newRow("key") << columnOf("Id", 0, C::NotNull | C::PrimaryKey | C::AutoIncrement)
                             << "\"Id\" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";
        QTest::newRow("int default 0") << columnOf("Operator", 0, C::NotNull, 0)
                                       << "\"Operator\" INTEGER NOT NULL DEFAULT 0";
        // The flags are a bit set, so the order in which they are written is lost. The SQL order
        // is fixed: PRIMARY KEY, AUTOINCREMENT, NOT NULL, UNIQUE, then DEFAULT.
        QTest::newRow("every flag, given in another order")
            << columnOf("X", QString(""), C::Unique | C::NotNull | C::AutoIncrement | C::PrimaryKey, QString("d"))
            << "\"X\" TEXT PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE DEFAULT 'd'";
        // Booleans are stored as integers, so the default must come out as 1 or 0 and not as true
        // or false.
        QTest::newRow("bool true") << columnOf("B", false, C::NoConstraint, true) << "\"B\" INTEGER DEFAULT 1";
        QTest::newRow("bool false") << columnOf("B", false, C::NoConstraint, false) << "\"B\" INTEGER DEFAULT 0";
        QTest::newRow("double 0.1") << columnOf("D", 1.0, C::NoConstraint, 0.1) << "\"D\" REAL DEFAULT 0.1";
        // 1e7 needs more than six significant digits in plain notation, so the number formatting
        // switches to the exponent form 1e+07.
        QTest::newRow("double ten million") << columnOf("D", 1.0, C::NoConstraint, 1e7) << "\"D\" REAL DEFAULT 1e+07";
        QTest::newRow("text with apostrophe")
            << columnOf("T", QString(), C::NoConstraint, QString("it's")) << "\"T\" TEXT DEFAULT 'it''s'";
        QTest::newRow("empty text default")
            << columnOf("T", QString(), C::NoConstraint, QString("")) << "\"T\" TEXT DEFAULT ''";
        // A null string counts as no default and drops the clause, whereas the empty string in the
        // row above is a real default and gives DEFAULT ''.
        QTest::newRow("null text default") << columnOf("T", QString(), C::NoConstraint, QString()) << "\"T\" TEXT";
        QTest::newRow("qint64") << columnOf("L", qint64(1)) << "\"L\" INTEGER";
        QTest::newRow("uint default") << columnOf("U", 1u, C::NoConstraint, 7u) << "\"U\" INTEGER DEFAULT 7";
        QTest::newRow("blob") << columnOf("Data", QByteArray()) << "\"Data\" BLOB";
        QTest::newRow("date") << columnOf("Day", QDate()) << "\"Day\" DATE";
        QTest::newRow("datetime") << columnOf("At", QDateTime()) << "\"At\" DATETIME";
    }

    void columnDefinition()
    {
        QFETCH(DbProviderData, column);
        QFETCH(QString, sql);
        // The table name "T" does not appear in the expected SQL. It is passed along for the error
        // message checked in the next test.
        QCOMPARE(column.toCreateTableSql("T"), sql);
    }

    void unsupportedTypesGetNoTypeWordAndOneMessage_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("time") << QVariant(QTime(1, 2)) << "type = '15' typeName = 'QTime'";
        QTest::newRow("float") << QVariant(1.5f) << "type = '38' typeName = 'float'";
        QTest::newRow("char") << QVariant(QChar('x')) << "type = '7' typeName = 'QChar'";
        QTest::newRow("invalid") << QVariant() << "type = '0' typeName = '!!!NO TYPE NAME!!!'";
    }

    void unsupportedTypesGetNoTypeWordAndOneMessage()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        const DbProviderData column = columnOf("Odd", value);
        // Must come before toCreateTableSql(), because the message is logged during that call. The
        // text has to match exactly, and QtTest fails the test if the message never arrives.
        QTest::ignoreMessage(QtCriticalMsg,
            qPrintable(QStringLiteral("No SQLite column 'Odd' in table 'Tbl' type found for QVariant::Type %1!")
                           .arg(message)));
        // Without a type word the quoted name and the blank after it remain, so the trailing blank
        // is part of the expected result.
        QCOMPARE(column.toCreateTableSql("Tbl"), QStringLiteral("\"Odd\" "));
    }

    // The dividing line is null against not null, not empty against filled: 0 and "" are usable
    // defaults, a null QString or QDate is not.
    void hasDefaultValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("invalid") << QVariant() << false;
        QTest::newRow("null string") << QVariant(QString()) << false;
        QTest::newRow("null date") << QVariant(QDate()) << false;
        QTest::newRow("empty string") << QVariant(QString("")) << true;
        QTest::newRow("zero") << QVariant(0) << true;
    }

    void hasDefaultValue()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        DbProviderData column;
        column.setDefaultValue(value);
        QCOMPARE(column.hasDefaultValue(), expected);
    }

    void accessorsAndEscaping()
    {
        int stored = 0;
        // Both lambdas capture stored by reference, so it must outlive the column. Setting 42
        // writes through to stored, and value() reads it back from there.
        DbProviderData column(
            "Na\"me", [&stored](const QVariant& v) { stored = v.toInt(); }, [&stored] { return stored; });
        QCOMPARE(column.escapedName(), QStringLiteral("\"Na\"me\""));
        column.setValue(42);
        QCOMPARE(column.value(), QVariant(42));
        // The list overload joins the single column definitions with a comma and a blank, without
        // one after the last.
        QCOMPARE(DbProviderData::toCreateTableSql({ columnOf("A", 1), columnOf("B", QString()) }, "T"),
            QStringLiteral("\"A\" INTEGER, \"B\" TEXT"));

        DbProviderData empty;
        QVERIFY(empty.name().isNull());
        QVERIFY(!empty.value().isValid());
        empty.setValue(1); // no setter: nothing happens
    }

    void missingGetterIsReportedButConstructed()
    {
        // The pattern option lets ".*" run across line breaks, so the assertion text may span
        // several lines. The parentheses are escaped because they belong to the asserted
        // expression.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(
                "Assertion Failed!.*\\(bool\\)_getValue", QRegularExpression::DotMatchesEverythingOption));
        // The second argument is the setter and the third the getter, both empty here. The failed
        // assertion just logs, so the constructor carries on and name and constraints must still
        // be set.
        const DbProviderData column("X", {}, {}, C::NotNull);
        QCOMPARE(column.name(), QStringLiteral("X"));
        QVERIFY(column.isNotNull());
    }

    void indexColumns_data()
    {
        // The sort order travels as an int, since no meta-type is declared here for the enum; the
        // test casts it back.
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("sql");
        QTest::newRow("none") << int(DbIndexInfo::NoOrder) << "\"Date\"";
        QTest::newRow("ascending") << int(DbIndexInfo::Ascending) << "\"Date\" ASC";
        QTest::newRow("descending") << int(DbIndexInfo::Descending) << "\"Date\" DESC";
    }

    void indexColumns()
    {
        QFETCH(int, order);
        QFETCH(QString, sql);
        QCOMPARE(DbIndexInfo("Date", DbIndexInfo::SortOrder(order)).toSql(), sql);
        QCOMPARE(DbIndexInfo("Date").sortOrder(), DbIndexInfo::NoOrder);
    }

    void foreignKeyClauses_data()
    {
        QTest::addColumn<DbForeignKey>("key");
        QTest::addColumn<QString>("sql");
        // 132 is 128 + 4, two flag bits, and the expected text ties them to the two cascade
        // actions. Renumbering the enum would break this row.
        QTest::newRow("cascade both") << DbForeignKey("MailRuleId", "MailRules", "IID",
            DbForeignKey::Actions(
                132)) << "FOREIGN KEY (MailRuleId) REFERENCES MailRules (IID) ON DELETE CASCADE ON UPDATE CASCADE";
        QTest::newRow("no actions keeps a trailing blank")
            << DbForeignKey("A", "T", "B") << "FOREIGN KEY (A) REFERENCES T (B) ";
        // The update flag is written first, yet the delete phrase must come first in the output.
        QTest::newRow("delete before update")
            << DbForeignKey("A", "T", "B", DbForeignKey::OnUpdateCascade | DbForeignKey::OnDeleteSetNull)
            << "FOREIGN KEY (A) REFERENCES T (B) ON DELETE SET NULL ON UPDATE CASCADE";
        QTest::newRow("two keys, two delete actions")
            << DbForeignKey(
                   { "A", "B" }, "T", { "X", "Y" }, DbForeignKey::OnDeleteRestrict | DbForeignKey::OnDeleteNoAction)
            << "FOREIGN KEY (A, B) REFERENCES T (X, Y) ON DELETE RESTRICT ON DELETE NO ACTION";
    }

    void foreignKeyClauses()
    {
        QFETCH(DbForeignKey, key);
        QFETCH(QString, sql);
        QCOMPARE(key.toSqlView(), sql);
    }

    void singleActionPhrases()
    {
        const DbForeignKey key;
        QCOMPARE(key.toSqlView(DbForeignKey::OnDeleteSetDefault), QStringLiteral("ON DELETE SET DEFAULT"));
        QCOMPARE(key.toSqlView(DbForeignKey::OnUpdateNoAction), QStringLiteral("ON UPDATE NO ACTION"));
        // The overload for one Action yields text for a single known flag. Zero, the combination 5
        // (4 + 1) and 1024 match none and give an empty string.
        QCOMPARE(key.toSqlView(DbForeignKey::Action(0)), QString());
        QCOMPARE(key.toSqlView(DbForeignKey::Action(5)), QString());
        QCOMPARE(key.toSqlView(DbForeignKey::Action(1024)), QString());
        QCOMPARE(key.toSqlView(DbForeignKey::Actions()), QString());
        QCOMPARE(key.toEscaped("Name"), QStringLiteral("Name"));
    }

    void foreignKeyEmptinessEqualityAndHash()
    {
        QVERIFY(DbForeignKey().isEmpty());
        // A key without columns or table stops being empty once an action is set.
        DbForeignKey onlyActions;
        onlyActions.setActions(DbForeignKey::OnDeleteCascade);
        QVERIFY(!onlyActions.isEmpty());
        QVERIFY(!DbForeignKey("A", "T", "B").isEmpty());

        const DbForeignKey a("A", "T", "B", DbForeignKey::OnDeleteCascade);
        const DbForeignKey same("A", "T", "B", DbForeignKey::OnDeleteCascade);
        const DbForeignKey other("A", "T", "B", DbForeignKey::OnUpdateCascade);
        QVERIFY(a == same);
        QVERIFY(a != other);
        // Equal keys must hash equally under the same seed, or QSet would keep both. The next
        // check shows that the actions take part in the hash.
        QCOMPARE(qHash(a, 7), qHash(same, 7));
        QVERIFY(qHash(a, 7) != qHash(other, 7));
        QSet<DbForeignKey> set { a, same, other };
        QCOMPARE(set.size(), 2);
    }
};

// Runs the class with a QCoreApplication, so no display is needed. The .moc include must follow
// the class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(DbProviderDataTest)
#include "tst_dbproviderdata.moc"
