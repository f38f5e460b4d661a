/*
 * Checks how an outgoing request draws its id and becomes XML text, and how the dictionary, array
 * and serializable-object helpers read and write theirs. Small OutMessageBase subclasses differ in
 * the applyToXML hook they override, and data tables describe requests through callbacks or
 * factories, with %1 in the expected text where the drawn id goes. The id counter is shared by the
 * process, so the first slot must run before any request is made, and slots that call
 * setNextTranId move the counter for those that follow.
 */
#include "../../../Support/OnThreads.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/RequestIds.h"
#include "Transactions/XimssSerializableObject.h"
#include "Transactions/XimssXmlIO.h"
#include "Transactions/XmlElementWriter.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QDateTime>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace {

/// A request built from callbacks, so that table rows can describe what a request writes.
class ScriptedRequest : public OutMessageBase
{
public:
    using ElementHook = std::function<void(XMLNode)>;
    using StringHook = std::function<void(const QString&, const QString&, QString&)>;

    ScriptedRequest(const QString& name, ElementHook element, StringHook whole)
        : OutMessageBase(name)
        , m_element(std::move(element))
        , m_whole(std::move(whole))
    {
    }
    void applyToXML(XMLNode element) const override
    {
        if (m_element) {
            m_element(element);
        }
    }
    // Without a callback, out stays as the caller passed it, and toString() falls back to the
    // name, the id and the element hook. Text assigned here, even empty text, is taken as the
    // whole element instead.
    void applyToXML(const QString& name, const QString& id, QString& out) const override
    {
        if (m_whole) {
            m_whole(name, id, out);
        }
    }
    // Differs from name(), which lets requestText see that the suffix gets into neither the XML
    // nor the package.
    QString printableName() const override { return name() + QStringLiteral("(event=x)"); }

private:
    ElementHook m_element;
    StringHook m_whole;
};

// Overrides neither hook, so its text is just the element name and the id. Constructing one draws
// the next id, which is how the id tests step the counter.
class PlainRequest : public OutMessageBase
{
public:
    explicit PlainRequest(const QString& name)
        : OutMessageBase(name)
    {
    }
};

/// A request whose element hook adds an attribute only when it has a value.
class OptionalAttributeRequest : public OutMessageBase
{
public:
    OptionalAttributeRequest(const QString& name, const QByteArray& value)
        : OutMessageBase(name)
        , m_value(value)
    {
    }
    // Declaring only this overload hides the three-argument one for calls made through this type.
    // Calls through an OutMessageBase reference or pointer, as the tests here make them, still
    // find both.
    void applyToXML(XMLNode element) const override
    {
        if (!m_value.isEmpty()) {
            element.addAttribute("value", m_value.constData());
        }
    }

private:
    QByteArray m_value;
};

/// Inherits the hook of the class above and adds nothing of its own.
class DerivedOptionalAttributeRequest : public OptionalAttributeRequest
{
public:
    using OptionalAttributeRequest::OptionalAttributeRequest;
};

/// The element as the element writer gives it: the request's name and id, then the hook.
QString elementWriterText(const OutMessageBase& request)
{
    const QByteArray name = request.name().toUtf8();
    const QByteArray id = request.id().toUtf8();
    XMLNode element = XMLNode::createXMLTopNode(name.constData());
    // An empty id must leave the attribute out altogether: the text expected for such a request is
    // <noop/>, not <noop id=""/>.
    if (!id.isEmpty()) {
        element.addAttribute("id", id.constData());
    }
    request.applyToXML(element);
    int size = 0;
    // The 0 asks for text without added line breaks or indentation, which a byte-for-byte
    // comparison needs. size receives the length for the conversion below.
    XMLSTR text = element.createXMLString(0, &size);
    const QString result = text ? QString::fromUtf8(text, size) : QString();
    // The XML library allocated the string, so it goes back through the library's own release
    // call, after the QString has taken its copy.
    XMLNode::freeXMLString(text);
    return result;
}

using Entries = QList<QPair<QString, QString>>;

} // namespace

// Needed for addColumn and QFETCH to carry these types in table rows. The macro specialises a Qt
// template and has to stand at global scope, outside the unnamed namespace. Entries needs no such
// line, because Qt handles QList and QPair of known types itself.
Q_DECLARE_METATYPE(ScriptedRequest::ElementHook)
Q_DECLARE_METATYPE(ScriptedRequest::StringHook)
Q_DECLARE_METATYPE(std::function<OutMessageBase*()>)

class TestMessageBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and the counter must
    // still be unset here. A slot above it that made a request would start the counter before the
    // first clock reading.
    void firstRequestIdIsWhereTheClockStands();
    void aRestartedClientBeginsBeyondTheIdsOfTheOneBefore_data();
    void aRestartedClientBeginsBeyondTheIdsOfTheOneBefore();
    void idsStayUniqueAcrossThreads();
    void idsAreMadeAsNumbersAndWrittenInDecimal();
    void requestText_data();
    void requestText();
    void requestWithoutIdHasNoIdAttribute();
    void requestsAreWrittenAsTheElementWriterWrites_data();
    void requestsAreWrittenAsTheElementWriterWrites();
    void dictionary_data();
    void dictionary();
    void array_data();
    void array();
    void serializableObject();
};

void TestMessageBase::firstRequestIdIsWhereTheClockStands()
{
    // Ids start where the clock stands, so that a restarted client does not repeat the ids
    // its predecessor sent in the session it restores.
    const quint32 clock = firstTranNumber(QDateTime::currentMSecsSinceEpoch());
    const PlainRequest first(QStringLiteral("noop"));
    const quint32 after = firstTranNumber(QDateTime::currentMSecsSinceEpoch());
    const PlainRequest second(QStringLiteral("noop"));
    // Parsed back to a number so that the two readings can bound it: at most the later one, and
    // less than 60000 ms worth of ids behind the earlier one.
    const quint32 firstId = first.id().toUInt();
    // The counter is set on its first use, between the two readings of the clock.
    QVERIFY2(firstId <= after && firstId + 60000 * IdsPerMillisecond > clock, qPrintable(first.id()));
    QCOMPARE(second.id(), QString::number(firstId + 1));
    QCOMPARE(first.toString(), QStringLiteral("<noop id=\"%1\"/>").arg(first.id()));
    QCOMPARE(first.printableName(), QStringLiteral("noop"));
    // The value passed is the id handed out next, not the last one used, so the request below gets
    // 1.
    setNextTranId(1);
    QCOMPARE(PlainRequest(QStringLiteral("noop")).id(), QStringLiteral("1"));
}

// A client killed and started again on the session it kept: the new process's first id lies
// beyond every id the process before it sent in that session, however briskly that one sent
// (its answers and the messages meant for it, still on their way, carry those ids).
void TestMessageBase::aRestartedClientBeginsBeyondTheIdsOfTheOneBefore_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("lifeMs");
    // The tightest row. If the start moves by a fixed number of ids per millisecond, 70 ids within
    // 5 ms need at least 70 / 5 = 14; the next row needs 1000 / 100 = 10, and the last 200000 /
    // 60000, a little over 3.
    QTest::newRow("a list's reads at once, killed at once") << 70 << 5;
    QTest::newRow("a thousand requests in its first tenth of a second") << 1000 << 100;
    QTest::newRow("a busy minute") << 200000 << 60000;
}

void TestMessageBase::aRestartedClientBeginsBeyondTheIdsOfTheOneBefore()
{
    QFETCH(int, sent);
    QFETCH(int, lifeMs);
    // Away from the round of the range, as almost every start is.
    const qint64 started = qint64(1700000000000LL);
    // The first id is itself one of those sent, hence the minus one: 70 requests starting at n use
    // n to n + 69, so the restarted client must begin at n + 70 or later.
    const quint32 last = firstTranNumber(started) + quint32(sent) - 1U;
    // Started again at once (the same millisecond as the kill).
    QVERIFY2(firstTranNumber(started + lifeMs) > last,
        qPrintable(QStringLiteral("%1 <= %2").arg(firstTranNumber(started + lifeMs)).arg(last)));
}

void TestMessageBase::idsStayUniqueAcrossThreads()
{
    const int threads = 8;
    const int perThread = 2000;
    // The workers only gather ids. The checks follow on the test's own thread, because a failing
    // QVERIFY2 does a plain return, which a lambda returning QStringList cannot do.
    const QList<QStringList> batches = ThreadTest::onThreads(threads, std::function<QStringList(int)>([](int) {
        QStringList ids;
        for (int i = 0; i < perThread; ++i) {
            ids.append(PlainRequest(QStringLiteral("noop")).id());
        }
        return ids;
    }));
    QSet<QString> all;
    for (const QStringList& batch : batches) {
        for (const QString& id : batch) {
            bool ok = false;
            id.toUInt(&ok);
            QVERIFY2(ok, qPrintable(id));
            all.insert(id);
        }
    }
    // A set keeps one copy of equal ids, so an id drawn twice would leave fewer than 8 * 2000 =
    // 16000.
    QCOMPARE(all.size(), threads * perThread);
}

// A request's id is made as a number and written in decimal, across the counter's wrap; the
// number holds only until the id is replaced, whatever the new text.
void TestMessageBase::idsAreMadeAsNumbersAndWrittenInDecimal()
{
    // Starting points whose next two draws cross a boundary of the decimal text: 9 goes on to 10,
    // 98 passes 99 to reach 100, 99999 becomes 100000. 0xFFFFFFFE is 4294967294, followed by
    // 4294967295 and then, after the wrap, by 0, which is not skipped.
    for (const quint32 first : { 0xFFFFFFFEU, 9U, 98U, 99999U, 999999999U }) {
        setNextTranId(first);
        for (quint32 expected : { first, first + 1, first + 2 }) {
            PlainRequest request(QStringLiteral("noop"));
            quint32 number = 12345;
            QVERIFY(request.idNumber(&number));
            QCOMPARE(number, expected);
            QCOMPARE(request.id(), QString::number(expected));
            QCOMPARE(request.toString(), QStringLiteral("<noop id=\"%1\"/>").arg(expected));
        }
    }
    setNextTranId(1);
    // Drawing an id directly uses it up as well, so the request made next gets 2.
    QCOMPARE(nextTranId(), QStringLiteral("1"));
    PlainRequest request(QStringLiteral("noop"));
    quint32 number = 0;
    QVERIFY(request.idNumber(&number));
    QCOMPARE(number, 2U);
    // The new text equals the old number, yet idNumber must return false: being replaced is what
    // ends the number, not being different.
    request.replaceID(QStringLiteral("2"));
    QVERIFY(!request.idNumber(&number));
    QCOMPARE(request.id(), QStringLiteral("2"));
    // A replaced id is written as its text, whatever number the request was made with.
    request.replaceID(QStringLiteral("x-15"));
    QCOMPARE(request.toString(), QStringLiteral("<noop id=\"x-15\"/>"));
}

void TestMessageBase::requestText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptedRequest::ElementHook>("element");
    QTest::addColumn<ScriptedRequest::StringHook>("whole");
    QTest::addColumn<QString>("expected"); // %1 stands for the request id

    QTest::newRow("no hook") << QStringLiteral("bye") << ScriptedRequest::ElementHook() << ScriptedRequest::StringHook()
                             << QStringLiteral("<bye id=\"%1\"/>");
    QTest::newRow("element hook adds attributes after id")
        << QStringLiteral("setSessionOption") << ScriptedRequest::ElementHook([](XMLNode e) {
               e.addAttribute("name", "a&b");
               e.addAttribute("value", "<'\">");
           })
        << ScriptedRequest::StringHook()
        << QStringLiteral("<setSessionOption id=\"%1\" name=\"a&amp;b\" value=\"&lt;&apos;&quot;&gt;\"/>");
    QTest::newRow("element hook adds children and text") << QStringLiteral(
        "x2AuthStart") << ScriptedRequest::ElementHook([](XMLNode e) {
        e.addAttribute("index", "0");
        e.addText("sms");
    }) << ScriptedRequest::StringHook() << QStringLiteral("<x2AuthStart id=\"%1\" index=\"0\">sms</x2AuthStart>");
    QTest::newRow("element hook adds only a child")
        << QStringLiteral("contactsFind") << ScriptedRequest::ElementHook([](XMLNode e) { e.addChild("item"); })
        << ScriptedRequest::StringHook() << QStringLiteral("<contactsFind id=\"%1\"><item/></contactsFind>");
    QTest::newRow("whole-element hook text is used as written")
        << QStringLiteral("folderOpen") << ScriptedRequest::ElementHook()
        << ScriptedRequest::StringHook([](const QString& name, const QString& id, QString& out) {
               // The writer works on out directly. element is declared after writer and so is
               // destroyed first, and that is when the end tag </folderOpen> is written; there is
               // no explicit closing call.
               QXmlStreamWriter writer(&out);
               XmlElementWriter element(writer, name);
               writer.writeAttribute(QStringLiteral("id"), id);
               writer.writeAttribute(QStringLiteral("mailbox"), QStringLiteral("a&b"));
               WriteXimssDictionary(writer, { { QStringLiteral("k"), QStringLiteral("v") } });
           })
        << QStringLiteral("<folderOpen id=\"%1\" mailbox=\"a&amp;b\"><subKey key=\"k\">v</subKey></folderOpen>");
    // The hook's text replaces everything: neither x="1" nor the id appears, because a hook that
    // writes the whole element has to put the id in itself.
    QTest::newRow("whole-element hook wins over element hook")
        << QStringLiteral("mailboxSync") << ScriptedRequest::ElementHook([](XMLNode e) { e.addAttribute("x", "1"); })
        << ScriptedRequest::StringHook(
               [](const QString&, const QString&, QString& out) { out = QStringLiteral("<z/>"); })
        << QStringLiteral("<z/>");
    // QLatin1String("") assigns a string that is empty but not null. Were it taken for an
    // untouched out, the result would be a noop element with its id instead of nothing.
    QTest::newRow("an empty text written by the hook is still its text")
        << QStringLiteral("noop") << ScriptedRequest::ElementHook()
        << ScriptedRequest::StringHook([](const QString&, const QString&, QString& out) { out = QLatin1String(""); })
        << QString(QLatin1String(""));
    QTest::newRow("UTF-8 name and values") << QStringLiteral("sendIM") << ScriptedRequest::ElementHook([](XMLNode e) {
        e.addAttribute("peer", QStringLiteral("мир@x").toUtf8().constData());
    }) << ScriptedRequest::StringHook() << QStringLiteral("<sendIM id=\"%1\" peer=\"мир@x\"/>");
}

void TestMessageBase::requestText()
{
    QFETCH(QString, name);
    QFETCH(ScriptedRequest::ElementHook, element);
    QFETCH(ScriptedRequest::StringHook, whole);
    QFETCH(QString, expected);

    const ScriptedRequest request(name, element, whole);
    // The check is for rows with fixed text: QString::arg on a string without a place marker
    // prints a warning.
    const QString text = expected.contains(QLatin1String("%1")) ? expected.arg(request.id()) : expected;
    QCOMPARE(request.toString(), text);
    QCOMPARE(request.toString(), text); // no side effects
    // The package form: the same text as UTF-8, appended behind what the package holds.
    QByteArray package("<noop id=\"1\"/>");
    request.appendUtf8(package);
    QCOMPARE(package, "<noop id=\"1\"/>" + text.toUtf8());
    QCOMPARE(request.name(), name); // the display form never reaches the wire
    QCOMPARE(request.printableName(), name + QStringLiteral("(event=x)"));
}

void TestMessageBase::requestWithoutIdHasNoIdAttribute()
{
    PlainRequest request(QStringLiteral("noop"));
    // A null id counts as no id. The request is not stuck in that state, as the next replacement
    // brings the attribute back.
    request.replaceID(QString());
    QCOMPARE(request.toString(), QStringLiteral("<noop/>"));
    request.replaceID(QStringLiteral("77"));
    QCOMPARE(request.id(), QStringLiteral("77"));
    QCOMPARE(request.toString(), QStringLiteral("<noop id=\"77\"/>"));
    // An id that is not a plain word is escaped as any value.
    request.replaceID(QStringLiteral("a&b\"<"));
    QCOMPARE(request.toString(), QStringLiteral("<noop id=\"a&amp;b&quot;&lt;\"/>"));
    QByteArray package;
    request.appendUtf8(package);
    QCOMPARE(package, QByteArrayLiteral("<noop id=\"a&amp;b&quot;&lt;\"/>"));
}

void TestMessageBase::requestsAreWrittenAsTheElementWriterWrites_data()
{
    // Requests without an element hook of their own are written without a tree; each row is
    // compared byte for byte with the element writer's text, on this thread and on another.
    using Make = std::function<OutMessageBase*()>;
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("id"); // null: the drawn id
    QTest::addColumn<QString>("expected"); // %1 stands for the request id

    // Makes a factory from a name. Only the pointer is captured, which works for string literals
    // because they live as long as the program; a temporary buffer would be gone by the time the
    // row runs.
    const auto plain
        = [](const char* name) { return Make([name]() { return new PlainRequest(QString::fromUtf8(name)); }); };
    QTest::newRow("plain request") << plain("noop") << QString() << QStringLiteral("<noop id=\"%1\"/>");
    QTest::newRow("name of every plain letter")
        << plain("a-Z_0.9") << QString() << QStringLiteral("<a-Z_0.9 id=\"%1\"/>");
    QTest::newRow("id of plain letters") << plain("noop") << QStringLiteral("n-1_a.B")
                                         << QStringLiteral("<noop id=\"n-1_a.B\"/>");
    // Empty but not null, so replaceID is called and the attribute disappears. With QString() the
    // drawn id would stay.
    QTest::newRow("no id") << plain("noop") << QStringLiteral("") << QStringLiteral("<noop/>");
    QTest::newRow("id needing escapes") << plain("noop") << QStringLiteral("1<&>\"'")
                                        << QStringLiteral("<noop id=\"1&lt;&amp;&gt;&quot;&apos;\"/>");
    QTest::newRow("id with a blank") << plain("noop") << QStringLiteral("1 2") << QStringLiteral("<noop id=\"1 2\"/>");
    QTest::newRow("UTF-8 name") << plain("запрос") << QString() << QStringLiteral("<запрос id=\"%1\"/>");
    QTest::newRow("UTF-8 id") << plain("noop") << QStringLiteral("ид") << QStringLiteral("<noop id=\"ид\"/>");
    // The class has a hook, but with an empty value it adds nothing, so the text must match that
    // of a plain request.
    QTest::newRow("hook that adds nothing here")
        << Make([]() { return new OptionalAttributeRequest(QStringLiteral("fileDirInfo"), QByteArray()); }) << QString()
        << QStringLiteral("<fileDirInfo id=\"%1\"/>");
    QTest::newRow("hook that adds a value needing escapes")
        << Make([]() { return new OptionalAttributeRequest(QStringLiteral("fileDirInfo"), "a&<\"b"); }) << QString()
        << QStringLiteral("<fileDirInfo id=\"%1\" value=\"a&amp;&lt;&quot;b\"/>");
    QTest::newRow("hook that adds a value, no id")
        << Make([]() { return new OptionalAttributeRequest(QStringLiteral("fileDirInfo"), "x"); }) << QStringLiteral("")
        << QStringLiteral("<fileDirInfo value=\"x\"/>");
    QTest::newRow("hook that adds a value, id needing escapes")
        << Make([]() { return new OptionalAttributeRequest(QStringLiteral("fileDirInfo"), "x"); })
        << QStringLiteral("1&2") << QStringLiteral("<fileDirInfo id=\"1&amp;2\" value=\"x\"/>");
    // The object's own class declares no hook, yet the one it inherits must still be called.
    // Looking at the last class alone would lose value="x".
    QTest::newRow("inherited hook") << Make([]() {
        return new DerivedOptionalAttributeRequest(QStringLiteral("fileDirInfo"), "x");
    }) << QString() << QStringLiteral("<fileDirInfo id=\"%1\" value=\"x\"/>");
}

void TestMessageBase::requestsAreWrittenAsTheElementWriterWrites()
{
    using Make = std::function<OutMessageBase*()>;
    QFETCH(Make, make);
    QFETCH(QString, id);
    QFETCH(QString, expected);

    // Makes a fresh request on each call and returns its id followed by three renderings:
    // toString(), the part appended to the package, and the element writer's text. The id goes
    // along because each new request draws its own, so %1 has to be filled in per result.
    const auto written = [&make, &id]() {
        std::unique_ptr<OutMessageBase> request(make());
        if (!id.isNull()) {
            request->replaceID(id);
        }
        const QByteArray before("<noop id=\"1\"/>");
        QByteArray package = before;
        request->appendUtf8(package);
        // Cutting off the first before.size() bytes leaves what was appended. Had appendUtf8
        // overwritten the buffer, the cut would remove part of the request and the comparison
        // would fail.
        return QStringList { request->id(), request->toString(), QString::fromUtf8(package.mid(before.size())),
            elementWriterText(*request) };
    };
    // Twice on this thread (the second time the class is known), once on a thread of its own.
    QList<QStringList> results { written(), written() };
    results += ThreadTest::onThreads(1, std::function<QStringList(int)>([&written](int) { return written(); }));
    for (const QStringList& result : qAsConst(results)) {
        const QString text = expected.contains(QLatin1String("%1")) ? expected.arg(result[0]) : expected;
        QCOMPARE(result[1], text);
        QCOMPARE(result[2], text);
        QCOMPARE(result[3], text);
    }
}

void TestMessageBase::dictionary_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty list writes nothing") << Entries() << QStringLiteral("<d/>");
    // The empty value still gives a start and an end tag, not the short form <subKey key="b"/>.
    QTest::newRow("two entries in order, second empty")
        << Entries { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QString() } }
        << QStringLiteral("<d><subKey key=\"a\">1</subKey><subKey key=\"b\"></subKey></d>");
    QTest::newRow("key and value escaped") << Entries { { QStringLiteral("a&b"), QStringLiteral("<x>") } }
                                           << QStringLiteral("<d><subKey key=\"a&amp;b\">&lt;x&gt;</subKey></d>");
}

void TestMessageBase::dictionary()
{
    QFETCH(Entries, entries);
    QFETCH(QString, expected);

    QString out;
    {
        // The inner block ends the life of element before out is compared, since its end is what
        // completes the d element. Without the block the text would still be unfinished at the
        // comparison.
        QXmlStreamWriter writer(&out);
        XmlElementWriter element(writer, QStringView(u"d"));
        WriteXimssDictionary(writer, entries);
    }
    QCOMPARE(out, expected);
}

void TestMessageBase::array_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("three items") << QStringLiteral(
        "<a><subValue>x</subValue><subValue>y</subValue><subValue>z</subValue></a>")
                                 << QStringList { "x", "y", "z" };
    // y sits one level deeper, inside b, and is still found; n is passed over because its element
    // has another name.
    QTest::newRow("letter case ignored, any depth")
        << QStringLiteral("<a><SUBVALUE>x</SUBVALUE><b><subvalue>y</subvalue></b><other>n</other></a>")
        << QStringList { "x", "y" };
    // y is kept although its end tag does not match, as its text was read before the error. z
    // comes after the error and is not reached.
    QTest::newRow("malformed spot ends the reading")
        << QStringLiteral("<a><subValue>x</subValue><subValue>y</oops><subValue>z</subValue></a>")
        << QStringList { "x", "y" };
    QTest::newRow("empty item kept") << QStringLiteral("<a><subValue/></a>") << QStringList { "" };
    QTest::newRow("no array") << QStringLiteral("<a/>") << QStringList();
}

void TestMessageBase::array()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    QCOMPARE(ReadXimssArray(QStringView(text)), expected);
    QXmlStreamReader reader(text);
    QCOMPARE(ReadXimssArray(reader), expected);
    const XMLNode node = XMLNode::parseString(text.toUtf8().constData());
    // The tree parser may come back with an empty node for text it does not accept, so the tree
    // overload is compared only when there is a tree.
    if (!node.isEmpty()) {
        QCOMPARE(ReadXimssArray(node), expected);
    }
}

void TestMessageBase::serializableObject()
{
    const XimssSerializableObject none;
    XMLNode node = XMLNode::createXMLTopNode("e");
    none.serialize(node);
    QString out;
    QXmlStreamWriter writer(&out);
    none.serialize(writer);
    QCOMPARE(out, QString());
    QCOMPARE(node.nChildNode(), 0);

    // The two callbacks write different content, uid="1" in one and the text x in the other, so a
    // call that reached the wrong one would show. Neither form is derived from the other.
    const XimssSerializableObject both([](XMLNode n) { n.addChild("event").addAttribute("uid", "1"); },
        [](QXmlStreamWriter& w) { w.writeTextElement(QStringLiteral("event"), QStringLiteral("x")); });
    both.serialize(node);
    both.serialize(writer);
    QCOMPARE(XmlNodeUtils::toXmlString(node, false), QStringLiteral("<e><event uid=\"1\"/></e>"));
    QCOMPARE(out, QStringLiteral("<event>x</event>"));
}

QTEST_GUILESS_MAIN(TestMessageBase)
#include "tst_messagebase.moc"
