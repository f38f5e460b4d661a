// The composer's rich text against message text and UTF-8 text objects, both ways, and the
// drafts built from it: trimming, mentions without their "@", formatting runs over characters
// of several bytes, links, clamped and unsorted objects from the server, and round trips of
// emoji, combining marks, joined emoji and flags.

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DraftBuilder.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionFormat.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <limits>

using Object = ChatV2::TextObject;

namespace {

Object object(Object::Type type, qint64 offset, qint64 length, const QString& src = QString())
{
    Object o;
    o.type = type;
    o.src = src;
    o.offset = offset;
    o.length = length;
    return o;
}

QString describe(const QList<Object>& objects)
{
    QStringList parts;
    for (const Object& o : objects) {
        parts << QStringLiteral("%1:%2+%3%4")
                     .arg(Object::typeToString(o.type))
                     .arg(o.offset)
                     .arg(o.length)
                     .arg(o.src.isEmpty() ? QString() : QStringLiteral("(") + o.src + QStringLiteral(")"));
    }
    return parts.join(QLatin1Char(' '));
}

/// A small builder of documents: plain, bold and mention pieces appended in order.
struct Doc
{
    QTextDocument document;
    QTextCursor cursor { &document };
    Doc& plain(const QString& text)
    {
        cursor.insertText(text, QTextCharFormat());
        return *this;
    }
    Doc& bold(const QString& text)
    {
        QTextCharFormat format;
        format.setFontWeight(QFont::DemiBold);
        cursor.insertText(text, format);
        return *this;
    }
    Doc& styled(const QString& text, int weight, bool italic, bool underline = false)
    {
        QTextCharFormat format;
        format.setFontWeight(weight);
        format.setFontItalic(italic);
        format.setFontUnderline(underline);
        cursor.insertText(text, format);
        return *this;
    }
    Doc& mention(const QString& user, const QString& name, const QString& id = QStringLiteral("m1"))
    {
        cursor.insertText(QStringLiteral("@") + name, Mention::format(user, name, id));
        return *this;
    }
    Doc& newLine()
    {
        cursor.insertBlock();
        return *this;
    }
    QString generate(QList<Object>& objects) const
    {
        QString text;
        objects = TextObjectGenerator::Generate(document, text);
        return text;
    }
};

} // namespace

class TestComposerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void documentsBecomeTextAndObjects_data()
    {
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("objects");
        // Recipe letters: p plain, b bold, m mention (alice as Alice Smith), n new line.
        QTest::newRow("blanks around a word go") << "p:  \n|n|p:word  |n|p: "
                                                 << "word"
                                                 << "";
        QTest::newRow("whitespace between words stays") << "p: a  b "
                                                        << "a  b"
                                                        << "";
        QTest::newRow("only whitespace is kept") << "p:   "
                                                 << "   "
                                                 << "";
        QTest::newRow("mention after hi") << "p:hi |m:"
                                          << "hi Alice Smith"
                                          << "mention:3+11(alice)";
        QTest::newRow("mention starting the second line") << "p:hi|n|m:"
                                                          << "hi\nAlice Smith"
                                                          << "mention:3+11(alice)";
        QTest::newRow("six bold Cyrillic letters") << "b:привет|p: мир"
                                                   << "привет мир"
                                                   << "bold:0+12";
        QTest::newRow("an emoji moves a bold word by four bytes") << "p:😀 |b:word"
                                                                  << "😀 word"
                                                                  << "bold:5+4";
        QTest::newRow("bold across a line break") << "p:a |b:end|n|b:start|p: z"
                                                  << "a end\nstart z"
                                                  << "bold:2+9";
        QTest::newRow("bold line end then a plain line") << "p:a |b:end|n|p:plain"
                                                         << "a end\nplain"
                                                         << "bold:2+3";
        QTest::newRow("mention then bold") << "m:|p: |b:go"
                                           << "Alice Smith go"
                                           << "mention:0+11(alice) bold:12+2";
        QTest::newRow("link before a full stop") << "p:see https://example.test/a?b=1."
                                                 << "see https://example.test/a?b=1."
                                                 << "link:4+26(https://example.test/a?b=1)";
        QTest::newRow("a scheme in capitals") << "p:HTTP://X.TEST/Y"
                                              << "HTTP://X.TEST/Y"
                                              << "link:0+15(HTTP://X.TEST/Y)";
        QTest::newRow("other schemes are no links") << "p:mailto:a@b.test gopher://x.test"
                                                    << "mailto:a@b.test gopher://x.test"
                                                    << "";
    }
    void documentsBecomeTextAndObjects()
    {
        QFETCH(QString, recipe);
        QFETCH(QString, text);
        QFETCH(QString, objects);
        Doc doc;
        for (const QString& step : recipe.split(QLatin1Char('|'))) {
            const QString arg = step.mid(2);
            switch (step.at(0).toLatin1()) {
            case 'p':
                doc.plain(arg);
                break;
            case 'b':
                doc.bold(arg);
                break;
            case 'm':
                doc.mention(QStringLiteral("alice"), QStringLiteral("Alice Smith"));
                break;
            case 'n':
                doc.newLine();
                break;
            }
        }
        QList<Object> found;
        QCOMPARE(doc.generate(found), text);
        QCOMPARE(describe(found), objects);
    }

    // Bold then bold italic are two runs; bold and underline on one word give two objects
    // over the same bytes, bold first.
    void formattingRunsAndTheirObjects()
    {
        Doc doc;
        doc.styled(QStringLiteral("ab"), QFont::Bold, false).styled(QStringLiteral("cd"), QFont::Bold, true);
        QList<Object> objects;
        doc.generate(objects);
        QCOMPARE(describe(objects), QStringLiteral("bold:0+2 bold:2+2 italic:2+2"));
        Doc both;
        both.styled(QStringLiteral("word"), QFont::DemiBold, false, true);
        both.generate(objects);
        QCOMPARE(describe(objects), QStringLiteral("bold:0+4 underline:0+4"));
        // Medium (57) is not bold; DemiBold (63) is.
        Doc medium;
        medium.styled(QStringLiteral("m"), QFont::Medium, false);
        medium.generate(objects);
        QVERIFY(objects.isEmpty());
    }

    // Two mentions of one member side by side stay two objects.
    void touchingMentionsStayTwo()
    {
        Doc doc;
        doc.mention(QStringLiteral("bob"), QStringLiteral("Bob"), QStringLiteral("1"))
            .mention(QStringLiteral("bob"), QStringLiteral("Bob"), QStringLiteral("2"));
        QList<Object> objects;
        QCOMPARE(doc.generate(objects), QStringLiteral("BobBob"));
        QCOMPARE(describe(objects), QStringLiteral("mention:0+3(bob) mention:3+3(bob)"));
    }

    // Text, formatting and mentions survive the way back and forth unchanged, also over
    // characters of several code points (skin tones, joined families, flags, combining marks).
    void roundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Object>>("objects");
        QTest::newRow("hi and a mention") << QStringLiteral("hi Alice Smith")
                                          << QList<Object> { object(Object::mention, 3, 11, QStringLiteral("alice")) };
        const QString family = QStringLiteral("👨‍👩‍👧"); // joined by zero-width joiners: 18 bytes
        const QString flag = QStringLiteral("🇩🇪"); // two regional indicators: 8 bytes
        const QString thumbs = QStringLiteral("👍🏽"); // with a skin tone: 8 bytes
        const QString accent = QStringLiteral("e\u0301"); // a combining acute: 3 bytes
        // Joined rather than concatenated: gcc's optimiser warns falsely on the long builder chain.
        const QString text = QStringList { family, QStringLiteral(" "), flag, QStringLiteral(" Bob "), thumbs,
            QStringLiteral(" "), accent, QStringLiteral(" end") }
                                 .join(QString());
        const qint64 bob = 18 + 1 + 8 + 1;
        const qint64 thumbsAt = bob + 3 + 1;
        const qint64 accentAt = thumbsAt + 8 + 1;
        QTest::newRow("emoji sequences, flags and marks")
            << text
            << QList<Object> { object(Object::mention, bob, 3, QStringLiteral("bob")), object(Object::bold, 0, 18),
                   object(Object::italic, 19, 8), object(Object::bold, thumbsAt, 8),
                   object(Object::strike, accentAt, 3) };
    }
    void roundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QList<Object>, objects);
        QTextDocument document;
        MessageEditGenerator::Generate(&document, text, objects);
        QString again;
        const QList<Object> back = TextObjectGenerator::Generate(document, again);
        QCOMPARE(again, text);
        QCOMPARE(describe(back), describe(objects));
        // The mention run is "@" and the name, in the link colour's format with the member.
        QTextCursor cursor(&document);
        const int at = document.toPlainText().indexOf(QLatin1Char('@'));
        QVERIFY(at >= 0);
        cursor.setPosition(at + 1);
        QVERIFY(Mention::isMention(cursor.charFormat()));
        QCOMPARE(cursor.charFormat().stringProperty(Mention::MentionIdProperty).size(), 6);
    }

    // From the server: mentions in any order, spans past the text and offsets inside a
    // character are read safely (sorted, clamped, widened to whole characters).
    void objectsFromTheServerAreReadSafely()
    {
        QTextDocument document;
        MessageEditGenerator::Generate(&document, QStringLiteral("Ann and Bob"),
            { object(Object::mention, 8, 3, QStringLiteral("bob")),
                object(Object::mention, 0, 3, QStringLiteral("ann")) });
        QCOMPARE(document.toPlainText(), QStringLiteral("@Ann and @Bob"));
        QString text;
        QCOMPARE(describe(TextObjectGenerator::Generate(document, text)),
            QStringLiteral("mention:0+3(ann) mention:8+3(bob)"));

        MessageEditGenerator::Generate(&document, QStringLiteral("plain then bold"), { object(Object::bold, 11, 400) });
        QCOMPARE(describe(TextObjectGenerator::Generate(document, text)), QStringLiteral("bold:11+4"));

        // Byte 1 lies inside "ж" (2 bytes): the whole letter becomes bold, nothing is split.
        MessageEditGenerator::Generate(&document, QStringLiteral("жук"), { object(Object::bold, 1, 1) });
        QCOMPARE(describe(TextObjectGenerator::Generate(document, text)), QStringLiteral("bold:0+2"));
        QCOMPARE(text, QStringLiteral("жук"));

        // Unknown types change nothing.
        MessageEditGenerator::Generate(&document, QStringLiteral("x"), { object(Object::none, 0, 1) });
        QVERIFY(TextObjectGenerator::Generate(document, text).isEmpty());
    }

    // Hostile ranges in an edited message's objects: none moves a mention's "@" or a style
    // outside the text, and no sum of an offset and a length overflows.
    void hostileRangesFromTheServerStayInsideTheText_data()
    {
        QTest::addColumn<QList<Object>>("objects");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        const qint64 top = std::numeric_limits<qint64>::max();
        const qint64 bottom = std::numeric_limits<qint64>::min();
        const QString text = QStringLiteral("Ann and Bob");
        struct Row
        {
            const char* name;
            Object object;
            QString shown;
            QString read;
        };
        const Row rows[] = {
            { "a mention at 2^63 - 1024", object(Object::mention, top - 1023, 2048, QStringLiteral("x")), text, {} },
            { "a mention past the end", object(Object::mention, 12, 1, QStringLiteral("x")), text, {} },
            { "a mention at a negative offset", object(Object::mention, -4, 3, QStringLiteral("x")), text, {} },
            { "a mention with a negative length", object(Object::mention, 8, -3, QStringLiteral("x")), text, {} },
            { "a mention with the largest length", object(Object::mention, 8, top, QStringLiteral("bob")),
                QStringLiteral("Ann and @Bob"), QStringLiteral("mention:8+3(bob)") },
            { "bold at 2^63 - 1024", object(Object::bold, top - 1023, 2048), text, {} },
            { "bold with the largest offset and length", object(Object::bold, top, top), text, {} },
            { "bold with the smallest offset", object(Object::bold, bottom, top), text, {} },
            { "bold with the largest length", object(Object::bold, 4, top), text, QStringLiteral("bold:4+7") },
            { "bold of length 0 at the end", object(Object::bold, 11, 0), text, {} },
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << QList<Object> { row.object } << row.shown << row.read;
        }
    }
    void hostileRangesFromTheServerStayInsideTheText()
    {
        QFETCH(QList<Object>, objects);
        QFETCH(QString, shown);
        QFETCH(QString, read);
        QTextDocument document;
        MessageEditGenerator::Generate(&document, QStringLiteral("Ann and Bob"), objects);
        QCOMPARE(document.toPlainText(), shown);
        QString text;
        QCOMPARE(describe(TextObjectGenerator::Generate(document, text)), read);
        QCOMPARE(
            ByteOffsetLengthToString(QByteArrayLiteral("Ann"), std::numeric_limits<qint64>::max() - 1, 2), qint64(0));
        QCOMPARE(StringOffsetLengthToByte(QStringLiteral("Ann"), 1, std::numeric_limits<qint64>::max()), qint64(2));
    }

    void offsetConversions()
    {
        const QString text = QStringLiteral("a\u00e9😀z"); // 1 + 2 + 4 + 1 bytes
        QCOMPARE(StringOffsetToByte(text, 0), qint64(0));
        QCOMPARE(StringOffsetToByte(text, 2), qint64(3));
        QCOMPARE(StringOffsetToByte(text, 4), qint64(7));
        QCOMPARE(StringOffsetToByte(text, 99), qint64(8));
        QCOMPARE(StringOffsetLengthToByte(text, 2, 2), qint64(4));
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(ByteOffsetToString(utf8, 3), qint64(2));
        QCOMPARE(ByteOffsetToString(utf8, 5), qint64(2)); // inside the emoji: its start
        QCOMPARE(ByteOffsetLengthToString(utf8, 3, 1), qint64(2)); // widened to the whole emoji
        QCOMPARE(ByteOffsetLengthToString(utf8, 7, 50), qint64(1));
        // A zero byte ends the text.
        const QByteArray zero("ab\0cd", 5);
        QCOMPARE(ByteOffsetToString(zero, 4), qint64(2));
        // A surrogate without its other half counts as the one "?" that QString::toUtf8 writes
        // for it, so that the offsets agree with the text's UTF-8 form.
        const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
        QCOMPARE(lone.toUtf8().size(), 4);
        QCOMPARE(StringOffsetToByte(lone, 2), qint64(2));
        QCOMPARE(StringOffsetLengthToByte(lone, 0, 4), qint64(4));
    }

    void draftsBuilt()
    {
        // Empty composer: empty draft.
        QCOMPARE(DraftBuilder().setChatName(QStringLiteral("c")).build(), ChatV2::Draft());
        QTextDocument empty;
        QCOMPARE(DraftBuilder().setChatName(QStringLiteral("c")).setText(&empty).build(), ChatV2::Draft());

        Doc doc;
        doc.plain(QStringLiteral("  "))
            .bold(QStringLiteral("go"))
            .plain(QStringLiteral(" "))
            .mention(QStringLiteral("alice"), QStringLiteral("Alice"));
        doc.plain(QStringLiteral("  "));
        ChatV2::Message reply;
        reply.chatName = QStringLiteral("c");
        reply.id = 7;
        const ChatV2::Draft draft
            = DraftBuilder().setChatName(QStringLiteral("c")).setReply(reply).setText(&doc.document).build();
        QCOMPARE(draft.body, QStringLiteral("go Alice"));
        QCOMPARE(describe(draft.objects), QStringLiteral("mention:3+5(alice) bold:0+2"));
        QCOMPARE(draft.replyId, qint64(7));
        QVERIFY(draft.date.isNull());

        // A message that is not the service's yet (id 0, or no chat) answers nothing.
        reply.id = 0;
        QCOMPARE(DraftBuilder().setReply(reply).build().replyId, qint64(0));
        reply.id = 7;
        reply.chatName.clear();
        QCOMPARE(DraftBuilder().setReply(reply).build().replyId, qint64(0));
    }
};

QTEST_MAIN(TestComposerText)
#include "tst_composertext.moc"
