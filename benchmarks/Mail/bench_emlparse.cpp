// Parsing .eml files: the client's MIME parser (MimeticWrapper: header fields, addresses,
// date, the MIME tree with every body decoded) beside a compiled parser doing the same work on
// the same bytes in the same run: Debian's mimetic alone (each file parsed whole into its
// entity tree, the sender, recipients, subject and date fields read, every leaf's transfer
// encoding undone and its text turned into Unicode by its charset), rounds interleaved.
// Python's email parser with policy.default is run as well, for reference only. Reading the
// files' bytes alone is printed too. The corpus is written first: files of the shapes real mail has
// (plain and HTML text, alternatives, related images, attachments of several sizes,
// forwarded messages, RFC 2047 and 2231 names, 8-bit and CP1251 text), made from the
// parser test's fixtures and varied per file.
//
//     bench_emlparse [files=10000] [rounds=5]
//
// Reported: the median of the rounds for each, and the ratio parser / mimetic (the compiled
// floor) beside the ratio parser / Python (goal: under 1).

#include "../BenchStats.h"
#include "Mimetic/MimeticWrapper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>

#include <mimetic/mimetic.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Rewrites every LF as CRLF, so the input must hold bare LFs: a CRLF already present would become
// CR CR LF. For this reason the callers append base64Lines() output and the forwarded message
// outside this call.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray text = data.toBase64();
    QByteArray out;
    // The step of 76 is a multiple of four, so no base64 quartet is split across lines. 4000 bytes
    // encode to 5336 characters: 70 full lines and a last one of 16, which mid() simply returns
    // shorter. The last line gets its CRLF too, and message() relies on that.
    for (int i = 0; i < text.size(); i += 76) {
        out += text.mid(i, 76) + "\r\n";
    }
    return out;
}

// Ends after the Content-Type line without the blank line that closes a header block. The caller
// can therefore append further fields first, and must supply the empty line itself. Line ends are
// bare LF, for crlf() to convert.
QByteArray header(int i, const QByteArray& contentType)
{
    // Four forms of display name: plain, Q-encoded UTF-8, a quoted string whose comma must not
    // split the address, and B-encoded KOI8-R. As 4 and 6 share the factor 2, a given shape of
    // message() meets just two of them: shape 0 gets names 0 and 2.
    static const char* const Names[]
        = { "Alice Example", "=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?=", "\"Doe, John\"", "=?koi8-r?b?8NLJ18XU?=" };
    // The values vary with i by different moduli. The two-digit-year date with a named zone goes
    // to each multiple of 3, which means shapes 0 and 3 of message(). The Cyrillic subject is
    // encoded from UTF-8, so the header block stays ASCII.
    return "Return-Path: <sender" + QByteArray::number(i) + "@example.test>\n" + "Received: from mx"
        + QByteArray::number(i % 7) + ".example.test (mx.example.test [192.0.2.1])\n"
        + "\tby mail.example.test with ESMTPS id " + QByteArray::number(i * 7919) + "; Mon, 2 Dec 2024 09:15:02 +0100\n"
        + "From: " + Names[i % 4] + " <sender" + QByteArray::number(i) + "@example.test>\n"
        + "To: Alice <alice@example.test>, \"Team, Sales\" <sales@example.test>\n" + "Cc: bob@example.test\n"
        + "Subject: =?UTF-8?B?" + QStringLiteral("Отчёт номер %1").arg(i).toUtf8().toBase64() + "?=\n"
        + "Date: " + (i % 3 ? "Tue, 1 Jul 2003 10:52:37 +0200" : "1 Jan 99 23:00 PDT") + "\n" + "Message-ID: <"
        + QByteArray::number(i) + ".bench@example.test>\n" + "X-Priority: " + QByteArray::number(1 + i % 5)
        + " (Normal)\n" + "MIME-Version: 1.0\n" + "Content-Type: " + contentType + "\n";
}

// Produces pure ASCII without an equals sign, so the same text can stand unencoded in the 8bit,
// quoted-printable and CP1251 bodies alike.
QByteArray text(int i, int lines)
{
    QByteArray body;
    for (int line = 0; line < lines; ++line) {
        body += "Line " + QByteArray::number(line) + " of message " + QByteArray::number(i)
            + ": the quarterly figures are attached, please review them.\n";
    }
    return body;
}

/// One message of shape i % 6.
QByteArray message(int i, const QByteArray& forwarded)
{
    const QByteArray b = "b" + QByteArray::number(i);
    switch (i % 6) {
    case 0:
        return crlf(header(i, "text/plain; charset=utf-8") + "Content-Transfer-Encoding: 8bit\n\n" + text(i, 20));
    case 1:
        // Only the plain part is declared quoted-printable, so only there is the word replaced by
        // its escaped form: the two escapes are the UTF-8 bytes of one accented letter. The HTML
        // part carries the text as it is.
        return crlf(header(i, "multipart/alternative; boundary=\"" + b + "\"") + "\n--" + b
            + "\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
            + text(i, 15).replace("review", "r=C3=A9view") + "\n--" + b
            + "\nContent-Type: text/html; charset=utf-8\n\n<html><body><p>" + text(i, 15) + "</p></body></html>\n--" + b
            + "--\n");
    case 2: {
        // The size grows with i, so attachments differ from file to file: i = 2 gives 4002 bytes
        // and i = 9998 gives 13998, before base64 adds its third.
        const QByteArray pdf = QByteArray(4000 + i % 20000, 'p');
        // Only the LF text passes through crlf(); the end of the file name and the blank line
        // after it are written with CRLF by hand, as the base64 lines already have it. The name is
        // percent-encoded UTF-8 and decodes to "Übersicht 2.pdf" for i = 2. The closing boundary
        // needs no line break before it, since the last base64 line ends with one.
        return crlf(header(i, "multipart/mixed; boundary=\"" + b + "\"") + "\n--" + b
                   + "\nContent-Type: text/plain; charset=utf-8\n\n" + text(i, 5) + "\n--" + b
                   + "\nContent-Type: application/pdf; name=\"report.pdf\"\nContent-Transfer-Encoding: base64\n"
                     "Content-Disposition: attachment;\n filename*=utf-8''%C3%9Cbersicht%20")
            + QByteArray::number(i) + ".pdf\r\n\r\n" + base64Lines(pdf) + crlf("--" + b + "--\n");
    }
    case 3:
        // The Russian word at the end is what puts bytes above 0x7F into the body. No transfer
        // encoding is declared, so the bytes are taken raw and the charset alone decides how they
        // read.
        return crlf(header(i, "text/plain; charset=windows-1251") + "\n")
            + QTextCodec::codecForName("CP1251")->fromUnicode(
                QString::fromUtf8(text(i, 10)) + QStringLiteral("Привет"));
    case 4:
        // The forwarded message arrives with CRLF line ends and is joined between two converted
        // pieces, not converted again.
        return crlf(header(i, "multipart/mixed; boundary=\"" + b + "\"") + "\n--" + b
                   + "\nContent-Type: text/plain\n\nForwarded.\n--" + b
                   + "\nContent-Type: message/rfc822\nContent-Disposition: attachment\n\n")
            + forwarded + crlf("\n--" + b + "--\n");
    // Takes i % 6 == 5. The image's Content-ID and the cid: reference in the HTML are built from
    // the same i, so they match within each file.
    default: {
        const QByteArray png = QByteArray(2000 + i % 3000, 'i');
        return crlf(header(i, "multipart/related; boundary=\"" + b + "\"; type=\"text/html\"") + "\n--" + b
                   + "\nContent-Type: text/html; charset=utf-8\n\n<img src=\"cid:logo" + QByteArray::number(i)
                   + "\"><p>" + text(i, 8) + "</p>\n--" + b
                   + "\nContent-Type: image/png; name=\"logo.png\"\nContent-ID: <logo" + QByteArray::number(i)
                   + ">\nContent-Transfer-Encoding: base64\n\n")
            + base64Lines(png) + crlf("--" + b + "--\n");
    }
    }
}

// The files are read before the clock starts, so interpreter start-up and disk reads stay out of
// the figure. Each field is fetched because policy.default parses a header's structure on access,
// not while reading the message. Output is the seconds, a space and the leaf count; main() takes
// the first of these.
const char* const PythonParser = R"(
import sys, os, time
from email import policy
from email.parser import BytesParser
folder = sys.argv[1]
names = sorted(os.listdir(folder))
data = []
for name in names:
    with open(os.path.join(folder, name), 'rb') as f:
        data.append(f.read())
parser = BytesParser(policy=policy.default)
start = time.perf_counter()
parts = 0
for raw in data:
    msg = parser.parsebytes(raw)
    for field in ('from', 'to', 'cc', 'subject', 'date', 'message-id', 'x-priority'):
        msg.get(field)
    for part in msg.walk():
        if not part.is_multipart():
            part.get_payload(decode=True)
            part.get_filename()
            parts += 1
print(time.perf_counter() - start, parts)
)";

/// The compiled floor's walk of one entity: its fields read, a leaf's body decoded and its
/// text made Unicode. Returns the leaves.
int walkMimetic(const mimetic::MimeEntity& entity, QHash<QByteArray, QTextCodec*>& codecs)
{
    const mimetic::Header& header = entity.header();
    // The volatile store keeps the compiler from dropping the field reads as unused, which would
    // make the floor look faster than the work it stands for.
    volatile std::size_t seen
        = header.from().size() + header.to().size() + header.subject().size() + header.field("Date").value().size();
    (void)seen;
    const mimetic::MimeEntityList& children = entity.body().parts();
    // An entity with children only passes on the sum of their leaves; its own body is not decoded,
    // as the children cover it. Anything without children counts as one leaf, whatever its
    // declared type.
    if (!children.empty()) {
        int leaves = 0;
        for (const mimetic::MimeEntity* child : children) {
            leaves += walkMimetic(*child, codecs);
        }
        return leaves;
    }
    const mimetic::Body& body = entity.body();
    // Held as a std::string, so the comparisons below are case-sensitive; the corpus writes the
    // names in lower case. A missing field, 8bit or any other value falls through to a plain copy
    // of the body.
    const std::string mechanism = header.contentTransferEncoding().mechanism();
    std::string decoded;
    if (mechanism == "base64") {
        mimetic::Base64::Decoder decoder;
        mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(decoded));
    } else if (mechanism == "quoted-printable") {
        mimetic::QP::Decoder decoder;
        mimetic::decode(body.begin(), body.end(), decoder, std::back_inserter(decoded));
    } else {
        decoded.assign(body.begin(), body.end());
    }
    const mimetic::ContentType& type = header.contentType();
    volatile std::size_t name = header.contentDisposition().param("filename").size() + type.param("name").size();
    (void)name;
    if (type.type() == "text") {
        const QByteArray charset = QByteArray::fromStdString(type.param("charset")).toLower();
        // Codecs are looked up by name once and kept across messages and rounds. A null result for
        // an unknown charset is stored as well, so the failed search is not repeated, and such
        // text is read as UTF-8. The pointers belong to Qt and are not deleted here.
        auto found = codecs.find(charset);
        if (found == codecs.end()) {
            found = codecs.insert(charset, QTextCodec::codecForName(charset.isEmpty() ? "us-ascii" : charset));
        }
        const QString text = *found ? (*found)->toUnicode(decoded.data(), int(decoded.size()))
                                    : QString::fromUtf8(decoded.data(), int(decoded.size()));
        volatile int size = text.size();
        (void)size;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    const QByteArray forwarded = crlf(header(0, "text/plain") + "\nInner.\n");
    for (int i = 0; i < count; ++i) {
        // Six digits with leading zeros make name order equal number order (000009 before 000010),
        // so the listing below and Python's sorted() visit the files in the same sequence.
        QFile file(dir.filePath(QStringLiteral("%1.eml").arg(i, 6, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(message(i, forwarded)) < 0) {
            std::fprintf(stderr, "cannot write the corpus\n");
            return 1;
        }
    }
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);

    std::vector<double> ours;
    std::vector<double> compiled;
    std::vector<double> python;
    // Holds the times for reading the files, not those of mimetic: the floor used in the final
    // ratio comes from compiled.
    std::vector<double> floor;
    QHash<QByteArray, QTextCodec*> codecs;
    for (int round = 0; round < rounds; ++round) {
        // Reading the bytes: the floor, and the parser's input.
        QElapsedTimer timer;
        timer.start();
        // Both in-process parsers work from these buffers, so neither time includes file access.
        std::vector<QByteArray> files;
        files.reserve(size_t(names.size()));
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::ReadOnly);
            files.push_back(file.readAll());
        }
        floor.push_back(timer.nsecsElapsed() / 1e6);

        // Both lambdas restart the shared timer, so they must run one after the other. Each parsed
        // object is built and destroyed inside the loop, which puts the cost of freeing its tree
        // into the time too.
        const auto runOurs = [&]() {
            timer.restart();
            int parts = 0;
            for (const QByteArray& bytes : files) {
                const MimeticWrapper parsed(bytes);
                parts += parsed.mime().size();
            }
            ours.push_back(timer.nsecsElapsed() / 1e6);
            return parts;
        };
        const auto runCompiled = [&]() {
            timer.restart();
            int leaves = 0;
            for (const QByteArray& bytes : files) {
                const mimetic::MimeEntity entity(bytes.constData(), bytes.constData() + bytes.size());
                leaves += walkMimetic(entity, codecs);
            }
            compiled.push_back(timer.nsecsElapsed() / 1e6);
            return leaves;
        };
        int parts = 0;
        int leaves = 0;
        // The order alternates by round, so that caches and heap warmed by the first parser do not
        // favour the same one each time.
        if (round % 2 == 0) {
            parts = runOurs();
            leaves = runCompiled();
        } else {
            leaves = runCompiled();
            parts = runOurs();
        }

        QProcess process;
        // With -c, the argument after the script becomes sys.argv[1], the corpus folder. A python3
        // that cannot be started, fails, or runs beyond ten minutes ends the whole benchmark,
        // although its figure is only a reference.
        process.start(
            QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(PythonParser), dir.path() });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "python3 failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        // Seconds to milliseconds: an output of "0.5 1234" is recorded as 500.
        python.push_back(process.readAllStandardOutput().split(' ').value(0).toDouble() * 1000);
        std::printf(
            "round %d: parser %.1f ms (%d parts), mimetic %.1f ms (%d leaves), python %.1f ms, reading %.1f ms\n",
            round + 1, ours.back(), parts, compiled.back(), leaves, python.back(), floor.back());
    }
    const double parser = median(ours);
    const double floorParser = median(compiled);
    const double reference = median(python);
    std::printf("%d files, medians of %d interleaved rounds, load %s\n", count, rounds, loadAverage().c_str());
    std::printf("parser (MimeticWrapper): %.1f ms\n", parser);
    std::printf("floor, compiled (mimetic alone, same fields and decoding): %.1f ms\n", floorParser);
    std::printf("python email, policy.default (reference): %.1f ms\n", reference);
    std::printf("reading the files: %.1f ms\n", median(floor));
    // Below 1 means MimeticWrapper was the faster: 300 ms against 400 ms prints 0.75. These are
    // ratios of medians, not medians of per-round ratios.
    std::printf("ratio parser / mimetic floor: %.2f; parser / python: %.2f (goal: under 1)\n", parser / floorParser,
        parser / reference);
    return 0;
}
