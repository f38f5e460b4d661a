// The PST conversion: the sample archive of public mail converted beside Debian's readpst
// (the same folders, message counts, subjects and attachment sizes), messages built in memory
// written as the header rules say, the header text functions, and the password checksum.

#include "PstConverter.h"
#include "PstHeaderFields.h"
#include "PstSample.h"

#include "Folders/BaseMailboxItem.h"

#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libpst/libpst.h>
}

using Kestrune::Mail::EMail;

namespace {

char* copy(const char* text)
{
    return text ? strdup(text) : nullptr;
}

/// A mail item as libpst gives one, owned by the caller until pst_freeItem.
struct Item
{
    pst_item* item;

    Item()
    {
        item = static_cast<pst_item*>(std::calloc(1, sizeof(pst_item)));
        item->email = static_cast<pst_item_email*>(std::calloc(1, sizeof(pst_item_email)));
        item->type = PST_TYPE_NOTE;
    }
    ~Item() { pst_freeItem(item); }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    static void set(pst_string& field, const char* text, bool utf8 = true)
    {
        std::free(field.str);
        field.str = copy(text);
        field.is_utf8 = utf8 ? 1 : 0;
    }
    pst_item_attach* attach(const char* longName, const char* shortName, const char* type, const QByteArray& data)
    {
        auto* attach = static_cast<pst_item_attach*>(std::calloc(1, sizeof(pst_item_attach)));
        set(attach->filename2, longName);
        set(attach->filename1, shortName);
        set(attach->mimetype, type);
        attach->data.size = size_t(data.size());
        attach->data.data = static_cast<char*>(std::malloc(size_t(data.size())));
        std::memcpy(attach->data.data, data.constData(), size_t(data.size()));
        attach->method = PST_ATTACH_BY_VALUE;
        attach->next = item->attach;
        item->attach = attach;
        return attach;
    }
};

QStringList headerLines(const QByteArray& text)
{
    return QString::fromUtf8(text.left(text.indexOf("\n\n"))).split(QLatin1Char('\n'));
}

} // namespace

class tst_PstConverter : public QObject
{
    Q_OBJECT

    QByteArray write(PstConverter& converter, Item& item)
    {
        return converter.write_normal_email(item.item, nullptr, nullptr, 0);
    }

private Q_SLOTS:
    void theSampleConvertsAsReadpstReadsIt()
    {
        QString why;
        const QString sample = PstSample::path(&why);
        if (sample.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("No sample PST: %1").arg(why)));
        }
        if (QStandardPaths::findExecutable(QStringLiteral("readpst")).isEmpty()) {
            QSKIP("readpst (Debian's pst-utils) is not installed: scripts/install-deps.sh installs it");
        }
        QTemporaryDir output;
        QVERIFY(PstSample::runReadpst(sample, output.path()));
        const QMap<QString, PstSample::Folder> expected = PstSample::readpstFolders(output.path());
        QVERIFY(!expected.isEmpty());

        PstConverter converter(sample, QStringLiteral("enron"));
        QStringList folderNames;
        QVector<int> batchSizes;
        QMap<QString, PstSample::Folder> converted;
        const QString root = BaseMailboxItem::localMailboxName() + QStringLiteral("/enron");
        connect(&converter, &PstConverter::newMailbox, this, [&](QSharedPointer<Kestrune::Mail::Mailbox> mailbox) {
            QCOMPARE(mailbox->getObjectState(), int(Kestrune::Environment::osIgnoreSync));
            folderNames << mailbox->fullName();
        });
        connect(&converter, &PstConverter::newEmails, this, [&](QVector<QSharedPointer<EMail>> emails) {
            batchSizes << emails.size();
            for (const auto& email : emails) {
                QVERIFY(folderNames.contains(email->getMailboxName()));
                QCOMPARE(email->getObjectState(), int(Kestrune::Environment::osIgnoreSync));
                converted[email->getMailboxName().mid(root.size() + 1)].add(*email);
            }
        });
        QVERIFY(converter.convert());
        QCOMPARE(folderNames.first(), root);
        for (const int size : batchSizes) {
            QVERIFY(size > 0 && size <= PstConverter::MaxEmailsCount);
        }
        for (PstSample::Folder& folder : converted) {
            folder.sort();
        }
        QCOMPARE(converted.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const PstSample::Folder& mine = converted.value(it.key());
            QCOMPARE(mine.count, it->count);
            QCOMPARE(mine.subjects, it->subjects);
            QCOMPARE(mine.attachmentSizes, it->attachmentSizes);
        }
        QVERIFY(!converter.isStopped());
        QCOMPARE(PstConverter::passwordChecksum(sample), 0u);
    }

    void aProtectedFileGivesItsPasswordChecksum()
    {
        QString why;
        const QString sample = PstSample::path(&why);
        if (sample.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("No sample PST: %1").arg(why)));
        }
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("protected.pst"));
        const quint32 checksum = PstConverter::crc32Checksum(QStringLiteral("secret"));
        QVERIFY(PstSample::protectedCopy(sample, copy, checksum));
        QCOMPARE(PstConverter::passwordChecksum(copy), checksum);
        QVERIFY(PstConverter::crc32Checksum(QStringLiteral("Secret")) != checksum);
        PstConverter converter(copy, QStringLiteral("protected"));
        QSignalSpy batches(&converter, &PstConverter::newEmails);
        QVERIFY(converter.convert());
        QVERIFY(batches.count() > 0);
    }

    void aStopBeforeTheWalkHolds()
    {
        QString why;
        const QString sample = PstSample::path(&why);
        if (sample.isEmpty()) {
            QSKIP(qPrintable(QStringLiteral("No sample PST: %1").arg(why)));
        }
        // A stop that reaches the converter before convert() is not forgotten by it: only the
        // archive's own folder is announced, and no message.
        PstConverter converter(sample, QStringLiteral("stopped"));
        QSignalSpy folders(&converter, &PstConverter::newMailbox);
        QSignalSpy batches(&converter, &PstConverter::newEmails);
        converter.stop();
        QVERIFY(converter.convert());
        QVERIFY(converter.isStopped());
        QCOMPARE(folders.count(), 1);
        QCOMPARE(batches.count(), 0);
    }

    void aFileThatIsNoPstAnnouncesNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken.pst"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        PstConverter converter(path, QStringLiteral("broken"));
        QSignalSpy folders(&converter, &PstConverter::newMailbox);
        QVERIFY(!converter.convert());
        QCOMPARE(folders.count(), 0);
        QTest::ignoreMessage(QtCriticalMsg, "Cannot open PST file");
        QCOMPARE(PstConverter::passwordChecksum(path), 0u);
        QTest::ignoreMessage(QtCriticalMsg, "Cannot open PST file");
        QCOMPARE(PstConverter::passwordChecksum(folder.filePath(QStringLiteral("missing.pst"))), 0u);
    }

    void passwordChecksums_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<quint32>("checksum");
        QTest::newRow("empty never matches a stored checksum") << QString() << 0u;
        QTest::newRow("one letter") << QStringLiteral("a") << 984961486u;
        QTest::newRow("ascii") << QStringLiteral("secret") << 3982510406u;
        QTest::newRow("non-ASCII over its UTF-8 bytes") << QStringLiteral("пароль") << 3953153386u;
    }

    void passwordChecksums()
    {
        QFETCH(QString, password);
        QFETCH(quint32, checksum);
        QCOMPARE(PstConverter::crc32Checksum(password), checksum);
    }

    void headersAlreadyPresentAreNotWrittenAgain()
    {
        PstConverter converter { QString(), QString() };
        Item item;
        Item::set(item.item->email->header,
            "Received: by x\r\nFrom: Ann <ann@example.test>\r\nTo: bob@example.test\r\nSubject: Hi\r\n"
            "Date: Mon, 1 Jan 2001 10:00:00 +0000\r\nCC: c@example.test\r\nMessage-Id: <1@example.test>\r\n"
            "MIME-Version: 1.0\r\nContent-Type: text/plain;\r\n\tcharset=\"windows-1251\"\r\n"
            "Content-Transfer-Encoding: 8bit\r\nX-MimeOLE: Produced\r\n\r\n");
        Item::set(item.item->subject, "Other subject");
        Item::set(item.item->email->sentto_address, "someone@example.test");
        Item::set(item.item->body, "\xcf\xf0\xe8\xe2\xe5\xf2", false);
        const QByteArray text = write(converter, item);
        const QStringList lines = headerLines(text);
        QCOMPARE(lines.filter(QStringLiteral("From:")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("Subject:")), QStringList { "Subject: Hi" });
        QVERIFY(lines.filter(QStringLiteral("someone@")).isEmpty());
        QCOMPARE(lines.filter(QStringLiteral("MIME-Version:")), QStringList { "MIME-Version: 1.0" });
        QVERIFY(lines.filter(QStringLiteral("X-MimeOLE")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("8bit")).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("Received: by x")).size() == 1);
        QVERIFY(!text.left(text.indexOf("\n\n")).contains('\r'));
        // The charset of the header labels the 8-bit body; its bytes travel as they are.
        QVERIFY(text.contains("Content-Type: text/plain; charset=\"windows-1251\"\nContent-Transfer-Encoding: binary"));
        const EMail email = EMailFactory::create(text);
        QCOMPARE(email.getSubject(), QStringLiteral("Hi"));
        QCOMPARE(email.getPlainText(), QStringLiteral("Привет"));
    }

    void messagesWithoutHeadersGetTheirLinesFromTheItem_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("senderAddress");
        QTest::addColumn<QByteArray>("senderName");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("read, with a sender") << true << QByteArray("ann@example.test") << QByteArray("Ann")
                                             << QStringList { "Status: RO", "From: Ann <ann@example.test>",
                                                    "Subject: Plans", "To: Bob", "Date: ", "MIME-Version: 1.0" }
                                             << QStringList { "X-libpst-forensic-sender" };
        QTest::newRow("unread, a sender without @")
            << false << QByteArray("/O=EXAMPLE/CN=ANN") << QByteArray()
            << QStringList { "Status: O", "From: <MAILER-DAEMON>", "X-libpst-forensic-sender: /O=EXAMPLE/CN=ANN" }
            << QStringList { "Status: RO" };
        QTest::newRow("a sender of just a dot")
            << false << QByteArray(".") << QByteArray() << QStringList { "From: <MAILER-DAEMON>" }
            << QStringList { "X-libpst-forensic-sender" };
    }

    void messagesWithoutHeadersGetTheirLinesFromTheItem()
    {
        QFETCH(bool, read);
        QFETCH(QByteArray, senderAddress);
        QFETCH(QByteArray, senderName);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        PstConverter converter { QString(), QString() };
        Item item;
        item.item->flags = read ? 1 : 0;
        Item::set(item.item->subject, "Plans");
        Item::set(item.item->email->outlook_sender, senderAddress.constData());
        if (!senderName.isEmpty()) {
            Item::set(item.item->email->outlook_sender_name, senderName.constData());
        }
        Item::set(item.item->email->sentto_address, "Bob");
        FILETIME sent { 0xD53E8000u, 0x01BF53EBu };
        item.item->email->sent_date = &sent;
        Item::set(item.item->body, "Hello");
        const QByteArray text = write(converter, item);
        item.item->email->sent_date = nullptr;
        const QStringList lines = headerLines(text);
        for (const QString& line : present) {
            QVERIFY2(!lines.filter(line).isEmpty(), qPrintable(line + QStringLiteral(" in\n") + lines.join('\n')));
        }
        for (const QString& line : absent) {
            QVERIFY2(lines.filter(line).isEmpty(), qPrintable(line));
        }
        // A read message arrives read, an unread one unread.
        QCOMPARE(EMailFactory::create(text).isSeen(), read);
    }

    void aMessageWithoutBodiesKeepsItsFrame()
    {
        PstConverter converter { QString(), QString() };
        Item item;
        const QByteArray text = write(converter, item);
        QVERIFY(text.contains("Content-Type: multipart/mixed;\n\tboundary=\"--boundary-LibPST-iamunique-"));
        QVERIFY(text.endsWith("_-_---\n\n"));
        QVERIFY(text.contains("Subject: \n"));
    }

    void embeddedMessagesAreReadOnlyToTheDepthLimit()
    {
        PstConverter converter { QString(), QString() };
        Item item;
        Item::set(item.item->body, "Forwarded below.");
        item.attach(nullptr, nullptr, nullptr, QByteArray("x"))->method = PST_ATTACH_EMBEDDED;
        // At the limit the embedded message is left out before the file is read again.
        QTest::ignoreMessage(
            QtWarningMsg, "write_embedded_message: messages nested too deep, the embedded message is left out");
        const QByteArray text
            = converter.write_normal_email(item.item, nullptr, nullptr, PstConverter::MaxEmbeddingDepth);
        QVERIFY(!text.contains("Content-Type: message/rfc822"));
        QVERIFY(text.contains("Forwarded below."));
    }

    void everyMessageHasABoundaryOfItsOwn()
    {
        PstConverter converter { QString(), QString() };
        QSet<QByteArray> boundaries;
        for (int i = 0; i < 20; ++i) {
            Item item;
            const QByteArray text = write(converter, item);
            const int start = text.indexOf("boundary=\"") + 10;
            boundaries.insert(text.mid(start, text.indexOf('"', start) - start));
        }
        QCOMPARE(boundaries.size(), 20);
    }

    // An import of thousands of messages writes nothing per message to the console (the
    // client's console shows warnings and errors only).
    void aMessageIsConvertedWithoutAWordOnTheConsole()
    {
        static QStringList chatter;
        chatter.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtDebugMsg || type == QtInfoMsg)
                chatter << text;
            previous(type, context, text);
        });
        auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        PstConverter converter { QString(), QString() };
        Item item;
        item.item->internet_cpid = 1252;
        Item::set(item.item->body, "Hello");
        QVERIFY(write(converter, item).contains("Hello"));
        QCOMPARE(chatter, QStringList());
    }

    void bodiesStoredAsUtf8AreLabelledSo()
    {
        PstConverter converter { QString(), QString() };
        Item item;
        item.item->internet_cpid = 1251;
        Item::set(item.item->body, "Grüße");
        Item::set(item.item->email->htmlbody, "<p>Grüße</p>");
        const QByteArray text = write(converter, item);
        QVERIFY(text.contains("Content-Type: multipart/alternative;"));
        QVERIFY(text.contains("Content-Type: text/plain; charset=\"utf-8\""));
        QVERIFY(text.contains("Content-Type: text/html; charset=\"utf-8\""));
        QVERIFY(!text.contains("cp1251"));
    }

    void attachmentsKeepSafeNamesAndTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("longName");
        QTest::addColumn<QByteArray>("shortName");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QStringList>("present");
        QTest::newRow("short name only: type from the name, name unescaped")
            << QByteArray() << QByteArray("report.pdf") << QByteArray()
            << QStringList { "Content-Type: application/pdf",
                   "Content-Disposition: attachment; filename=\"report.pdf\"" };
        QTest::newRow("a quote in the long name is escaped")
            << QByteArray("say \"hi\".bin") << QByteArray() << QByteArray()
            << QStringList { "Content-Type: application/octet-stream", "\tfilename=\"say \\\"hi\\\".bin\"",
                   "\tfilename*=" };
        QTest::newRow("a path in the name stays in its folder")
            << QByteArray("../../.bashrc") << QByteArray("..\\evil.exe") << QByteArray()
            << QStringList { "\tfilename=\"___.__.bashrc\"" };
        QTest::newRow("no name is inline")
            << QByteArray() << QByteArray() << QByteArray("image/png") << QStringList { "Content-Disposition: inline" };
    }

    void attachmentsKeepSafeNamesAndTheirBytes()
    {
        QFETCH(QByteArray, longName);
        QFETCH(QByteArray, shortName);
        QFETCH(QByteArray, type);
        QFETCH(QStringList, present);
        PstConverter converter { QString(), QString() };
        Item item;
        Item::set(item.item->body, "See the file.");
        const QByteArray data("\x00\x01binary\xff", 9);
        item.attach(longName.isEmpty() ? nullptr : longName.constData(),
            shortName.isEmpty() ? nullptr : shortName.constData(), type.isEmpty() ? nullptr : type.constData(), data);
        const QByteArray text = write(converter, item);
        for (const QString& line : present) {
            QVERIFY2(
                text.contains(line.toUtf8()), qPrintable(line + QStringLiteral(" in\n") + QString::fromUtf8(text)));
        }
        QVERIFY(!text.contains("../"));
        QVERIFY(text.contains(data));
        const EMail email = EMailFactory::create(text);
        bool found = false;
        for (const auto& file : email.getAllFiles()) {
            found = found || file.second.value() == data;
        }
        QVERIFY(found);
    }

    void bodiesAndFilesComeBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("ends with a carriage return") << QByteArray("\x00\x01bin\r", 6);
        QTest::newRow("ends with a line feed") << QByteArray("bin\xff\n");
        QTest::newRow("ends with CRLF") << QByteArray("bin\xff\r\n");
        QTest::newRow("a line like a delimiter") << QByteArray("a\r\n--boundary-LibPST-iamunique-1_-_-\r\n--\r\n\xfe");
        QTest::newRow("a line like a header break") << QByteArray("\n\nFrom: x\n\n\x80");
        QByteArray large(300000, '\0');
        for (int i = 0; i < large.size(); ++i) {
            large[i] = char((i * 131) % 251);
        }
        QTest::newRow("300 kB of every byte") << large;
    }

    void bodiesAndFilesComeBackByteForByte()
    {
        // The message's own file and 8-bit body travel as they are ("binary"), those of an
        // embedded message in Base64; the parser gives back exactly the bytes either way.
        QFETCH(QByteArray, data);
        for (const int depth : { 0, 1 }) {
            PstConverter converter { QString(), QString() };
            Item item;
            Item::set(item.item->body,
                "Gr\xfc\xdf"
                "e",
                false);
            item.item->internet_cpid = 28591;
            item.attach("file.bin", nullptr, "application/octet-stream", data);
            const QByteArray text = converter.write_normal_email(item.item, nullptr, nullptr, depth);
            QCOMPARE(text.contains("Content-Transfer-Encoding: binary"), depth == 0);
            QCOMPARE(text.contains("Content-Transfer-Encoding: base64"), depth != 0);
            const EMail email = EMailFactory::create(text);
            QByteArray file;
            for (const auto& entry : email.getAllFiles()) {
                if (entry.first == QLatin1String("file.bin")) {
                    file = entry.second.value();
                }
            }
            QVERIFY2(file == data, qPrintable(QStringLiteral("depth %1: %2 bytes").arg(depth).arg(file.size())));
            QCOMPARE(email.getPlainText(), QStringLiteral("Grüße"));
        }
    }

    void charsetsOfCodePages_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("charset");
        QTest::newRow("1251") << 1251 << "cp1251";
        QTest::newRow("koi8-r") << 20866 << "koi8-r";
        QTest::newRow("50220 and 932 are iso-2022-jp") << 50220 << "iso-2022-jp";
        QTest::newRow("65001 by the default branch") << 65001 << "utf-8";
        QTest::newRow("0") << 0 << "utf-8";
    }

    void charsetsOfCodePages()
    {
        QFETCH(int, codePage);
        QFETCH(QString, charset);
        pst_item item {};
        item.internet_cpid = codePage;
        QCOMPARE(PstConverter::charsetFromCodepage(&item), charset);
    }

    void headerFieldFunctions()
    {
        using namespace PstHeaders;
        QByteArray text("Subject: a\nX-From_: b\n c\nTo: d\n");
        header_strip_field(text, "\nX-From_:");
        QCOMPARE(text, QByteArray("Subject: a\nTo: d\n"));
        text = "MIME-Version: 1.0\nTo: d\n";
        header_strip_field(text, "\nMIME-Version:");
        QCOMPARE(text, QByteArray("To: d\n"));
        text = "To: d\nContent-Type: text/plain; charset=utf-8";
        header_strip_field(text, "\ncontent-type:");
        QCOMPARE(text, QByteArray("To: d"));

        const QByteArray type("A: b\nContent-Type: multipart/report; report-type=\"disposition-notification\";\n"
                              "\tcharset=koi8-r\nB: c\n");
        const int field = header_get_field(type, "\nContent-Type:");
        QCOMPARE(header_get_subfield(type, field, "report-type"), QByteArray("disposition-notification"));
        QCOMPARE(header_get_subfield(type, field, "charset"), QByteArray("koi8-r"));
        QVERIFY(header_get_subfield(type, field, "boundary").isNull());
        QVERIFY(header_has_field(QByteArray("from: x\n"), "\nFrom:"));
        QVERIFY(!header_has_field(QByteArray("X-From: x\n"), "\nFrom:"));

        QByteArray blocks("Content-Type: multipart/mixed\n\nContent-Type: message/rfc822; x\n\nFrom: inner\n\nrest");
        find_rfc822_headers(blocks);
        QCOMPARE(blocks, QByteArray("From: inner\n\nrest"));
        QCOMPARE(quote_string("a\"b\\c"), QByteArray("a\\\"b\\\\c"));
    }
};

QTEST_GUILESS_MAIN(tst_PstConverter)
#include "tst_pstconverter.moc"
