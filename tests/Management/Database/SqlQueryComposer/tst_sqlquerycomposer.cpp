/*
 * Checks the SQL text and the bound values that SqlQueryComposer makes from a table's column
 * descriptions. Most tests fill a Fixture with sample columns and compare whole statements, so
 * quoting, spacing and the order of placeholders are all fixed. The captured log shows which
 * refusals are reported when a table has no key, columns or name. The like fragments and the rowid
 * order are also run on real SQLite databases, where the text alone would not prove the result.
 */
#include "../DatabaseTestSupport.h"

#include "Database/SqlQueryComposer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DatabaseTest;

namespace {

using C = DbProviderData;

/// A composer for "Items" whose column values come from a shared map.
struct Fixture
{
    // Shared with the accessors of the columns, so a Fixture can be returned or copied and its
    // composer still reads the same values.
    QSharedPointer<QVariantMap> values = QSharedPointer<QVariantMap>::create();
    SqlQueryComposer composer { QStringLiteral("Items") };

    // The sample is both the column's current value and the source of its SQL type: 3 gives
    // INTEGER, a string gives TEXT. A valid def becomes the DEFAULT clause.
    void add(const QString& name, C::Constraints constraints, const QVariant& sample, const QVariant& def = QVariant())
    {
        // The lambdas capture this copy of the pointer and not the Fixture, which may have been
        // moved by the time they are called.
        auto map = values;
        (*map)[name] = sample;
        composer.addValue(C(
            name, [map, name](const QVariant& v) { (*map)[name] = v; }, [map, name] { return map->value(name); },
            constraints, def));
    }
};

// One column for each rule: an automatic key, a required and unique one, a nullable one, one with
// a default and an ignored one.
Fixture itemsTable()
{
    Fixture f;
    f.add("ID", C::PrimaryKey | C::AutoIncrement | C::NotNull, 1);
    f.add("Name", C::NotNull, QString("n"));
    f.add("Note", C::NoConstraint, QString("x"));
    // 3 is the value and 5 the default, so a mix-up of the two would show in "DEFAULT 5".
    f.add("Count", C::NotNull, 3, 5);
    f.add("Skip", C::NoConstraint, QString("s"));
    // An ignored column is still created with the table but is left out of the select, insert and
    // update statements.
    f.composer.setIgnoredFields({ "Skip" });
    f.composer.setUniqueFields({ "Name" });
    return f;
}

// Has no semicolon, so the expected texts can add their own clause and ending.
const QString Select = QStringLiteral("SELECT \"ID\",\"Name\",\"Note\",\"Count\" FROM \"Items\"");

} // namespace

class SqlQueryComposerTest : public QObject
{
    Q_OBJECT

private:
    // Made anew by init and deleted by cleanup, so messages from one test cannot be counted in the
    // next.
    LogCapture* m_log = nullptr;

private Q_SLOTS:
    void init() { m_log = new LogCapture; }
    void cleanup() { delete m_log; }

    // The statements are composed here, one per data row, and statements() only compares them.
    void statements_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const Fixture f = itemsTable();
        const SqlQueryComposer& c = f.composer;

        QTest::newRow("create table")
            << c.createTableQuery()
            << "CREATE TABLE IF NOT EXISTS \"Items\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT "
               "NOT NULL, \"Name\" TEXT NOT NULL, \"Note\" TEXT, \"Count\" INTEGER NOT NULL "
               "DEFAULT 5, \"Skip\" TEXT, UNIQUE (Name));";
        QTest::newRow("index") << c.createIndexQuery({ DbIndexInfo("A"), DbIndexInfo("B", DbIndexInfo::Descending) })
                               << "CREATE INDEX IF NOT EXISTS \"Items_A_B\" ON \"Items\" (\"A\",\"B\" DESC);";
        // An index needs at least one column, so an empty list gives no statement at all.
        QTest::newRow("index of no columns") << c.createIndexQuery({}) << QString();
        QTest::newRow("select all") << c.selectAllQuery(QString()) << Select + ";";
        // With a suffix the composer adds no semicolon; the text ends as the caller wrote it.
        QTest::newRow("select all with suffix") << c.selectAllQuery(" LIMIT 1") << Select + " LIMIT 1";
        QTest::newRow("select by key") << c.selectQuery() << Select + " WHERE \"ID\" = ?;";
        QTest::newRow("select specific") << c.selectSpecificQuery("Name", QString()) << Select + " WHERE \"Name\" = ?;";
        // "First" means the newest row: the highest rowid comes first, and selectLast sorts the
        // other way. The column's value is bound before the limit.
        QTest::newRow("select first of column")
            << c.selectFirst("Name") << Select + " WHERE \"Name\" = ? ORDER BY rowid DESC LIMIT ?;";
        QTest::newRow("select last of column")
            << c.selectLast("'Name'") << Select + " WHERE 'Name' = ? ORDER BY rowid ASC LIMIT ?;";
        QTest::newRow("select first") << c.selectFirst() << Select + " ORDER BY rowid DESC LIMIT ?;";
        QTest::newRow("select last") << c.selectLast() << Select + " ORDER BY rowid ASC LIMIT ?;";
        // A filter that already begins with "where", in any letter case and after spaces, is
        // appended unchanged and not given a second one.
        QTest::newRow("filter beginning with lower-case where")
            << c.selectFilteredQuery("  where \"Count\" > ?") << Select + "  where \"Count\" > ?";
        // The missing space before WHERE is part of the expected text; SQLite still reads it,
        // because the closing quote ends the table name.
        QTest::newRow("filter beginning with a column")
            << c.selectFilteredQuery("\"Count\" > ?") << Select + "WHERE \"Count\" > ?";
        // The page size is bound before the offset, the order in which the two placeholders stand.
        QTest::newRow("page, no filter, no order")
            << c.selectLimitQuery(QString(), QString()) << Select + " LIMIT ? OFFSET ?;";
        QTest::newRow("page with filter and order") << c.selectLimitQuery("\"Count\" > ?",
            "\"Name\" DESC") << Select + " WHERE \"Count\" > ?  ORDER BY \"Name\" DESC  LIMIT ? OFFSET ?;";
        QTest::newRow("count") << c.selectCountQuery() << "SELECT count() FROM \"Items\";";
        QTest::newRow("count by column") << c.selectCountQuery("Name")
                                         << "SELECT count() FROM \"Items\" WHERE \"Name\" = ?;";
        QTest::newRow("count with filter")
            << c.selectCountQueryWithFilter("\"Count\" > ?") << "SELECT count() FROM \"Items\" WHERE \"Count\" > ?;";
        QTest::newRow("count with empty filter")
            << c.selectCountQueryWithFilter(QString()) << "SELECT count() FROM \"Items\";";
        // Reads no table: the bound values are given the column names, so the condition is tested
        // on them alone, and a row comes back only if it holds.
        QTest::newRow("check condition") << c.checkCondition(
            "\"Count\" > ?") << "SELECT ? AS \"ID\",? AS \"Name\",? AS \"Note\",? AS \"Count\" WHERE \"Count\" > ?;";
        // ID is missing from the columns, so SQLite assigns it; three values are bound, not four.
        QTest::newRow("insert") << c.insertOrReplaceQueryString("INSERT")
                                << "INSERT INTO \"Items\" (\"Name\",\"Note\",\"Count\") VALUES (?,?,?);";
        QTest::newRow("replace") << c.insertOrReplaceQueryString("INSERT OR REPLACE")
                                 << "INSERT OR REPLACE INTO \"Items\" (\"Name\",\"Note\",\"Count\") VALUES (?,?,?);";
        // Depends on the last insert on the same connection, so it has to run before another
        // insert takes place there.
        QTest::newRow("read back key")
            << c.returningInsertQuery()
            << "SELECT \"ID\" FROM \"Items\" WHERE rowid = last_insert_rowid() OR rowid = -1*last_insert_rowid();";
        // The values are bound twice, once for the insert and once for the update: six for these
        // three columns. RETURNING gives the key in both cases.
        QTest::newRow("upsert")
            << c.insertOrUpdateQueryString()
            << "INSERT INTO \"Items\" (\"Name\",\"Note\",\"Count\") VALUES (?,?,?) ON "
               "CONFLICT(Name) DO UPDATE SET \"Name\" = ?,\"Note\" = ?,\"Count\" = ? RETURNING \"ID\";";
        // The key is matched but not set, and its value is bound after all the others.
        QTest::newRow("update") << c.prepareUpdateQuery()
                                << "UPDATE \"Items\" SET \"Name\" = ?,\"Note\" = ?,\"Count\" = ? WHERE \"ID\" = ?;";
        QTest::newRow("delete") << c.deleteQuery() << "DELETE FROM \"Items\" WHERE \"ID\" = ?;";
        QTest::newRow("delete specific") << c.deleteSpecificQuery("Name")
                                         << "DELETE FROM \"Items\" WHERE \"Name\" = ?;";
        QTest::newRow("delete all") << c.deleteAllQuery() << "DELETE FROM \"Items\";";
        // Fields come quoted, ready to be put into a statement, while the primary keys in the next
        // row are bare names.
        QTest::newRow("fields") << c.fields().join('|') << "\"ID\"|\"Name\"|\"Note\"|\"Count\"";
        QTest::newRow("primary keys") << c.primaryKeys().join('|') << "ID";
    }

    void statements()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
        QCOMPARE(m_log->messages(), QStringList());
    }

    void tablesWithoutAutoIncrementOrKeys()
    {
        // The only auto-increment column is the only key: it is inserted by SQLite
        // and updated on conflict, and read back by RETURNING.
        Fixture keyed;
        // The key is added second, which shows that it is left out because of its flags and not
        // its position.
        keyed.add("Peer", C::NotNull, QString("p"));
        keyed.add("Seq", C::PrimaryKey | C::AutoIncrement, 1);
        keyed.composer.setUniqueFields({ "Peer" });
        QCOMPARE(keyed.composer.insertOrUpdateQueryString(),
            QStringLiteral("INSERT INTO \"Items\" (\"Peer\") VALUES (?) ON CONFLICT(Peer) DO UPDATE SET \"Peer\" = ? "
                           "RETURNING \"Seq\";"));

        Fixture plain;
        plain.add("A", C::NotNull, 1);
        plain.add("B", C::NoConstraint, QString());
        plain.composer.setUniqueFields({ "A", "B" });
        // Two unique columns form one conflict target. Without a key there is no RETURNING clause,
        // only the space before the semicolon, and nothing to read back after an insert either.
        QCOMPARE(plain.composer.insertOrUpdateQueryString(),
            QStringLiteral("INSERT INTO \"Items\" (\"A\",\"B\") VALUES (?,?) ON CONFLICT(A,B) DO UPDATE SET \"A\" = "
                           "?,\"B\" = ? ;"));
        QCOMPARE(plain.composer.returningInsertQuery(), QString());
        QVERIFY(!plain.composer.hasIncrementColumns());
        QVERIFY(keyed.composer.hasIncrementColumns());
        QCOMPARE(m_log->messages(), QStringList());
    }

    // Statements that need a key come back empty and leave a message, so a caller gets no SQL that
    // would touch the wrong rows.
    void keylessTablesRefuseKeyedStatements()
    {
        Fixture plain;
        plain.add("A", C::NotNull, 1);
        QCOMPARE(plain.composer.selectQuery(), QString());
        QCOMPARE(plain.composer.deleteQuery(), QString());
        // An update without a WHERE clause would change every row of the table.
        QCOMPARE(plain.composer.prepareUpdateQuery(), QString());
        // One message for each of the three calls above, in the same order; each refusal has its
        // own wording.
        QCOMPARE(m_log->messages(),
            QStringList({ "No primary keys!", "Primary Keys list is empty. Returning empty SQL query.",
                "Primary Keys list is empty. Refusing an UPDATE of every row." }));
    }

    // Deleting all rows needs only the table's name, so it works without columns. The six messages
    // are the five other calls on noColumns, which is reported in the same words as a missing
    // name, and the one on noName.
    void emptyTablesGiveEmptyStatements()
    {
        SqlQueryComposer noColumns("T");
        SqlQueryComposer noName;
        QCOMPARE(noColumns.selectAllQuery(QString()), QString());
        QCOMPARE(noColumns.insertOrReplaceQueryString("INSERT"), QString());
        QCOMPARE(noColumns.insertOrUpdateQueryString(), QString());
        QCOMPARE(noColumns.prepareUpdateQuery(), QString());
        QCOMPARE(noColumns.deleteQuery(), QString());
        QCOMPARE(noColumns.deleteAllQuery(), QStringLiteral("DELETE FROM \"T\";"));
        QCOMPARE(noName.deleteAllQuery(), QString());
        QCOMPARE(m_log->messages(),
            QVector<QString>(6, "Database table name is empty. Returning empty SQL query.").toList());
    }

    void escapedColumnNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("bare") << "Name"
                              << "\"Name\"";
        // A name already enclosed in double quotes or apostrophes passes unchanged, so escaping it
        // a second time does no harm.
        QTest::newRow("double-quoted") << "\"Name\""
                                       << "\"Name\"";
        QTest::newRow("in apostrophes") << "'Name'"
                                        << "'Name'";
        QTest::newRow("only begins with a quote") << "\"Name"
                                                  << "\"\"Name\"";
    }

    void escapedColumnNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, escaped);
        QCOMPARE(SqlQueryComposer::escapedColumnName(name), escaped);
    }

    // The separator stands only between placeholders; a count of zero or less gives an empty
    // string.
    void positionalValues()
    {
        QCOMPARE(SqlQueryComposer::generatePositionalValues(3, ','), QStringLiteral("?,?,?"));
        QCOMPARE(SqlQueryComposer::generatePositionalValues(1, ','), QStringLiteral("?"));
        QCOMPARE(SqlQueryComposer::generatePositionalValues(0, ','), QString());
        QCOMPARE(SqlQueryComposer::generatePositionalValues(-2, ','), QString());
    }

    // A null value depends on its column: required text becomes an empty string, a default takes
    // its place if there is one, and a nullable column gets an invalid QVariant, which is bound as
    // NULL. The 7 passes as it is.
    void valuesFollowTheNullRules()
    {
        Fixture f;
        f.add("Text", C::NotNull, QString());
        f.add("Defaulted", C::NotNull, QString(), QString("dflt"));
        f.add("Nullable", C::NoConstraint, QString());
        f.add("Number", C::NoConstraint, 7);
        const QList<QVariant> values = f.composer.prepareValues({});
        QCOMPARE(values.size(), 4);
        QCOMPARE(values[0].userType(), int(QMetaType::QString));
        // Both halves matter: a null QString is empty too, but would be bound as NULL and break
        // the NOT NULL constraint.
        QVERIFY(!values[0].toString().isNull() && values[0].toString().isEmpty());
        QCOMPARE(values[1], QVariant(QString("dflt")));
        QVERIFY(!values[2].isValid());
        QCOMPARE(values[3], QVariant(7));
        // The function names the columns to leave out, not those to keep: dropping "Text" leaves
        // three of four values.
        QCOMPARE(f.composer.prepareValues([](const C& c) { return c.name() == "Text"; }).size(), 3);
    }

    // K stands between A and B in the table but last in the statement. Values in table order would
    // put 9 into B and look for a key "b".
    void updateValuesMatchThePlaceholders()
    {
        Fixture f;
        f.add("A", C::NotNull, QString("a"));
        f.add("K", C::PrimaryKey, 9);
        f.add("B", C::NoConstraint, QString("b"));
        f.add("Skip", C::NoConstraint, QString("s"));
        f.composer.setIgnoredFields({ "Skip" });
        QCOMPARE(f.composer.prepareUpdateQuery(),
            QStringLiteral("UPDATE \"Items\" SET \"A\" = ?,\"B\" = ? WHERE \"K\" = ?;"));
        QCOMPARE(f.composer.prepareUpdateValues(), QList<QVariant>({ QString("a"), QString("b"), 9 }));
    }

    void likeFragments()
    {
        const SqlQueryComposer c("T");
        // Each of %, _ and / gets the escape character in front, and the apostrophe is doubled for
        // the SQL literal: "50%_a/b's" becomes "50/%/_a//b''s" between the two wildcards. Upper
        // case in the column name is harmless, as SQLite ignores case there.
        QCOMPARE(c.like("Subject", "50%_a/b's", "/"), QStringLiteral("like('%50/%/_a//b''s%', SUBJECT, '/')"));
        // An empty escape character falls back to "/".
        QCOMPARE(c.like("\"Name\"", "x", QString()), QStringLiteral("like('%x%', \"NAME\", '/')"));
        // The parentheses keep the OR together when the fragment is joined to other conditions.
        QCOMPARE(
            c.multipleLike({ "A", "B" }, "x", "/"), QStringLiteral(" (like('%x%', A, '/') OR like('%x%', B, '/')) "));
        // With no columns or no pattern there is simply no condition. A single like() treats the
        // same input as a mistake and logs an assertion, as the calls below show.
        QCOMPARE(c.multipleLike({}, "x", "/"), QString());
        QCOMPARE(c.multipleLike({ "A" }, QString(), "/"), QString());

        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression("Assertion Failed!.*Pattern is empty!", QRegularExpression::DotMatchesEverythingOption));
        QCOMPARE(c.like("A", QString(), "/"), QString());
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression("Assertion Failed!.*Subject is empty!", QRegularExpression::DotMatchesEverythingOption));
        QCOMPARE(c.like(QString(), "x", "/"), QString());
    }

    // The patterns are matched against the rows inserted in the test, which hold a near miss for
    // each special character.
    void likeMatchesThePatternLiterally_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("matches");
        // "a 55 b" would match too if the percent sign were left as a wildcard.
        QTest::newRow("percent") << "5%" << QStringList { "a 5% b" };
        QTest::newRow("underscore") << "a_b" << QStringList { "xa_by" };
        // Doubling the slash must not change what is searched for: neither "a//b" nor "ab" may be
        // found.
        QTest::newRow("slash") << "a/b" << QStringList { "a/b" };
        QTest::newRow("apostrophe") << "it's" << QStringList { "IT'S ok" };
        // The apostrophe is doubled, so the whole pattern stays inside the string literal and is
        // searched for as text. The match also ignores ASCII case.
        QTest::newRow("injection attempt") << "') OR 1=1 --" << QStringList { "x') or 1=1 --" };
        QTest::newRow("plain, any case") << "HELLO" << QStringList { "say hello", "Hello" };
    }

    void likeMatchesThePatternLiterally()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, matches);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "like");
        db.setDatabaseName(":memory:");
        QVERIFY(db.open());
        {
            // Lives in an inner block, so the query is gone before the connection is removed.
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE T (Subject TEXT)"));
            // The order matters: the select sorts by rowid, so matches are expected in the order
            // of this list.
            const QStringList rows { "a 5% b", "a 55 b", "xa_by", "xaxby", "a/b", "a//b", "ab", "IT'S ok", "its",
                "x') or 1=1 --", "say hello", "Hello", "other" };
            for (const QString& row : rows) {
                q.prepare("INSERT INTO T VALUES (?)");
                q.addBindValue(row);
                QVERIFY(q.exec());
            }
            const QString condition = SqlQueryComposer("T").like("Subject", pattern, "/");
            QStringList found;
            QVERIFY2(q.exec("SELECT Subject FROM T WHERE " + condition + " ORDER BY rowid"),
                qPrintable(q.lastError().text()));
            while (q.next()) {
                found << q.value(0).toString();
            }
            QCOMPARE(found, matches);
        }
        // Gives up the last handle to the connection; removeDatabase warns if one is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("like");
    }

    // A second foreign key equal to the first is dropped and not written twice into the table.
    void sameForeignKeyTwiceGivesOneClause()
    {
        Fixture f;
        f.add("RuleId", C::NotNull, 1);
        f.composer.addForeignKey(DbForeignKey("RuleId", "Rules", "IID", DbForeignKey::OnDeleteCascade));
        f.composer.addForeignKey(DbForeignKey("RuleId", "Rules", "IID", DbForeignKey::OnDeleteCascade));
        QCOMPARE(f.composer.createTableQuery(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"Items\" (\"RuleId\" INTEGER NOT NULL, FOREIGN KEY (RuleId) "
                           "REFERENCES Rules (IID) ON DELETE CASCADE);"));
    }

    void aKeyOfSeveralColumnsIsOneClause()
    {
        // SQLite refuses a table with PRIMARY KEY on two columns: the key is a table constraint,
        // before foreign keys and the unique clause; every keyed statement matches all its parts.
        Fixture f;
        // The two key columns have others between them and name their flags in a different order;
        // neither may affect the key clause.
        f.add("Object", C::PrimaryKey | C::NotNull, QString("o"));
        f.add("Count", C::NotNull, 3, 0);
        f.add("Attendee", C::NotNull | C::PrimaryKey, QString("a"));
        // Without an action for deletes, the clause ends in a space, which is the one before the
        // comma in the expected text.
        f.composer.addForeignKey(DbForeignKey("Object", "Objects", "UID"));
        f.composer.setUniqueFields({ "Count" });
        const SqlQueryComposer& c = f.composer;
        QCOMPARE(c.createTableQuery(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"Items\" (\"Object\" TEXT NOT NULL, \"Count\" INTEGER NOT NULL "
                           "DEFAULT 0, \"Attendee\" TEXT NOT NULL, PRIMARY KEY (\"Object\", \"Attendee\"), FOREIGN KEY "
                           "(Object) REFERENCES Objects (UID) , UNIQUE (Count));"));
        const QString keys = QStringLiteral(" WHERE \"Object\" = ? AND \"Attendee\" = ?;");
        QCOMPARE(c.selectQuery(), QStringLiteral("SELECT \"Object\",\"Count\",\"Attendee\" FROM \"Items\"") + keys);
        QCOMPARE(c.prepareUpdateQuery(), QStringLiteral("UPDATE \"Items\" SET \"Count\" = ?") + keys);
        // The plain column comes first and then the key parts in table order, the same order as
        // the placeholders in the update.
        QCOMPARE(c.prepareUpdateValues(), QVariantList({ 3, "o", "a" }));
        QCOMPARE(c.deleteQuery(), QStringLiteral("DELETE FROM \"Items\"") + keys);
        QCOMPARE(c.primaryKeys(), QStringList({ "Object", "Attendee" }));
        QCOMPARE(m_log->messages(), QStringList());
    }

    // Runs both statements on three stored notes. The newest, "three", has the highest rowid and
    // is therefore the "first".
    void firstAndLastFollowTheRowid()
    {
        QTemporaryDir dir;
        QSqlDatabase db = openDatabase(dir.filePath("t.db"), "rowid");
        {
            NoteDbProvider notes(db);
            QVERIFY(notes.prepare());
            QVERIFY(notes.insert(
                NoteDbProvider::Vector { makeNote("1", "one"), makeNote("2", "two"), makeNote("3", "three") }));
            // The bound 1 is the limit, the only placeholder in this form of the statement.
            const auto first = notes.execSingleSelect(notes.composer().selectFirst(), { 1 });
            const auto last = notes.execSingleSelect(notes.composer().selectLast(), { 1 });
            QCOMPARE(first->subject(), QStringLiteral("three"));
            QCOMPARE(last->subject(), QStringLiteral("one"));
            // The value for Size is bound before the limit, and the limit of 2 holds the result to
            // two of the three notes.
            QCOMPARE(notes.execMultiSelect(notes.composer().selectFirst("Size"), { 1234, 2 }).size(), 2);
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("rowid");
    }
};

QTEST_GUILESS_MAIN(SqlQueryComposerTest)
#include "tst_sqlquerycomposer.moc"
