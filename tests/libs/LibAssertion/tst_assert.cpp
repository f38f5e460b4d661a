/*
 * Checks the text that a failed assertion writes and that the caller carries on after it. A
 * message handler installed before each test diverts Qt's messages into one list, which the test
 * then inspects; the list is emptied first, so counts start at zero. The direct calls of
 * LibAssertion::Assert pin the exact layout with chosen locations, while the macro tests cover
 * what the preprocessor fills in.
 */
#include "LibAssertion/Assert.h"

#include <QtTest>

namespace {

struct CapturedMessage
{
    QtMsgType type;
    QString category;
    QString text;
    bool hasContext;
};

// At namespace scope because a Qt message handler is a plain function and cannot carry a pointer
// to the test object.
QList<CapturedMessage> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The context's strings are copied or reduced to a flag here, since the handler should not
    // keep its pointers after returning.
    captured.append(
        { type, QString::fromLatin1(context.category), text, context.file != nullptr || context.line != 0 });
}

} // namespace

class AssertTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // QtTest calls init() before each data row too, so the tests may expect exactly one
        // message.
        captured.clear();
        qInstallMessageHandler(capture);
    }
    // A null handler brings back Qt's default one.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void trueConditionWritesNothing()
    {
        LIB_ASSERT(1 + 1 == 2, "never shown");
        QVERIFY(captured.isEmpty());
    }

    void report_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("without message") << QString() << "Forms/Widget.cpp"
                                         << "void Widget::run()" << 42
                                         << "Assertion Failed!\n  Location:  Forms/Widget.cpp:42\n"
                                            "  Function:  void Widget::run()\n  Condition: id != InvalidId";
        QTest::newRow("with message") << "Unhandled widget state"
                                      << "a.cpp"
                                      << "f()" << 7
                                      << "Assertion Failed!\n  Location:  a.cpp:7\n  Function:  f()\n"
                                         "  Condition: id != InvalidId\n  Message:   Unhandled widget state";
        // Null strings, unlike empty ones, become null pointers in report(). They must print as
        // empty text, giving ":0" for the location.
        QTest::newRow("null pointers and line 0") << QString() << QString() << QString() << 0
                                                  << "Assertion Failed!\n  Location:  :0\n  Function:  \n"
                                                     "  Condition: id != InvalidId";
        QTest::newRow("non-ASCII message")
            << QStringLiteral("Ошибка: «ü»") << "b.cpp"
            << "g()" << 1
            << QStringLiteral("Assertion Failed!\n  Location:  b.cpp:1\n  Function:  g()\n"
                              "  Condition: id != InvalidId\n  Message:   Ошибка: «ü»");
    }

    void report()
    {
        QFETCH(QString, message);
        QFETCH(QString, file);
        QFETCH(QString, function);
        QFETCH(int, line);
        QFETCH(QString, expected);

        // The byte arrays are named variables because the location and the string_view only point
        // into them; temporaries would be gone before the call.
        const QByteArray fileBytes = file.toLatin1();
        const QByteArray functionBytes = function.toLatin1();
        const QByteArray messageBytes = message.toUtf8();
        LibAssertion::SourceLocation location { function.isNull() ? nullptr : functionBytes.constData(),
            file.isNull() ? nullptr : fileBytes.constData(), line };
        // An empty message selects the overload without one, whose report ends after the
        // condition, with no "Message:" line.
        if (message.isEmpty()) {
            LibAssertion::Assert(false, "id != InvalidId", location);
        } else {
            LibAssertion::Assert(false, "id != InvalidId",
                std::string_view(messageBytes.constData(), size_t(messageBytes.size())), location);
        }

        QCOMPARE(captured.size(), 1);
        QCOMPARE(captured.first().type, QtCriticalMsg);
        QCOMPARE(captured.first().category, QStringLiteral("default"));
        // The location stands in the text alone, not in the message's context.
        QVERIFY(!captured.first().hasContext);
        QCOMPARE(captured.first().text, expected);
    }

    void macroFillsConditionAndLocationAndCallerGoesOn()
    {
        int ranAfter = 0;
        // Holds only while LIB_ASSERT stands on the very next line; anything put between them
        // breaks the expected location.
        const int expectedLine = __LINE__ + 1;
        LIB_ASSERT(ranAfter == 1, "Agent must be set before calling this method!");
        ranAfter = 1;

        // Reaching this point shows that a failed assertion returns instead of ending the program.
        QCOMPARE(ranAfter, 1);
        QCOMPARE(captured.size(), 1);
        // The path must follow the label directly, so an absolute source path would not match.
        const QString text = captured.first().text;
        QVERIFY2(
            text.contains(QStringLiteral("  Location:  tests/libs/LibAssertion/tst_assert.cpp:%1\n").arg(expectedLine)),
            qPrintable(text));
        // No line end is expected after the parentheses, which leaves room for further text in the
        // compiler's signature.
        QVERIFY(text.contains(
            QStringLiteral("  Function:  void AssertTest::macroFillsConditionAndLocationAndCallerGoesOn()")));
        QVERIFY(text.contains(QStringLiteral("  Condition: ranAfter == 1\n")));
        QVERIFY(text.endsWith(QStringLiteral("  Message:   Agent must be set before calling this method!")));
    }

    void notReachedMarker()
    {
        LIB_ASSERT_NOT_REACHED("Assert not reached!");
        QCOMPARE(captured.size(), 1);
        QVERIFY(captured.first().text.contains(QStringLiteral("  Condition: false\n  Message:   Assert not reached!")));
    }
};

QTEST_GUILESS_MAIN(AssertTest)
#include "tst_assert.moc"
