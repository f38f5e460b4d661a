// What the talk page makes of text from outside: the feed's rich text of a message (escaped,
// links of four schemes only, smileys, file names without their upload tag), reply quotes,
// "xmpp:" links, the storage names of sent files and the dialog rows' texts.

#include "Forms/TalkTab/AudioLinkPlayer.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/ChatTextEdit.h"
#include "Forms/TalkTab/DialogItemDelegate.h"
#include "Forms/TalkTab/FeedText.h"
#include "Forms/TalkTab/TextEditSpellcheckHighlighter.h"
#include "Forms/TalkTab/VoiceMessageWidget.h"
#include "Forms/TalkTab/XmppLink.h"

#include "Chat/AudioRecorder.h"
#include "Chat/ChatHelpers.h"
#include "SpellcheckBackend.h"
#include "SpellcheckManager.h"
#include "Utils/FileSystemUtils.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

/// A dictionary that knows every word but the ones it is given.
class Misspelt : public SpellcheckBackend
{
public:
    // Takes the list by value and moves it in, so the backend owns its own copy and can drop words
    // from it later.
    explicit Misspelt(QStringList words)
        : m_words(std::move(words))
    {
    }
    // Here "has suggestions" stands for "is misspelt". The match is exact and case-sensitive on
    // the whole string, so "word-smith" is found only if the highlighter asks for it as one word,
    // not as "word" and "smith".
    bool hasSuggestions(QString word) override { return m_words.contains(word); }
    // Stays empty on purpose of the test data: underlining must follow from hasSuggestions()
    // alone.
    QStringList makeSuggestions(QString) override { return {}; }
    // Drops each entry equal to the word, so from then on hasSuggestions() reports it as known.
    void addToDictionary(QString word) override { m_words.removeAll(word); }

private:
    QStringList m_words;
};

/// The ranges of the first block that carry the spelling underline, as "start+length".
QStringList spellingMarks(const QTextDocument& document)
{
    QStringList marks;
    // A QSyntaxHighlighter puts its formats on the block's layout and not into the document's own
    // character formats, so the layout is the place to read them. Only the first block is looked
    // at, which is enough for texts of one line.
    for (const QTextLayout::FormatRange& range : document.firstBlock().layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
            marks << QStringLiteral("%1+%2").arg(range.start).arg(range.length);
        }
    }
    return marks;
}

} // namespace

// Qt Test runs each private slot as a test. A slot named like another with "_data" added fills the
// table for it, and the test then runs once for each row, fetching the columns by name. Column
// names and types in the two slots must therefore agree.
class TestTalkText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feedTextIsEscapedAndLinksOnlyOrdinarySchemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("html");
        // The expected link, with %1 for the address and %2 for the text shown. One arg() call
        // fills both in a single pass, so a percent sequence inside an address, such as "%20", is
        // not taken for a place marker.
        const QString a = QStringLiteral(R"(<a style="color: #00f" href="%1">%2</a>)");
        QTest::newRow("markup stays text")
            << "<b>hi</b> & \"you\"" << false << "&lt;b&gt;hi&lt;/b&gt; &amp; &quot;you&quot;";
        // Decoding comes first: an encoded tag never becomes markup.
        QTest::newRow("encoded markup") << "%3Cscript%3Ealert(1)%3C/script%3E" << false
                                        << "&lt;script&gt;alert(1)&lt;/script&gt;";
        // The address ends at the blank, and its "&" is escaped both in the attribute and in the
        // text shown.
        QTest::newRow("http link") << "see http://a.test/x?q=1&r=2 now" << false
                                   << "see " + a.arg("http://a.test/x?q=1&amp;r=2", "http://a.test/x?q=1&amp;r=2")
                + " now";
        // Only the target gets the scheme. The reader still sees what was typed.
        QTest::newRow("www gets http") << "www.a.test" << false << a.arg("http://www.a.test", "www.a.test");
        QTest::newRow("mailto and xmpp") << "mailto:b@a.test xmpp:b@a.test" << false
                                         << a.arg("mailto:b@a.test", "mailto:b@a.test") + " "
                + a.arg("xmpp:b@a.test", "xmpp:b@a.test");
        QTest::newRow("no javascript or ftp")
            << "javascript:alert(1) ftp://a.test/f" << false << "javascript:alert(1) ftp://a.test/f";
        // A quote kept in the address would close the href attribute early, and the rest would be
        // read as further attributes of the tag. So the link stops before it and the quote follows
        // as escaped text.
        QTest::newRow("quote in a link ends it") << "http://a.test/\"onmouseover=x" << false
                                                 << a.arg("http://a.test/", "http://a.test/") + "&quot;onmouseover=x";
        // HTML folds line breaks and runs of blanks into one blank, so they need a form of their
        // own: each newline becomes "<br>" and the two blanks become one "&ensp;". The outer
        // blanks are trimmed away.
        QTest::newRow("newlines and blanks") << " one\n\ntwo  three " << false << "one<br><br>two&ensp;three";
        QTest::newRow("smiley") << "ok :-)" << false
                                << R"(ok <img height="24" width="24" src="qrc:/Resources/Images/Smiles/01.png">)";
        // Escaping turns "<p" into "&lt;p", which now contains ";p". Those two characters came
        // from the escaping and must not be replaced by a picture.
        QTest::newRow("escaped smiley stays") << "a<p" << false << "a&lt;p";
        // With the file flag set, the text shown is the last part of the path alone, while the
        // link keeps the full address.
        QTest::newRow("file without tag") << "http://h/pwd/k/~u/private/report.pdf" << true
                                          << a.arg("http://h/pwd/k/~u/private/report.pdf", "report.pdf");
        // The tag sits before the first dot, not the last: "My file-a1b2c3.tar.gz" loses "-a1b2c3"
        // and keeps both suffixes. The name shown is percent-decoded, but the address stays
        // encoded as it came.
        QTest::newRow("file with tag, two dots") << "http://h/f/My%20file-a1b2c3.tar.gz" << true
                                                 << a.arg("http://h/f/My%20file-a1b2c3.tar.gz", "My file.tar.gz");
        QTest::newRow("file with tag, no suffix")
            << "http://h/f/notes-a1b2c3" << true << a.arg("http://h/f/notes-a1b2c3", "notes");
        // Decoding the name yields "<b>.txt", so escaping has to come after it here as well.
        QTest::newRow("file name is escaped")
            << "http://h/f/%3Cb%3E.txt" << true << a.arg("http://h/f/%3Cb%3E.txt", "&lt;b&gt;.txt");
    }
    void feedTextIsEscapedAndLinksOnlyOrdinarySchemes()
    {
        QFETCH(QString, text);
        QFETCH(bool, file);
        QFETCH(QString, html);
        QCOMPARE(FeedText::convertTextAsLink(text, file, QStringLiteral("#00f")), html);
    }

    void plainNotesAreThoseWhoseRichTextIsTheirText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("words") << "Note 12 of a long talk." << true;
        // The test for plainness looks at what the reader would see. Escaped markup shows as the
        // very characters typed, and a ">" in the middle of a line starts no quote.
        QTest::newRow("markup is escaped, so plain") << "<b>hi</b> & \"you\" > me" << true;
        QTest::newRow("line breaks") << "one\n\ntwo" << true;
        // Outer blanks and breaks do not count against a note, because the rich text trims them
        // too. The comparison below trims for the same reason.
        QTest::newRow("blanks around it") << "  one two \n" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("a colon alone") << "Note: later" << true;
        QTest::newRow("a link") << "see https://a.test/" << false;
        // The "www" prefix is recognised in capitals as well.
        QTest::newRow("www") << "at WWW.a.test" << false;
        QTest::newRow("mailto") << "mailto:b@a.test" << false;
        QTest::newRow("a smiley") << "ok ;-)" << false;
        QTest::newRow("the escaped smiley") << "wow >:-O" << false;
        // The rich text would decode this to "100% sure", which differs from the note, so it
        // cannot be laid out as it stands.
        QTest::newRow("percent decoding") << "100%25 sure" << false;
        QTest::newRow("a run of blanks") << "two  blanks" << false;
        // Even a single blank counts when it touches a line break, here before it and in the next
        // row after it.
        QTest::newRow("a blank before a break") << "one \ntwo" << false;
        QTest::newRow("a blank after a break") << "one\n two" << false;
        QTest::newRow("a tab") << "one\ttwo" << false;
        QTest::newRow("a no-break space") << QString::fromUtf8("one\u00a0two") << false;
        // The hex escape ends at "t", which is no hex digit, so the string holds the character
        // U+0001 followed by "two". A following letter from a to f would be swallowed by the
        // escape.
        QTest::newRow("a control character") << QString::fromUtf8("one\x01two") << false;
        QTest::newRow("a quote") << ">Bob (01.02.2026 03:04:05): x\nthe answer" << false;
    }
    // A plain note's rich text shows nothing but the note itself (escaped, with "<br>" for line
    // breaks), so the feed may lay it out as plain text.
    void plainNotesAreThoseWhoseRichTextIsTheirText()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(FeedText::showsAsPlainText(text), plain);
        // Ties the two functions together: whatever showsAsPlainText() accepts must convert to
        // nothing more than trimmed, escaped text. Escaping comes before the breaks are replaced,
        // or the "<br>" itself would be escaped. Rows that are not plain check the flag only.
        if (plain) {
            QCOMPARE(FeedText::convertTextAsLink(text, false, QStringLiteral("#00f")),
                FeedText::escape(text.trimmed()).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        }
    }

    void linksOpenOnlyForOrdinarySchemes()
    {
        QVERIFY(FeedText::isOpenableLink(QStringLiteral("https://a.test/")));
        QVERIFY(FeedText::isOpenableLink(QStringLiteral("mailto:b@a.test")));
        QVERIFY(FeedText::isOpenableLink(QStringLiteral("xmpp:b@a.test")));
        QVERIFY(!FeedText::isOpenableLink(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!FeedText::isOpenableLink(QStringLiteral("javascript:alert(1)")));
        // A bare path has no scheme at all and is refused like the unlisted schemes.
        QVERIFY(!FeedText::isOpenableLink(QStringLiteral("/etc/passwd")));
    }

    void quotesAreFoundAsTheComposerWritesThem()
    {
        const QString quoted
            = QStringLiteral(">Bob Example <bob@example.test> (30.12.2026 10:00:05): first\n>second\n");
        // The blank line between quote and answer ends the quote, and the final newline is not
        // part of it.
        FeedText::Quote quote = FeedText::findQuote(quoted + QStringLiteral("\nthe answer"));
        QCOMPARE(quote.whole, QStringLiteral(">Bob Example <bob@example.test> (30.12.2026 10:00:05): first\n>second"));
        // The parts join up again: ">" plus header plus text gives the whole. The header loses its
        // leading ">" but keeps the closing ": ", while later lines keep their ">" in the text.
        QCOMPARE(quote.header, QStringLiteral("Bob Example <bob@example.test> (30.12.2026 10:00:05): "));
        QCOMPARE(quote.text, QStringLiteral("first\n>second"));
        // A line without ">" ends the quote; a text without one has none.
        quote = FeedText::findQuote(QStringLiteral(">A (01.02.2026 03:04:05): x\nplain\n>not quoted"));
        // The third line starts with ">" again, but the quote has already ended at "plain" and is
        // not resumed.
        QCOMPARE(quote.text, QStringLiteral("x"));
        // An empty "whole" is how findQuote() reports that there is no quote. A header without the
        // leading ">" is not enough.
        QVERIFY(FeedText::findQuote(QStringLiteral("no quote (01.02.2026 03:04:05): x")).whole.isEmpty());
    }

    // What the feed's player reads from a WAV file by itself: the PCM format and the sample
    // bytes (whole frames); anything else goes to the system's decoder (no value).
    void pcmWavFilesAreReadAndOthersLeftToTheDecoder_data()
    {
        // Builds one chunk: id, four-byte size, body. A body of odd length gets a pad byte that
        // the size does not count, so "odd" is written with size 3 but takes up 4 bytes.
        const auto chunk = [](const QByteArray& id, const QByteArray& body) {
            QByteArray out = id;
            const quint32 size = quint32(body.size());
            out.append(reinterpret_cast<const char*>(&size), 4);
            out += body;
            if (body.size() % 2)
                out += '\0';
            return out;
        };
        // Builds the 16-byte body of a format chunk, in the field order of the WAV format. The
        // frame size and byte rate are derived: 2 channels of 16 bits give 4 bytes a frame, and at
        // 44100 Hz 176400 bytes a second.
        const auto fmt = [](quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
            QByteArray body;
            const quint16 align = quint16(channels * bits / 8);
            const quint32 bytesPerSecond = rate * align;
            body.append(reinterpret_cast<const char*>(&tag), 2);
            body.append(reinterpret_cast<const char*>(&channels), 2);
            body.append(reinterpret_cast<const char*>(&rate), 4);
            body.append(reinterpret_cast<const char*>(&bytesPerSecond), 4);
            body.append(reinterpret_cast<const char*>(&align), 2);
            body.append(reinterpret_cast<const char*>(&bits), 2);
            return body;
        };
        // Wraps the chunks in the file header. The size counts the four bytes of "WAVE" as well as
        // the chunks, hence the 4 added.
        const auto riff = [](const QByteArray& chunks, quint32 claimed = 0) -> QByteArray {
            const quint32 size = claimed ? claimed : quint32(chunks.size() + 4);
            return QByteArray("RIFF") + QByteArray(reinterpret_cast<const char*>(&size), 4) + "WAVE" + chunks;
        };
        // 4800 divides evenly by the frame sizes used below, 2, 3 and 4 bytes, so in an uncut file
        // each sample byte is kept.
        const QByteArray samples(4800, '\x10');
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("bytes");
        QTest::newRow("16-bit mono") << riff(chunk("fmt ", fmt(1, 1, 48000, 16)) + chunk("data", samples)) << true << 1
                                     << 48000 << 16 << 4800;
        // A reader that skipped only the three bytes the size names would land on the pad byte and
        // miss the "data" id after it.
        QTest::newRow("an odd chunk before the data is skipped with its pad byte")
            << riff(chunk("fmt ", fmt(1, 2, 44100, 16)) + chunk("LIST", "odd") + chunk("data", samples)) << true << 2
            << 44100 << 16 << 4800;
        QByteArray cut = riff(chunk("fmt ", fmt(1, 2, 8000, 16)) + chunk("data", samples));
        cut.chop(1001); // the data claims more than is there, and ends inside a frame
        // 4800 - 1001 leaves 3799 bytes. At 4 bytes a frame that is 949 whole frames, or 3796
        // bytes, and the last 3 bytes are dropped.
        QTest::newRow("data cut short keeps whole frames") << cut << true << 2 << 8000 << 16 << 3796;
        // The 24 extra bytes make the format body 40 bytes long, so the reader must step over it
        // by its stated size and not by a fixed 16. Mono at 24 bits has frames of 3 bytes, giving
        // 1600 whole frames.
        QTest::newRow("extensible header")
            << riff(chunk("fmt ", fmt(0xFFFE, 1, 16000, 24) + QByteArray(24, '\0')) + chunk("data", samples)) << true
            << 1 << 16000 << 24 << 4800;
        QTest::newRow("compressed (not PCM)")
            << riff(chunk("fmt ", fmt(0x55, 1, 48000, 16)) + chunk("data", samples)) << false << 0 << 0 << 0 << 0;
        // Sample bytes mean nothing until the format is known, so this order gives no value even
        // though both chunks are present.
        QTest::newRow("data before the format")
            << riff(chunk("data", samples) + chunk("fmt ", fmt(1, 1, 48000, 16))) << false << 0 << 0 << 0 << 0;
        QTest::newRow("no data chunk") << riff(chunk("fmt ", fmt(1, 1, 48000, 16))) << false << 0 << 0 << 0 << 0;
        // The file is well formed. Only the value of the rate rules it out.
        QTest::newRow("absurd rate") << riff(chunk("fmt ", fmt(1, 1, 5, 16)) + chunk("data", samples)) << false << 0
                                     << 0 << 0 << 0;
        // Close to the top of 32 bits: read as a signed number it is -16, and added to a 32-bit
        // position it would wrap and step backwards. The row expects no value, although a proper
        // data chunk follows the four bytes really there.
        const quint32 huge = 0xFFFFFFF0u;
        QTest::newRow("a chunk claiming far more than the file holds") << riff(chunk("fmt ", fmt(1, 1, 48000, 16))
            + QByteArray("LIST") + QByteArray(reinterpret_cast<const char*>(&huge), 4) + "abcd"
            + chunk("data", samples)) << false << 0 << 0 << 0 << 0;
        QTest::newRow("not RIFF") << QByteArray("ID3\x04 an mp3 file") << false << 0 << 0 << 0 << 0;
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << 0;
    }
    void pcmWavFilesAreReadAndOthersLeftToTheDecoder()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, read);
        const std::optional<AudioLinkPlayer::Pcm> pcm = AudioLinkPlayer::readPcmWav(file);
        QCOMPARE(pcm.has_value(), read);
        // Without a value there is nothing to compare, and reading through an empty optional is
        // undefined. The zeros in those rows only fill the columns.
        if (!read)
            return;
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(int, bytes);
        QCOMPARE(pcm->format.channelCount(), channels);
        QCOMPARE(pcm->format.sampleRate(), rate);
        QCOMPARE(pcm->format.sampleSize(), bits);
        QCOMPARE(pcm->samples.size(), bytes);
        // Playback needs whole frames, whatever length the row states.
        QCOMPARE(pcm->samples.size() % pcm->format.bytesPerFrame(), 0);
    }

    void sendersSplitIntoNameAndAddress_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("live message") << "Bob Example <bob@a.test>"
                                      << "Bob Example"
                                      << "bob@a.test";
        // The quotes around the name are removed, and the comma inside them does not split it.
        QTest::newRow("quoted name") << "\"Example, Bob\" <bob@a.test>"
                                     << "Example, Bob"
                                     << "bob@a.test";
        QTest::newRow("address in brackets") << "<bob@a.test>"
                                             << ""
                                             << "bob@a.test";
        // Without a closing bracket part the whole string becomes the address and the name stays
        // empty. Room nicknames take the same path.
        QTest::newRow("history file's bare address") << "bob@a.test"
                                                     << ""
                                                     << "bob@a.test";
        QTest::newRow("room nickname") << "Carol"
                                       << ""
                                       << "Carol";
        // Brackets count only when they end the string. Otherwise nothing is split off.
        QTest::newRow("bracket not at the end") << "a <b> c"
                                                << ""
                                                << "a <b> c";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void sendersSplitIntoNameAndAddress()
    {
        QFETCH(QString, sender);
        QFETCH(QString, name);
        QFETCH(QString, address);
        const Chat::Helpers::Sender parts = Chat::Helpers::splitSender(sender);
        QCOMPARE(parts.name, name);
        QCOMPARE(parts.address, address);
    }

    void recordingDurationsReadAsTheStripShowsThem_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("61 s") << qint64(61000) << "01:01";
        // A null string, not an empty one, is the answer when there is no new text to show, so the
        // caller can leave its label as it is.
        QTest::newRow("half a second keeps the text") << qint64(500) << QString();
        QTest::newRow("exactly an hour keeps the text") << qint64(3600000) << QString();
        // 3661000 ms is 3600 s + 60 s + 1 s. The hours appear only from here on, since 61 s reads
        // "01:01".
        QTest::newRow("1 h 1 min 1 s") << qint64(3661000) << "01:01:01";
        QTest::newRow("no duration") << qint64(-1) << QString();
        QTest::newRow("a day") << qint64(24LL * 3600000 + 1000) << QString();
    }
    void recordingDurationsReadAsTheStripShowsThem()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(AudioRecorder::durationText(milliseconds), text);
        // QCOMPARE treats a null and an empty QString as equal, so the difference that matters to
        // the caller needs a check of its own.
        QCOMPARE(AudioRecorder::durationText(milliseconds).isNull(), text.isNull());
    }

    void leftoverRecordingsGoAtConstruction()
    {
        const QString folder = AppUtils::FileSystem::getTemporaryDirectory();
        QVERIFY(QDir().mkpath(folder));
        // This name has both the prefix and the suffix of a leftover recording. The next differs
        // only in the case of the suffix, and the third lacks the prefix, so the two show where
        // the cleanup stops. Telling the first two apart needs a file system that respects case.
        const QString lower = QDir(folder).filePath(QStringLiteral("voice-message--abc123.wav"));
        const QString upper = QDir(folder).filePath(QStringLiteral("voice-message--abc123.WAV"));
        const QString other = QDir(folder).filePath(QStringLiteral("notes.wav"));
        for (const QString& path : { lower, upper, other }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The cleanup runs in the constructor, so the files have to exist before this line.
        VoiceMessageWidget strip;
        QVERIFY(!QFile::exists(lower));
        QVERIFY(QFile::exists(upper) && QFile::exists(other));
        QFile::remove(upper);
        QFile::remove(other);
        // Sending without a recorded file says so and hands nothing over.
        QSignalSpy handed(&strip, &VoiceMessageWidget::startUploadFile);
        // No recording was started, so there is no file to send. The spy is already connected and
        // would catch a signal sent during this call.
        strip.stopRecord();
        QCOMPARE(strip.durationLabel()->text(), QStringLiteral("Failed write audio record"));
        QCOMPARE(handed.count(), 0);
        QSignalSpy cancels(&strip, &VoiceMessageWidget::recordCanceled);
        // Cancelling reports back exactly once, even when nothing was being recorded.
        strip.cancelRecord();
        QCOMPARE(cancels.count(), 1);
    }

    void misspeltWordsAreUnderlinedOnceTheDictionaryIsThere()
    {
        // Before the dictionary has loaded nothing is marked; its arrival marks the text.
        SpellcheckManager spelling(nullptr);
        QTextDocument document;
        // The highlighter is attached before there is text or a dictionary, so both later changes
        // have to reach it by themselves.
        TextEditSpellcheckHighlighter highlighter(&document, &spelling);
        document.setPlainText(QStringLiteral("Helo wrld, a well-known word-smith"));
        QCOMPARE(spellingMarks(document), QStringList());
        // The manager takes ownership of the backend.
        spelling.setBackend(std::make_unique<Misspelt>(QStringList { "Helo", "wrld", "word-smith" }));
        // Counted in the text: "Helo" starts at 0, "wrld" at 5 and "word-smith" at 24 with 10
        // characters, hyphen included. The comma is not part of "wrld", and "well-known" at 13
        // stays unmarked. The check is retried because the marks may arrive only once the event
        // loop runs.
        QTRY_COMPARE(spellingMarks(document), (QStringList { "0+4", "5+4", "24+10" }));
        const auto range = document.firstBlock().layout()->formats().first();
        QCOMPARE(range.format.underlineColor(), QColor(Qt::red));
        // A change of the text marks it again.
        document.setPlainText(QStringLiteral("fine text"));
        // Neither word is in the list, so an empty result also shows that no mark of the old text
        // is left behind.
        QCOMPARE(spellingMarks(document), QStringList());
    }

    void xmppLinksAreSplitAsUris_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("invitee");
        QTest::addColumn<bool>("typeChat");
        QTest::newRow("bare address") << "xmpp:bob@example.test" << true << "bob@example.test"
                                      << ""
                                      << ""
                                      << "" << false;
        QTest::newRow("message with body")
            << "xmpp:bob@example.test?message;subject=x;body=Hi there" << true << "bob@example.test"
            << "message"
            << "Hi there"
            << "" << false;
        // When a key is given twice, the last value wins, here "c" over "b". The values also end
        // at ";", so "b" does not run on into the next key.
        QTest::newRow("body with ;body=")
            << "xmpp:bob@example.test?message;subject=a;body=b;body=c" << true << "bob@example.test"
            << "message"
            << "c"
            << "" << false;
        QTest::newRow("type chat") << "xmpp:bob@example.test?message;type=chat" << true << "bob@example.test"
                                   << "message"
                                   << ""
                                   << "" << true;
        QTest::newRow("join") << "xmpp:team@conference.example.test?join" << true << "team@conference.example.test"
                              << "join"
                              << ""
                              << "" << false;
        // The invitee's address is read by its key; the link's own address ends at the query.
        QTest::newRow("invite with jid") << "xmpp:team@conference.example.test?invite;jid=carol@example.test" << true
                                         << "team@conference.example.test"
                                         << "invite"
                                         << ""
                                         << "carol@example.test" << false;
        // A jid that is no address leaves the invitee empty but does not spoil the link: the room
        // and the command are still usable.
        QTest::newRow("invite with a bad jid")
            << "xmpp:team@conference.example.test?invite;jid=<x>" << true << "team@conference.example.test"
            << "invite"
            << ""
            << "" << false;
        QTest::newRow("no xmpp") << "bob@example.test" << false << ""
                                 << ""
                                 << ""
                                 << "" << false;
        // The scheme alone does not make a link valid. The address needs an "@", and an invalid
        // link leaves the other fields empty.
        QTest::newRow("no at") << "xmpp:bob" << false << ""
                               << ""
                               << ""
                               << "" << false;
    }
    void xmppLinksAreSplitAsUris()
    {
        QFETCH(QString, uri);
        const XmppLink link = XmppLink::parse(uri);
        // QTEST compares with the named column of the current row, so these names must match those
        // added in the data slot.
        QTEST(link.valid, "valid");
        QTEST(link.peer, "peer");
        QTEST(link.command, "command");
        QTEST(link.body, "body");
        QTEST(link.invitee, "invitee");
        QTEST(link.typeChat, "typeChat");
    }

    void storageNamesKeepTheSuffixBehindTheTag_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        const QString uuid = QStringLiteral("{a1b2c3d4-0000-0000-0000-000000000000}");
        // The tag is the first six characters of the id after its opening brace: "{a1b2c3d4-..."
        // gives "a1b2c3".
        QTest::newRow("one dot") << "/tmp/report.pdf"
                                 << "report-a1b2c3.pdf";
        // The name is split at the first dot, so the whole "tar.gz" stays behind the tag. The feed
        // relies on the same place when it takes the tag out again.
        QTest::newRow("two dots") << "/tmp/archive.tar.gz"
                                  << "archive-a1b2c3.tar.gz";
        // The dot is written even when the suffix behind it is empty.
        QTest::newRow("no suffix") << "/tmp/README"
                                   << "README-a1b2c3.";
        Q_UNUSED(uuid)
    }
    void storageNamesKeepTheSuffixBehindTheTag()
    {
        QFETCH(QString, path);
        QTEST(ChatContainer::storageName(path, QStringLiteral("{a1b2c3d4-0000-0000-0000-000000000000}")), "name");
    }

    void rowTexts()
    {
        // A room's sender: the first word, cut at ten characters.
        QCOMPARE(DialogItemDelegate::roomSubtitle(false, QStringLiteral("Bob Example <bob@x>"), QStringLiteral("hi")),
            QStringLiteral("Bob: hi"));
        // "Bartholomews" has twelve letters. Ten are kept and ".." marks the cut, while a shorter
        // word such as "Bob" is left whole.
        QCOMPARE(DialogItemDelegate::roomSubtitle(false, QStringLiteral("Bartholomews X"), QStringLiteral("hi")),
            QStringLiteral("Bartholome..: hi"));
        // With no name before it, the bracketed address is itself the first word, and its "<"
        // counts as one of the ten characters.
        QCOMPARE(DialogItemDelegate::roomSubtitle(false, QStringLiteral("<abcdefghijklmn@x>"), QStringLiteral("t")),
            QStringLiteral("<abcdefghi..: t"));
        QCOMPARE(DialogItemDelegate::roomSubtitle(true, QStringLiteral("Me"), QStringLiteral("hi")),
            QStringLiteral("You: hi"));
        // The current day is passed in, so the results do not depend on the clock of the machine.
        const QDate today(2026, 12, 30);
        QCOMPARE(DialogItemDelegate::timeText(QDateTime(today, QTime(9, 5)), today), QStringLiteral("09:05"));
        // The calendar day decides: today shows the time, the day before already shows the date.
        QCOMPARE(
            DialogItemDelegate::timeText(QDateTime(today.addDays(-1), QTime(9, 5)), today), QStringLiteral("29.12.26"));

        DialogItemDelegateForm form;
        // 99 is the last number shown exactly. From 100 on the text stays "99+", so the badge does
        // not grow wider.
        for (const auto& [count, text] : std::initializer_list<std::pair<unsigned, QString>> {
                 { 7, "7" }, { 99, "99" }, { 100, "99+" }, { 250, "99+" } }) {
            form.setCounter(count);
            QCOMPARE(form.counter()->text(), text);
            // The form is never shown, so isVisible() would be false in any case. isHidden() tells
            // whether the counter itself was hidden.
            QVERIFY(!form.counter()->isHidden());
        }
        // Zero comes after the other counts, so it has to hide a counter that was showing.
        form.setCounter(0);
        QVERIFY(form.counter()->isHidden());
    }

    void pastingInsertsTextAlsoWithoutAttachments()
    {
        ChatTextEdit edit;
        edit.setCanAttachFiles(false);
        QSignalSpy uploads(&edit, &ChatTextEdit::uploadImage);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Text with a picture: the text is pasted, no upload.
        auto* both = new QMimeData;
        both->setText(QStringLiteral("pasted <b>text</b>"));
        both->setImageData(picture);
        // The clipboard takes ownership of the data, so the test does not delete it and makes a
        // new object for the second case.
        QGuiApplication::clipboard()->setMimeData(both);
        QVERIFY(edit.canPaste());
        edit.paste();
        // The tags arrive as literal characters: pasted text is not read as markup.
        QCOMPARE(edit.toPlainText(), QStringLiteral("pasted <b>text</b>"));
        // A picture alone: nothing without attachments, an upload of a temporary PNG with them.
        edit.clear();
        auto* image = new QMimeData;
        image->setImageData(picture);
        QGuiApplication::clipboard()->setMimeData(image);
        // With attachments off and no text on the clipboard there is nothing that could be pasted.
        // Switching them on changes the answer for the same clipboard content.
        QVERIFY(!edit.canPaste());
        edit.setCanAttachFiles(true);
        QVERIFY(edit.canPaste());
        edit.paste();
        // The spy has been listening since before the first paste, so a count of one also proves
        // that pasting text with a picture uploaded nothing.
        QCOMPARE(uploads.count(), 1);
        const QString path = uploads.first().first().toString();
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("image_")));
        QVERIFY(path.endsWith(QStringLiteral(".png")));
        // Reading the file back shows that a real picture was written and not just a name handed
        // out.
        QVERIFY(!QImage(path).isNull());
        // The file outlives the paste, since whoever receives the signal has yet to read it. Here
        // that is the test, which removes it.
        QFile::remove(path);
        QVERIFY(edit.toPlainText().isEmpty());
    }
};

// Supplies main() with the application object that the widgets and the clipboard need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestTalkText)
#include "tst_talktext.moc"
