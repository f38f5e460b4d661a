// Reading real-world vCard text into contact records and writing records back as vCard 2.1.

#include "Forms/ContactsWidget/ContactAvatar.h"
#include "Forms/ContactsWidget/MaerluneSDK/VCard.h"

#include "../../Support/HugePng.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

namespace {

// The fields of a record on one line each, so that one comparison checks a whole card.
QString describe(const ExtendedPeer& peer)
{
    // One string per record makes a failed comparison show the whole card. Single-value fields get
    // a line even when empty, while e-mails, addresses and phones get one line for each entry. N
    // lists last, first, middle and suffix without a prefix, and the photo is cut to its first 12
    // Base64 characters, so equal lines do not prove equal photos.
    QStringList lines;
    lines << QStringLiteral("FN=") + peer.getDisplayName()
          << QStringLiteral("N=")
            + QStringList { peer.getLastName(), peer.getFirstName(), peer.getMiddleName(), peer.getSuffix() }.join(
                QLatin1Char('|'))
          << QStringLiteral("ORG=") + peer.getOrganization() + QLatin1Char('|') + peer.getUnit()
          << QStringLiteral("TITLE=") + peer.getJobTitle() << QStringLiteral("URL=") + peer.getWebSite()
          << QStringLiteral("NOTE=") + peer.note() << QStringLiteral("BDAY=") + peer.getBirthday()
          << QStringLiteral("PHOTO=") + QString::fromLatin1(peer.getAvatar().left(12));
    for (const ExtendedEMail& email : peer.getEmailsList())
        lines << QStringLiteral("EMAIL ") + ExtendedEMail::toQString(email.getType()) + QLatin1Char('=')
                + email.getValue();
    for (const ExtendedAddress& a : peer.getAddressesList())
        lines << QStringLiteral("ADR ") + ExtendedAddress::toQString(a.getType()) + QLatin1Char('=')
                + QStringList { a.getPostBox(), a.getSuite(), a.getStreet(), a.getCity(), a.getState(),
                      a.getPostalCode(), a.getCountry() }
                      .join(QLatin1Char('|'));
    for (const ExtendedPhone& phone : peer.getPhoneList())
        lines << QStringLiteral("TEL ") + ExtendedPhone::toQString(phone.getType()) + QLatin1Char('=')
                + phone.getValue();
    return lines.join(QLatin1Char('\n'));
}

QList<ExtendedPeer> read(const QByteArray& text)
{
    return VCard::ConvertToPeers(vCard::fromByteArray(text));
}

const char* const tinyPng
    = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

} // namespace

// The reading tests compare records with expected values, mainly through describe(), the writing
// tests compare bytes, and one test goes through a file and back. Another group covers
// ContactAvatar, which draws the photos of contacts and has to keep to the same size bounds as the
// card reader.
class VCardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRealWorldCards_data();
    void readsRealWorldCards();
    void readsOnlyCompleteCards_data();
    void readsOnlyCompleteCards();
    void photoReferencesAreNeverFollowed_data();
    void photoReferencesAreNeverFollowed();
    void photosAnnouncingHugeSizesAreRefusedUndecoded_data();
    void photosAnnouncingHugeSizesAreRefusedUndecoded();
    void aPhotoIsDecodedOncePerSizeAndFollowsItsContent();
    void writesVersionTwoOneAsTheFormatGivesIt();
    void writesAnEmptyCardWithNameAndAddressOnly();
    void exportedCardsReadBackTheirFields();
    void writingIntoAMissingFolderFails();
};

void VCardTest::readsRealWorldCards_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");

    // Each property is decoded by its own parameters: =DF is ß only because of the Windows-1252
    // charset. In the address =0D=0A is a line break in the value, while the bare = at the end of
    // the line only joins the next one to it, giving "Hauptstraße 1", a break and "Hof". The
    // eight-digit birthday gets T000000 appended, and an e-mail with neither WORK nor HOME becomes
    // Home.
    QTest::newRow("Outlook 2.1 with quoted-printable and a Windows charset")
        << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=de;CHARSET=Windows-1252:M\xfcller;J\xfcrgen;;;jun.\r\n"
                      "FN;CHARSET=Windows-1252:J\xfcrgen M\xfcller\r\nORG:Acme GmbH;Vertrieb\r\nTITLE:Leiter\r\n"
                      "TEL;WORK;VOICE:+49 30 1234\r\nTEL;CELL;VOICE:+49 170 5555\r\nTEL;HOME:030 99\r\n"
                      "ADR;WORK;PREF;ENCODING=QUOTED-PRINTABLE;CHARSET=Windows-1252:;;Hauptstra=DFe 1=0D=0A=\r\n"
                      "Hof;Berlin;;10115;Deutschland\r\n"
                      "EMAIL;PREF;INTERNET:juergen@acme.test\r\n"
                      "NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0AZweite =3D Zeile\r\n"
                      "BDAY:19700102\r\nEND:VCARD\r\n")
        << QString::fromUtf8("FN=Jürgen Müller\nN=Müller|Jürgen||jun.\nORG=Acme GmbH|Vertrieb\nTITLE=Leiter\nURL=\n"
                             "NOTE=Erste Zeile\r\nZweite = Zeile\nBDAY=19700102T000000\nPHOTO=\n"
                             "EMAIL Home=juergen@acme.test\n"
                             "ADR Work=||Hauptstraße 1\r\nHof|Berlin||10115|Deutschland\n"
                             "TEL Work=+49 30 1234\nTEL Cell=+49 170 5555\nTEL Home=030 99");
    // The photo continues on a line that begins with a space, which belongs to the folding and not
    // to the data. N has no charset parameter and is read as UTF-8, has only two parts, and the
    // file ends without a line break.
    QTest::newRow("2.1 in UTF-8 with quoted-printable UTF-8 and a folded photo")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=90=D0=BD=D0=BD=D0=B0\n"
                      "N:;\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0\nEMAIL;WORK:anna@example.test\n"
                      "PHOTO;ENCODING=BASE64;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUl\n"
                      " EQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\n\nEND:VCARD")
        << QString::fromUtf8("FN=Анна\nN=|Анна||\nORG=|\nTITLE=\nURL=\nNOTE=\nBDAY=\nPHOTO=iVBORw0KGgoA\n"
                             "EMAIL Work=anna@example.test");
    // Group prefixes such as item1. are dropped. In the note the break and one space are removed
    // as folding, so of the two spaces before "folded" one remains. Dr. stands in the fourth place
    // of N, the prefix, and must not slip into the suffix. Only the first e-mail is kept; the HOME
    // one does not appear. The photo is taken although its TYPE says JPEG and the data is a PNG.
    QTest::newRow("Apple 3.0 with groups, escapes, TYPE lists and folding")
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//macOS 13.0//EN\r\nN:Appleseed;John;Q.;Dr.;"
                      "\r\nFN:John Appleseed\r\nORG:Apple Inc.;\r\nitem1.EMAIL;type=INTERNET;type=WORK;type=pref:"
                      "john@apple.test\r\nitem2.EMAIL;type=INTERNET;type=HOME:john@home.test\r\n"
                      "TEL;type=CELL;type=VOICE;type=pref:+1 555 0100\r\nitem3.ADR;type=HOME;type=pref:;;1 Infinite "
                      "Loop;Cupertino;CA;95014;USA\r\nNOTE:Line one\\nLine two\\, with comma\\; and semicolon and "
                      "a long\r\n  folded tail\r\nURL;type=pref:https://apple.test/\r\nBDAY:1955-02-24\r\n"
                      "PHOTO;ENCODING=b;TYPE=JPEG:")
            + QByteArray(tinyPng) + "\r\nEND:VCARD\r\n"
        << QStringLiteral("FN=John Appleseed\nN=Appleseed|John|Q.|\nORG=Apple Inc.|\nTITLE=\nURL=https://apple.test/\n"
                          "NOTE=Line one\nLine two, with comma; and semicolon and a long folded tail\n"
                          "BDAY=19550224T000000\nPHOTO=iVBORw0KGgoA\nEMAIL Work=john@apple.test\n"
                          "ADR Home=||1 Infinite Loop|Cupertino|CA|95014|USA\nTEL Cell=+1 555 0100");
    // A quoted TYPE is a list, read without regard to case, so "INTERNET,work" means Work. A
    // number marked both WORK and CELL also counts as Work. A birthday of 15 characters already
    // has its time part and is taken unchanged.
    QTest::newRow("Google 3.0 with a quoted TYPE list and a 15-character birthday")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Grace Hopper\nN:Hopper;Grace;;;\nEMAIL;TYPE=\"INTERNET,work\":"
                      "grace@navy.test\nTEL;TYPE=WORK:+1 202 555\nTEL;WORK;CELL:+1 202 556\nBDAY:19061209T000000\n"
                      "END:VCARD\n")
        << QStringLiteral("FN=Grace Hopper\nN=Hopper|Grace||\nORG=|\nTITLE=\nURL=\nNOTE=\nBDAY=19061209T000000\n"
                          "PHOTO=\nEMAIL Work=grace@navy.test\nTEL Work=+1 202 555\nTEL Work=+1 202 556");
    // The tel: scheme is cut off the numbers, whose own dashes stay, while the birthday loses its
    // dashes. The photo is what follows the comma of the data address. Both e-mails name a kind,
    // but the record gets the first alone.
    QTest::newRow("4.0 with a data address photo, UTF-8, tel: numbers and a dashed birthday")
        << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zo\xc3\xab Ch\xc3\xa2teau\r\nN:Ch\xc3\xa2teau;Zo\xc3\xab;;;"
                      "\r\nEMAIL;TYPE=home;PREF=1:zoe@example.test\r\nEMAIL;TYPE=work:zoe@work.test\r\n"
                      "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+33-1-23\r\nTEL;VALUE=uri;TYPE=voice,work:tel:+33-1-24\r\n"
                      "BDAY:1990-07-14\r\n"
                      "PHOTO:data:image/png;base64,")
            + QByteArray(tinyPng) + "\r\nEND:VCARD\r\n"
        << QString::fromUtf8("FN=Zoë Château\nN=Château|Zoë||\nORG=|\nTITLE=\nURL=\nNOTE=\nBDAY=19900714T000000\n"
                             "PHOTO=iVBORw0KGgoA\nEMAIL Home=zoe@example.test\nTEL Cell=+33-1-23\nTEL Work=+33-1-24");
    QTest::newRow("Outlook picture property without PHOTO")
        << QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Pic Only\nX-MS-CARDPICTURE;TYPE=JPEG;ENCODING=BASE64:")
            + QByteArray(tinyPng) + "\nEND:VCARD"
        << QStringLiteral("FN=Pic Only\nN=|||\nORG=|\nTITLE=\nURL=\nNOTE=\nBDAY=\nPHOTO=iVBORw0KGgoA");
    // Missing parts of N stay empty instead of shifting the others. A birthday of 6 characters,
    // --0412, has none of the lengths read above (8, 10 and 15) and is left empty instead of being
    // stored as it stands.
    QTest::newRow("short N and a birthday of another length")
        << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;Marie\nFN:Ann Lee\nBDAY:--0412\nEND:VCARD")
        << QStringLiteral("FN=Ann Lee\nN=Lee|Ann|Marie|\nORG=|\nTITLE=\nURL=\nNOTE=\nBDAY=\nPHOTO=");
}

void VCardTest::readsRealWorldCards()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const QList<ExtendedPeer> peers = read(text);
    QCOMPARE(peers.size(), 1);
    QCOMPARE(describe(peers.first()), expected);
    // The card's own address never comes from the card.
    QVERIFY(peers.first().getPeer().isEmpty());
}

void VCardTest::readsOnlyCompleteCards_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("no BEGIN line") << QByteArray("VERSION:3.0\nFN:Nobody\nEND:VCARD\n") << QStringList();
    // A card counts only once its END line is read, so a file cut off in the middle yields
    // nothing, not half a contact.
    QTest::newRow("missing END line") << QByteArray("BEGIN:VCARD\nVERSION:3.0\nFN:Cut\n") << QStringList();
    // A line without a colon is skipped without losing its card, text between cards is ignored,
    // and BEGIN and END are found in lower case too. The order of the cards is kept.
    QTest::newRow("two cards and a damaged line") << QByteArray(
        "BEGIN:VCARD\nVERSION:3.0\nFN:One\nno colon here\nEND:VCARD\nnoise\nbegin:vcard\nFN:Two\n"
        "end:vcard\n") << QStringList { QStringLiteral("One"), QStringLiteral("Two") };
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // joined to BEGIN, the last escape would swallow the B and the E.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "BEGIN:VCARD\nFN:Bom\nEND:VCARD")
                                     << QStringList { QStringLiteral("Bom") };
}

void VCardTest::readsOnlyCompleteCards()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QStringList found;
    for (const ExtendedPeer& peer : read(text))
        found << peer.getDisplayName();
    QCOMPARE(found, names);
}

void VCardTest::photoReferencesAreNeverFollowed_data()
{
    QTest::addColumn<QByteArray>("photo");
    // Only a picture embedded as Base64 becomes the photo. The lines in this table name a place to
    // fetch it from, or hold plain data, and the card must come through without a picture.
    QTest::newRow("web address, 3.0") << QByteArray("PHOTO;VALUE=URL:http://tracker.test/p.jpg");
    QTest::newRow("web address, 4.0") << QByteArray("PHOTO:https://tracker.test/p.jpg");
    QTest::newRow("local file") << QByteArray("PHOTO;VALUE=uri:file:///etc/passwd");
    QTest::newRow("bare path") << QByteArray("PHOTO:/home/someone/.ssh/id_rsa");
    QTest::newRow("data address without Base64") << QByteArray("PHOTO:data:text/plain,hello");
}

void VCardTest::photoReferencesAreNeverFollowed()
{
    QFETCH(QByteArray, photo);
    const QList<ExtendedPeer> peers = read("BEGIN:VCARD\nVERSION:3.0\nFN:Ref\n" + photo + "\nEND:VCARD");
    QCOMPARE(peers.size(), 1);
    QVERIFY(!peers.first().hasAvatar());
}

// A photo of a few kilobytes that announces 20000 x 20000 pixels (gigabytes decoded) is left out
// of the card and drawn as the placeholder, without being decoded; a photo within the bounds
// made the same way is kept.
void VCardTest::photosAnnouncingHugeSizesAreRefusedUndecoded_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("kept");
    QTest::newRow("20000 x 20000") << 20000 << 20000 << false;
    // The sides are limited whatever the area: 8193 x 2 is a mere 16386 pixels and is still
    // refused, whereas 8192 x 64 with 524288 pixels is kept.
    QTest::newRow("one side too long") << 8193 << 2 << false;
    QTest::newRow("within the bounds") << 8192 << 64 << true;
}

void VCardTest::photosAnnouncingHugeSizesAreRefusedUndecoded()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, kept);
    const QByteArray png = TestSupport::hugePng(width, height);
    // The file stays small in bytes, so a refusal below is about the announced dimensions and not
    // about the length of the data.
    QVERIFY(png.size() < 100 * 1024);
    QBuffer buffer;
    buffer.setData(png);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The reader takes the size from the header without decoding the pixels, which shows that the
    // file really announces what the table says.
    QCOMPARE(QImageReader(&buffer).size(), QSize(width, height));

    const QList<ExtendedPeer> peers
        = read("BEGIN:VCARD\nVERSION:3.0\nFN:Bomb\nPHOTO;ENCODING=b;TYPE=PNG:" + png.toBase64() + "\nEND:VCARD");
    QCOMPARE(peers.size(), 1);
    QCOMPARE(peers.first().hasAvatar(), kept);

    // The same photo stored with a contact, as the server sends it.
    ExtendedPeer peer;
    // This photo does not pass through the card reader, so here the bounds have to hold on the way
    // to the drawn picture.
    peer.setPeer(QStringLiteral("bomb@example.test"));
    peer.setAvatar(png.toBase64());
    const QImage drawn = ContactAvatar::pixmap(peer, QSize(40, 40)).toImage();
    const QImage placeholder
        = ContactAvatar::placeholder(peer.getPeer(), peer.getDisplayOrPeerName(), QSize(40, 40)).toImage();
    QCOMPARE(drawn == placeholder, !kept);
}

void VCardTest::aPhotoIsDecodedOncePerSizeAndFollowsItsContent()
{
    ExtendedPeer peer;
    peer.setPeer(QStringLiteral("ann@example.test"));
    peer.setAvatar(TestSupport::hugePng(300, 200).toBase64());
    // cacheKey() identifies the pixmap's data, not its looks: the same photo decoded again would
    // get another key.
    const QPixmap first = ContactAvatar::pixmap(peer, QSize(40, 40));
    // A list paints the same card again: the picture made the first time is given back.
    QCOMPARE(ContactAvatar::pixmap(peer, QSize(40, 40)).cacheKey(), first.cacheKey());
    // Another object with the same photo must get the same picture, so the lookup cannot rest on
    // the object's address in memory.
    ExtendedPeer sameCopy(peer);
    QCOMPARE(ContactAvatar::pixmap(sameCopy, QSize(40, 40)).cacheKey(), first.cacheKey());

    const QPixmap larger = ContactAvatar::pixmap(peer, QSize(80, 80));
    QCOMPARE(larger.size(), QSize(80, 80));
    QVERIFY(larger.cacheKey() != first.cacheKey());

    // A new photo of the card is drawn, not the one painted before.
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(red.save(&buffer, "PNG"));
    // Same contact address, same size, new content: a cache keyed by address and size alone would
    // return the old picture.
    peer.setAvatar(encoded.toBase64());
    const QImage redDrawn = ContactAvatar::pixmap(peer, QSize(40, 40)).toImage();
    QVERIFY(redDrawn != first.toImage());
    QCOMPARE(QColor(redDrawn.pixel(20, 20)), QColor(Qt::red));
}

void VCardTest::writesVersionTwoOneAsTheFormatGivesIt()
{
    ExtendedPeer peer(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee"));
    peer.setFirstName(QStringLiteral("Ann"));
    peer.setLastName(QStringLiteral("Lee"));
    peer.setOrganization(QStringLiteral("Acme"));
    peer.setJobTitle(QStringLiteral("Engineer"));
    peer.setWebSite(QStringLiteral("https://ann.test"));
    peer.setNote(QStringLiteral("two\nlines; and more"));
    peer.setBirthday(QStringLiteral("19800101T000000"));
    peer.setAvatar(QByteArray(tinyPng));
    peer.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("ann@home.test")));
    ExtendedAddress work;
    work.setType(ExtendedAddress::Work);
    work.setCity(QStringLiteral("Oslo"));
    peer.addAddress(work);
    peer.addPhone(ExtendedPhone(ExtendedPhone::Cell, QStringLiteral("+47 1")));

    // The order of the lines is part of the check: FN and the own address first, then the single
    // fields, then the lists in the order e-mail, address, phone. Lines end in a bare line feed,
    // with none after END:VCARD. Empty parts keep their semicolons, so Oslo stands in the fourth
    // of seven address places.
    const QByteArray expected = QByteArray("BEGIN:VCARD\nVERSION:2.1\nFN:Ann Lee\nEMAIL;WORK:ann@example.test\n"
                                           "N:Lee;Ann;;;\nORG:Acme;\nTITLE:Engineer\nURL:https://ann.test\n"
                                           "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:two=0Alines\\; and more\n"
                                           "BDAY:19800101T000000\nPHOTO;BASE64:")
        + tinyPng + "\nEMAIL;HOME:ann@home.test\nADR;WORK:;;;Oslo;;;\nTEL;CELL:+47 1\nEND:VCARD";
    QCOMPARE(VCard::ConvertToVCard(peer).toByteArray(), expected);
}

void VCardTest::writesAnEmptyCardWithNameAndAddressOnly()
{
    // FN is written even when empty; every other field without a value leaves no line.
    const QByteArray expected("BEGIN:VCARD\nVERSION:2.1\nFN:\nEMAIL;WORK:x@example.test\nEND:VCARD");
    ExtendedPeer empty(QStringLiteral("x@example.test"));
    empty.setDisplayName(QString());
    QCOMPARE(VCard::ConvertToVCard(empty).toByteArray(), expected);
    Peer plain(QStringLiteral("x@example.test"));
    plain.setDisplayName(QString());
    QCOMPARE(VCard::ConvertToVCard(plain).toByteArray(), expected);
}

void VCardTest::exportedCardsReadBackTheirFields()
{
    QTemporaryDir folder;
    ExtendedPeer peer(QStringLiteral("bo@example.test"), QString::fromUtf8("Bø Berg"));
    peer.setFirstName(QString::fromUtf8("Bø"));
    peer.setLastName(QStringLiteral("Berg"));
    peer.setSuffix(QStringLiteral("Sr."));
    // The semicolon also separates organization and unit in ORG. Unless it is escaped on writing
    // and restored on reading, " Co" would come back as the unit.
    peer.setOrganization(QStringLiteral("Fjord; Co"));
    peer.setUnit(QStringLiteral("Boats"));
    peer.setJobTitle(QStringLiteral("Skipper"));
    peer.setWebSite(QStringLiteral("https://bo.test/?a=1&b=2"));
    // Letters outside ASCII, a CRLF break and a literal = each have to survive the encoding; in
    // quoted-printable an = left as it is would start an escape sequence.
    peer.setNote(QString::fromUtf8("Ærlig\r\nlinje = to"));
    peer.setAvatar(QByteArray(tinyPng));
    peer.addEmail(ExtendedEMail(ExtendedEMail::Home, QStringLiteral("not@read.back")));
    ExtendedAddress home;
    home.setStreet(QStringLiteral("Kai 1"));
    home.setCountry(QStringLiteral("Norge"));
    peer.addAddress(home);
    peer.addPhone(ExtendedPhone(ExtendedPhone::Work, QStringLiteral("1")));
    peer.addPhone(ExtendedPhone(ExtendedPhone::Home, QStringLiteral("2")));
    const QString path = folder.filePath(QStringLiteral("bo.vcf"));
    QVERIFY(VCard::WriteFile(peer, path));

    const QList<ExtendedPeer> back = VCard::ReadFromFile(path);
    QCOMPARE(back.size(), 1);
    // The own address comes back as the single e-mail (of kind Work); later e-mails are lost.
    QCOMPARE(describe(back.first()),
        QString::fromUtf8(
            "FN=Bø Berg\nN=Berg|Bø||Sr.\nORG=Fjord; Co|Boats\nTITLE=Skipper\nURL=https://bo.test/?a=1&b=2\n"
            "NOTE=Ærlig\r\nlinje = to\nBDAY=\nPHOTO=iVBORw0KGgoA\nEMAIL Work=bo@example.test\n"
            "ADR Home=||Kai 1||||Norge\nTEL Work=1\nTEL Home=2"));
    // describe() covers only the first 12 characters of the photo; this checks all of it.
    QCOMPARE(back.first().getAvatar(), QByteArray(tinyPng));
}

void VCardTest::writingIntoAMissingFolderFails()
{
    QTemporaryDir folder;
    // The subfolder is not created beforehand; WriteFile() has to return false and leave no file
    // behind.
    const QString path = folder.filePath(QStringLiteral("missing/card.vcf"));
    QVERIFY(!VCard::WriteFile(Peer(QStringLiteral("a@b.test")), path));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(VCardTest)
#include "tst_vcardfiles.moc"
