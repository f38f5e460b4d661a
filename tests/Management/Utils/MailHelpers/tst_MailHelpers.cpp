/*
 * Checks the free helper functions for mail: address validation, message ids, names of forwarded
 * attachments, and the handling of "cid:" references to inline images in HTML. Nearly every test
 * is a pair, where the slot ending in _data fills a table and its partner runs once per row. Small
 * structs stand in for connection information and messages, as the template forms need just a few
 * getters. For inline images the test supplies lambdas in place of an archive and a mail server,
 * so no network or storage is involved.
 */
#include "Utils/MailHelpers.h"

#include <QRegularExpression>
#include <QtTest>

using namespace AppUtils::MailHelpers;

namespace {

// The members the template forms read of the connection information and of a message.
struct ConnectionInfo
{
    QString getServer() const { return server; }
    QString server;
};

struct Address
{
    QString toString() const { return text; }
    QString text;
};

// The member order matters: the test fills this struct by position, sender first and subject
// second. getFrom() returns an object with its own toString(), not a plain string.
struct Mail
{
    Address getFrom() const { return from; }
    QString getSubject() const { return subject; }
    Address from;
    QString subject;
};

// The last four of the twelve bytes are characters with a meaning in HTML, so content put into the
// page without encoding would break the expected markup.
const QByteArray pngBytes("\x89PNG\r\n\x1a\n\"<>&", 12);

} // namespace

// Lets QtTest keep an InlinePart in a data column and fetch it back. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(InlinePart)

class tst_MailHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEMailAddress_data();
    void isEMailAddress();
    void generateMessageId_data();
    void generateMessageId();
    void fwdAttachmentName_data();
    void fwdAttachmentName();
    void replaceInlineLinks_data();
    void replaceInlineLinks();
    void replaceInlineLinksOfIdsThatStartAlike();
    void contentIdsAttachInHtmlText_data();
    void contentIdsAttachInHtmlText();
};

void tst_MailHelpers::isEMailAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("capitals") << "JOHN.SMITH@EXAMPLE.COM" << true;
    QTest::newRow("plus in local part") << "john+tag@example.com" << true;
    QTest::newRow("subdomains and hyphen") << "a_b%c@mail.sub-domain.example.org" << true;
    QTest::newRow("blank") << "john smith@example.com" << false;
    // Just the bare address is accepted; a display name with angle brackets has to be taken off by
    // the caller first.
    QTest::newRow("display name") << "John <john@example.com>" << false;
    QTest::newRow("digit in top-level domain") << "john@example.c0m" << false;
    QTest::newRow("no top-level domain") << "john@localhost" << false;
    QTest::newRow("address literal") << "john@[192.168.0.1]" << false;
    QTest::newRow("quoted local part") << "\"john\"@example.com" << false;
    // In a regular expression "$" also matches before a final line feed, so this row demands a
    // match of the entire string.
    QTest::newRow("trailing line feed") << "john@example.com\n" << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_MailHelpers::isEMailAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The qualified name is needed: inside this class the bare name finds the test slot, which
    // takes no arguments.
    QCOMPARE(AppUtils::MailHelpers::isEMailAddress(text), valid);
}

void tst_MailHelpers::generateMessageId_data()
{
    QTest::addColumn<bool>("withInfo");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("pattern");

    // Lower-case hexadecimal digits in groups of 8-4-4-4-12, without the braces that QUuid adds by
    // default.
    const QString uuid = QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    QTest::newRow("server") << true << "mail.example.com"
                            << "^<" + uuid + "@mail\\.example\\.com>$";
    // Without connection information the "@" is dropped together with the server, leaving the bare
    // UUID in angle brackets.
    QTest::newRow("no connection information") << false << QString() << "^<" + uuid + ">$";
}

void tst_MailHelpers::generateMessageId()
{
    QFETCH(bool, withInfo);
    QFETCH(QString, server);
    QFETCH(QString, pattern);

    // The second row passes a null pointer, which the function has to accept.
    const QSharedPointer<ConnectionInfo> info = withInfo
        ? QSharedPointer<ConnectionInfo>::create(ConnectionInfo { server })
        : QSharedPointer<ConnectionInfo>();
    const QString first = AppUtils::MailHelpers::generateMessageId(info);
    QVERIFY2(QRegularExpression(pattern).match(first).hasMatch(), qPrintable(first));
    // Two calls with the same input must differ, as each id gets a fresh UUID.
    QVERIFY(first != AppUtils::MailHelpers::generateMessageId(info));
    // The form that takes the server as text follows the same pattern; in the second row the
    // server is empty and the "@" has to go as well.
    QVERIFY(QRegularExpression(pattern).match(AppUtils::MailHelpers::generateMessageId(server)).hasMatch());
}

void tst_MailHelpers::fwdAttachmentName_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("name");

    // The subject part kept is 24 characters long and the 25th is a blank. A cut after 23 would
    // lose the "3", and a cut after 26 would add an "a".
    QTest::newRow("real name, long subject") << "John Smith <john@example.com>"
                                             << "Quarterly results for Q3 and Q4"
                                             << "John Smith <john@example.com>-Quarterly results for Q3.eml";
    // "Meeting notes from the" has 22 characters and three blanks follow, so the cut falls among
    // them and the blanks left at the end are trimmed. Collapsing the blanks before the cut would
    // let the start of "long" in.
    QTest::newRow("cut ends in a blank") << "a@example.com"
                                         << "Meeting notes from the   long day"
                                         << "a@example.com-Meeting notes from the.eml";
    // The hyphen stays even when there is no subject to follow it.
    QTest::newRow("empty subject") << "a@example.com" << QString() << "a@example.com-.eml";
}

void tst_MailHelpers::fwdAttachmentName()
{
    QFETCH(QString, sender);
    QFETCH(QString, subject);
    QFETCH(QString, name);

    QCOMPARE(AppUtils::MailHelpers::fwdAttachmentName(sender, subject), name);
    // The template form must give the same name as the form that takes two strings.
    QCOMPARE(AppUtils::MailHelpers::fwdAttachmentName(Mail { Address { sender }, subject }), name);
}

void tst_MailHelpers::replaceInlineLinks_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("isLocal");
    QTest::addColumn<InlinePart>("part");
    QTest::addColumn<QString>("replaced");

    const QString twice = QStringLiteral("<img src=\"cid:logo@x\"><p>cid:logo@x</p>");
    // The blank after "base64," belongs to the expected output. The 12 bytes become 16 Base64
    // characters, with no padding.
    const QString dataUrl = QStringLiteral("data:image/png;base64, ") + QString::fromLatin1(pngBytes.toBase64());

    QTest::newRow("server, both references") << twice << false << InlinePart { "logo@x", "2", "png", {} }
                                             << "<img src=\"https://mail.example.com/MIME/logo@x\">"
                                                "<p>https://mail.example.com/MIME/logo@x</p>";
    // Content ids may arrive in angle brackets, while the reference in the HTML has none, so the
    // brackets are left out of the match.
    QTest::newRow("content id in brackets") << twice << false << InlinePart { "<logo@x>", "2", "png", {} }
                                            << "<img src=\"https://mail.example.com/MIME/logo@x\">"
                                               "<p>https://mail.example.com/MIME/logo@x</p>";
    QTest::newRow("no reference to the part")
        << "<img src=\"cid:other\">" << false << InlinePart { "logo@x", "2", "png", {} } << "<img src=\"cid:other\">";
    // An empty id would match the bare "cid:" prefix of any reference, so such a part is skipped.
    QTest::newRow("part without content id")
        << "<img src=\"cid:\">" << true << InlinePart { QString(), "2", "png", pngBytes } << "<img src=\"cid:\">";
    // The part id "2" is unknown to storedContent, so the bytes can only come from the part
    // itself.
    QTest::newRow("local, bytes held in the message as Base64")
        << "<img src=\"cid:logo@x\">" << true << InlinePart { "logo@x", "2", "png", pngBytes }
        << "<img src=\"" + dataUrl + "\">";
    // Here the part is empty and its id "stored" makes the lambda deliver the bytes; the result
    // equals the row above.
    QTest::newRow("local, bytes from the archive")
        << "<img src=\"cid:logo@x\">" << true << InlinePart { "logo@x", "stored", "png", {} }
        << "<img src=\"" + dataUrl + "\">";
    // With no bytes in the part or the archive, the reference is replaced by nothing, leaving an
    // empty src.
    QTest::newRow("local, nothing stored")
        << "<img src=\"cid:logo@x\">" << true << InlinePart { "logo@x", "missing", "png", {} } << "<img src=\"\">";
    // The lambda returns the quote as it is, so the escaping to &quot; happens in
    // replaceInlineLinks(). Unescaped, the quote would end the src attribute early.
    QTest::newRow("server address escaped")
        << "<img src=\"cid:a\"b\">" << false << InlinePart { "a\"b", "2", "png", {} }
        << "<img src=\"https://mail.example.com/MIME/a&quot;b\">";
}

void tst_MailHelpers::replaceInlineLinks()
{
    QFETCH(QString, html);
    QFETCH(bool, isLocal);
    QFETCH(InlinePart, part);
    QFETCH(QString, replaced);

    InlineContentSource source;
    source.isLocal = isLocal;
    source.storedContent = [](const InlinePart& stored) -> std::optional<QByteArray> {
        if (stored.partId == QLatin1String("stored")) {
            return pngBytes;
        }
        return std::nullopt;
    };
    source.serverUrl = [](const InlinePart& onServer) -> QString {
        // remove() changes the string in place, so it works on a copy of the const part's id.
        QString id = onServer.contentId;
        return QStringLiteral("https://mail.example.com/MIME/") + id.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    };
    QCOMPARE(AppUtils::MailHelpers::replaceInlineLinks(html, { part }, source), replaced);
}

void tst_MailHelpers::replaceInlineLinksOfIdsThatStartAlike()
{
    // "cid:1" is also the start of "cid:10"; each reference gets its own part.
    const QVector<InlinePart> parts { { "1", "2", "png", {} }, { "<10>", "3", "png", {} } };
    // isLocal is left at its default, which has to select the server address for the result below.
    InlineContentSource source;
    source.serverUrl
        = [](const InlinePart& onServer) -> QString { return QStringLiteral("https://s/") + onServer.partId; };
    QCOMPARE(AppUtils::MailHelpers::replaceInlineLinks(
                 QStringLiteral("<img src=\"cid:10\"><img src=\"cid:1\">"), parts, source),
        QStringLiteral("<img src=\"https://s/3\"><img src=\"https://s/2\">"));
}

void tst_MailHelpers::contentIdsAttachInHtmlText_data()
{
    QTest::addColumn<QStringList>("bodies");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("no bodies") << QStringList() << QStringList();
    // "b@x" stands before "a@x" in the HTML and in the result, so the ids are not sorted.
    QTest::newRow("two images in order") << QStringList { "<img src=\"cid:b@x\"><img src=\"cid:a@x\">" }
                                         << QStringList { "b@x", "a@x" };
    // A repeated id is listed once per occurrence; a caller that wants distinct ids has to filter
    // them.
    QTest::newRow("repeats kept, bodies in order") << QStringList { "<img src=\"cid:a\">",
        "<img src=\"cid:a\"><img src=\"cid:c\">" } << QStringList { "a", "a", "c" };
    // References are recognised in double quotes; the same reference in single quotes gives no id.
    QTest::newRow("single quotes not found") << QStringList { "<img src='cid:a'>" } << QStringList();
    QTest::newRow("no references") << QStringList { "<p>hello</p>" } << QStringList();
}

void tst_MailHelpers::contentIdsAttachInHtmlText()
{
    QFETCH(QStringList, bodies);
    QFETCH(QStringList, ids);
    QCOMPARE(AppUtils::MailHelpers::contentIdsAttachInHtmlText(bodies), ids);
}

QTEST_GUILESS_MAIN(tst_MailHelpers)
#include "tst_MailHelpers.moc"
