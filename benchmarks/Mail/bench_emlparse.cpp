// Parsing .eml files: the client's MIME parser (MimeticWrapper: header fields, addresses,
// date, the MIME tree with every body decoded) beside Python's email parser with
// policy.default reading the same files in the same run (BytesParser, then the same
// fields read and every leaf's payload decoded), rounds interleaved. The floor is reading
// the files' bytes alone. The corpus is written first: files of the shapes real mail has
// (plain and HTML text, alternatives, related images, attachments of several sizes,
// forwarded messages, RFC 2047 and 2231 names, 8-bit and CP1251 text), made from the
// parser test's fixtures and varied per file.
//
//     bench_emlparse [files=10000] [rounds=5]
//
// Reported: the median of the rounds for each, and the ratio parser / Python (goal: under 1).

#include "../BenchStats.h"
#include "Mimetic/MimeticWrapper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>

#include <cstdio>
#include <vector>

namespace {

QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray text = data.toBase64();
    QByteArray out;
    for (int i = 0; i < text.size(); i += 76) {
        out += text.mid(i, 76) + "\r\n";
    }
    return out;
}

QByteArray header(int i, const QByteArray& contentType)
{
    static const char* const Names[]
        = { "Alice Example", "=?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?=", "\"Doe, John\"", "=?koi8-r?b?8NLJ18XU?=" };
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
        return crlf(header(i, "multipart/alternative; boundary=\"" + b + "\"") + "\n--" + b
            + "\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
            + text(i, 15).replace("review", "r=C3=A9view") + "\n--" + b
            + "\nContent-Type: text/html; charset=utf-8\n\n<html><body><p>" + text(i, 15) + "</p></body></html>\n--" + b
            + "--\n");
    case 2: {
        const QByteArray pdf = QByteArray(4000 + i % 20000, 'p');
        return crlf(header(i, "multipart/mixed; boundary=\"" + b + "\"") + "\n--" + b
                   + "\nContent-Type: text/plain; charset=utf-8\n\n" + text(i, 5) + "\n--" + b
                   + "\nContent-Type: application/pdf; name=\"report.pdf\"\nContent-Transfer-Encoding: base64\n"
                     "Content-Disposition: attachment;\n filename*=utf-8''%C3%9Cbersicht%20")
            + QByteArray::number(i) + ".pdf\r\n\r\n" + base64Lines(pdf) + crlf("--" + b + "--\n");
    }
    case 3:
        return crlf(header(i, "text/plain; charset=windows-1251") + "\n")
            + QTextCodec::codecForName("CP1251")->fromUnicode(
                QString::fromUtf8(text(i, 10)) + QStringLiteral("Привет"));
    case 4:
        return crlf(header(i, "multipart/mixed; boundary=\"" + b + "\"") + "\n--" + b
                   + "\nContent-Type: text/plain\n\nForwarded.\n--" + b
                   + "\nContent-Type: message/rfc822\nContent-Disposition: attachment\n\n")
            + forwarded + crlf("\n--" + b + "--\n");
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    const QByteArray forwarded = crlf(header(0, "text/plain") + "\nInner.\n");
    for (int i = 0; i < count; ++i) {
        QFile file(dir.filePath(QStringLiteral("%1.eml").arg(i, 6, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(message(i, forwarded)) < 0) {
            std::fprintf(stderr, "cannot write the corpus\n");
            return 1;
        }
    }
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);

    std::vector<double> ours;
    std::vector<double> python;
    std::vector<double> floor;
    for (int round = 0; round < rounds; ++round) {
        // Reading the bytes: the floor, and the parser's input.
        QElapsedTimer timer;
        timer.start();
        std::vector<QByteArray> files;
        files.reserve(size_t(names.size()));
        for (const QString& name : names) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::ReadOnly);
            files.push_back(file.readAll());
        }
        floor.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        int parts = 0;
        for (const QByteArray& bytes : files) {
            const MimeticWrapper parsed(bytes);
            parts += parsed.mime().size();
        }
        ours.push_back(timer.nsecsElapsed() / 1e6);

        QProcess process;
        process.start(
            QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromLatin1(PythonParser), dir.path() });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "python3 failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        python.push_back(process.readAllStandardOutput().split(' ').value(0).toDouble() * 1000);
        std::printf("round %d: parser %.1f ms, python %.1f ms, floor %.1f ms (%d messages)\n", round + 1, ours.back(),
            python.back(), floor.back(), parts);
    }
    const double parser = median(ours);
    const double reference = median(python);
    std::printf("%d files, %d rounds, load %s\n", count, rounds, loadAverage().c_str());
    std::printf("parser (MimeticWrapper): %.1f ms\n", parser);
    std::printf("python email, policy.default: %.1f ms\n", reference);
    std::printf("floor (reading the files): %.1f ms\n", median(floor));
    std::printf("ratio parser / python: %.2f (goal: under 1)\n", parser / reference);
    return 0;
}
