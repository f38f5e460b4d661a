/*
 * Checks what a mail composer relies on when it forwards a message and when it decides whether a
 * draft has been edited. Small builders create messages and draft snapshots in memory, so no
 * server or window takes part. The forwarding tests hand such a message to a helper and compare
 * the HTML block it returns, first with its header rows, then only the body after them. The change
 * tests give a tracker an old and a new snapshot and ask whether they differ. Helper and tracker
 * are created anew for each data row, so no row sees state left by another.
 */
#include "Forms/MailWidget/MailChanges.h"
#include "RichTextEdit/ComposerHelper.h"

#include "Mail/EMail.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

using namespace Kestrune::Mail;

namespace {

// Leaving the disposition out sets an empty one, and such a part counts as body text. Passing
// "attachment" turns the same text into a file, which the forwarded body leaves out.
MIME textPart(MimeSubtype subtype, const QByteArray& body, const QString& disposition = QString())
{
    MIME part = MIME::asData(MimeType::Text, subtype, body, QStringLiteral("utf-8"));
    part.setDisposition(disposition);
    return part;
}

QSharedPointer<EMail> forwarded(const QList<MIME>& parts)
{
    auto email = QSharedPointer<EMail>::create();
    email->setSubject(QStringLiteral("Plan <v2> & \"final\""));
    email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
    email->setTo(AddressCollection { Address::create(QStringLiteral("alice@example.test")),
        Address::create(QStringLiteral("carol@example.test"), QStringLiteral("Carol")) });
    email->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    for (const MIME& part : parts) {
        email->appendMime(part);
    }
    return email;
}

/// The text of the forwarded block after its header rows.
QString bodyOf(const QString& block)
{
    // The separator is 9 characters long, and the last 6 characters of the block are the closing
    // tag of its outer div. Without a separator the result is a null string, which compares equal
    // to an empty expected body.
    const int br = block.indexOf(QLatin1String("<br></br>"));
    return br < 0 ? QString() : block.mid(br + 9).chopped(6);
}

// Each call builds new objects with the same content, so comparing the results of two calls shows
// that the tracker goes by value. Bcc starts empty, which the row that moves cc to bcc depends on.
MailChangesInfo snapshot()
{
    MIME file = MIME::asFile(QStringLiteral("u1"), QStringLiteral("a.pdf"));
    file.setContentId(QStringLiteral("one"));
    return MailChangesInfo(QStringLiteral("Subject"),
        AddressCollection { Address::create(QStringLiteral("a@example.test"), QStringLiteral("A")),
            Address::create(QStringLiteral("b@example.test")) },
        AddressCollection { Address::create(QStringLiteral("c@example.test")) }, AddressCollection(),
        QStringLiteral("<p>Hi</p>"), { file, MIME::asFile(QStringLiteral("u2"), QStringLiteral("b.pdf")) });
}

} // namespace

// Needed before the type can be a column of a test table, since addColumn() and QFETCH pass values
// through the meta-type system.
Q_DECLARE_METATYPE(Kestrune::Mail::MailChangesInfo)

class TestComposerContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A copy keeps the id of its source, so the elements it names can still be found with
    // selectors made from the original. Two helpers built separately must not share an id.
    void idsAreSharedByCopiesOnly()
    {
        const ComposerHelper first;
        const ComposerHelper second;
        QVERIFY(first.instanceId() != second.instanceId());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z]{12}$")).match(first.instanceId()).hasMatch());
        const ComposerHelper copy = first;
        QCOMPARE(
            copy.uniqueId(QStringLiteral("mrln-signature")), QStringLiteral("mrln-signature-") + first.instanceId());
        QCOMPARE(copy.signatureSelectors(), QStringList { QStringLiteral("div#mrln-signature-") + first.instanceId() });
        // The forwarded block is tied to its own helper by the id, while the last selector carries
        // no id and so is the same for each helper.
        const QStringList cites = second.citeSelectors();
        QCOMPARE(cites.size(), 4);
        QCOMPARE(cites.at(1), QStringLiteral("div#mrln-forward-inline-email-") + second.instanceId());
        QCOMPARE(cites.last(), QStringLiteral("div#replyheader"));
    }

    // An address without a display name stands bare, one with a name follows it in escaped angle
    // brackets, and recipients are joined by a comma without a blank.
    void forwardedBlockHeader()
    {
        const ComposerHelper helper;
        const auto email = forwarded({ textPart(MimeSubtype::Plain, "x") });
        const QString block = helper.forwardInline(email);
        // The date is read back from the message instead of being written out, so the row holds
        // whatever day and month names TextDate yields.
        const QString expected = QStringLiteral(
            "<div id=\"%1\" style=\"padding-top: 16px; font-family: 'Open Sans'; font-size: '13px'; color: "
            "'black';\"><div>--------- Forwarded E-mail ---------</div>"
            "<div><span><b>Subject:</b></span><span> Plan &lt;v2&gt; &amp; &quot;final&quot;</span></div>"
            "<div><span><b>Date:</b></span><span> %2</span></div>"
            "<div><span><b>From:</b></span><span> Bob &lt;bob@example.test&gt;</span></div>"
            "<div><span><b>To:</b></span><span> alice@example.test,Carol &lt;carol@example.test&gt;</span></div>"
            "<br></br><div>x</div></div>")
                                     .arg(helper.uniqueId(QStringLiteral("mrln-forward-inline-email")),
                                         email->dateTime().toString(Qt::TextDate));
        // Row by row, so that a difference shows where it is.
        QCOMPARE(block.split(QStringLiteral("<div>")), expected.split(QStringLiteral("<div>")));
    }

    // Plain text is escaped and its line feeds become breaks, while HTML goes in as it is. HTML
    // wins over plain text even when it comes second.
    void forwardedBody_data()
    {
        QTest::addColumn<QList<MIME>>("parts");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain lines") << QList<MIME> { textPart(MimeSubtype::Plain, "one <two>\nthree") }
                                     << "<div>one &lt;two&gt;<br/>three</div>";
        QTest::newRow("html before plain")
            << QList<MIME> { textPart(MimeSubtype::Plain, "plain"), textPart(MimeSubtype::Html, "<p>html</p>") }
            << "<div><p>html</p></div>";
        // The length is given because a QByteArray made from a bare literal stops at the NUL. With
        // 4 + 1 + 4 = 9 bytes "lost" is really in the input, and only "kept" may come out.
        QTest::newRow("cut at the first NUL")
            << QList<MIME> { textPart(MimeSubtype::Plain, QByteArray("kept\0lost", 9)) } << "<div>kept</div>";
        QTest::newRow("attached text file is no body")
            << QList<MIME> { textPart(MimeSubtype::Plain, "file", QStringLiteral("attachment")) } << "";
        // The HTML part does not step in for calendar data that yields no text.
        QTest::newRow("unknown calendar text gives no body") << QList<MIME> {
            textPart(MimeSubtype::Calendar, "BEGIN:VCALENDAR"), textPart(MimeSubtype::Html, "<p>h</p>")
        } << "";
    }

    void forwardedBody()
    {
        QFETCH(QList<MIME>, parts);
        QFETCH(QString, body);
        // The warning may be announced only when it is due, because ignoreMessage() fails the test
        // if the message never comes. A calendar part counts as text here even when it gives no
        // body, so its row expects no warning.
        const bool noText = std::none_of(parts.begin(), parts.end(), [](const MIME& part) {
            return part.isPlainText() || part.isHtmlText() || part.subtype() == MimeSubtype::Calendar;
        });
        if (noText) {
            QTest::ignoreMessage(QtWarningMsg,
                "Scope variable 'mimes' of type 'const Kestrune::Mail::MimeCollection': has no 'text/plain', "
                "'text/html', 'text/calendar' mimes!");
        }
        QCOMPARE(bodyOf(ComposerHelper().forwardInline(forwarded(parts))), body);
    }

    void changeTracking_data()
    {
        QTest::addColumn<MailChangesInfo>("changed");
        QTest::addColumn<bool>("isChange");
        const MailChangesInfo base = snapshot();
        QTest::newRow("same") << base << false;
        // Rows start again from base, so that each shows one edit; without the reset the edits
        // would add up.
        MailChangesInfo info = base;
        info.setSubject(QStringLiteral("Subject "));
        QTest::newRow("blank after the subject") << info << true;
        info = base;
        info.setAddressTo(AddressCollection { base.addressTo().at(1), base.addressTo().at(0) });
        QTest::newRow("recipients swapped") << info << true;
        info = base;
        // Only the case of the name differs, "a" against "A", and that is already an edit.
        info.setAddressTo(AddressCollection {
            Address::create(QStringLiteral("a@example.test"), QStringLiteral("a")), base.addressTo().at(1) });
        QTest::newRow("display name changed") << info << true;
        info = base;
        info.setAddressCc({});
        info.setAddressBcc(base.addressCc());
        QTest::newRow("cc moved to bcc") << info << true;
        info = base;
        // The vector is a copy, so base keeps its own content id. A different content id alone is
        // no edit, whereas a different order of the files is.
        QVector<MIME> files = base.attachments();
        files[0].setContentId(QStringLiteral("other"));
        info.setAttachments(files);
        QTest::newRow("content id differs") << info << false;
        info = base;
        info.setAttachments({ base.attachments().at(1), base.attachments().at(0) });
        QTest::newRow("attachments reversed") << info << true;
        info = base;
        info.setHtml(QStringLiteral("<p>Hi!</p>"));
        QTest::newRow("body") << info << true;
    }

    void changeTracking()
    {
        QFETCH(MailChangesInfo, changed);
        QFETCH(bool, isChange);
        MailChanges changes;
        // An untouched tracker reports nothing, but with only the old snapshot set it reports a
        // change until the new one arrives.
        QVERIFY(!changes.hasChanges());
        changes.setOld(snapshot());
        QVERIFY(changes.hasChanges()); // nothing handed in yet
        changes.setNew(changed);
        QCOMPARE(changes.hasChanges(), isChange);
    }

    // Writing through old() reaches the stored baseline itself, so giving it the new cc makes both
    // sides equal again. The comparison has to happen at each call of hasChanges(); a result kept
    // from setNew() would still be true here.
    void baselineEditedThroughOld()
    {
        MailChanges changes;
        changes.setOld(snapshot());
        MailChangesInfo current = snapshot();
        current.setAddressCc(AddressCollection { Address::create(QStringLiteral("z@example.test")) });
        changes.setNew(current);
        QVERIFY(changes.hasChanges());
        changes.old().setAddressCc(current.addressCc());
        QVERIFY(!changes.hasChanges());
    }
};

QTEST_MAIN(TestComposerContent)
#include "tst_composercontent.moc"
