// Times reading a "messages" reply of 10,000 messages (a third with files and text objects)
// into records, text parse included, beside QJsonDocument::fromJson of the same text (the
// floor; both free what they made inside the round), in interleaved rounds, and prints the medians, their ratio and the
// machine's load. Usage: bench_chatreader [messages] [rounds]

#include "../BenchStats.h"

#include "ChatV2/Events/MessageEvents.h"
#include "ChatV2/FromJsonParser.h"
#include "ChatV2/Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds the text from the message number alone, so the same count gives the same bytes and both
// readers get equal input in every round.
QByteArray historyPage(int messages)
{
    QByteArray text = R"({"id":"17","messages":[)";
    for (int i = 1; i <= messages; ++i) {
        if (i > 1) {
            text += ',';
        }
        // The ids lie above 2^53, where a double cannot hold every integer: message 2 gets
        // 9007199254740995, which a double would round to a neighbour.
        const QByteArray id = QByteArray::number(9007199254740993LL + i);
        text += R"({"chatName":"team","msgID":)" + id + R"(,"fromName":"bob","realName":"Bob Example",)"
            + R"("date":"Tue, 29 Dec 2026 10:00:00 +0000","body":"Message number )" + QByteArray::number(i)
            + R"( with a link to https://example.test/page and a mention of alice")";
        if (i % 3 == 0) {
            text += R"(,"files":[{"fileID":"f)" + QByteArray::number(i)
                + R"(","name":"report.pdf","type":"application/pdf","size":123456},)" + R"({"fileID":"p)"
                + QByteArray::number(i)
                + R"(","name":"photo.jpg","type":"image/jpeg","size":654321,"width":1920,"height":1080}])"
                + R"(,"objects":[{"type":"link","src":"https://example.test/page","offset":30,"length":24},)"
                + R"({"type":"mention","src":"alice","offset":71,"length":5},)"
                + R"({"type":"bold","offset":0,"length":7}])";
        }
        // A reply points to the message just before it, so its target is on the page: message 7
        // carries the id of message 6. Message 21 has files, objects and a reply at once.
        if (i % 7 == 0) {
            text += R"(,"replyID":)" + QByteArray::number(9007199254740993LL + i - 1);
        }
        text += '}';
    }
    text += "]}";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    const QByteArray text = historyPage(messages);
    ChatV2::Session session;
    session.setPeer(QStringLiteral("alice@example.test"));
    const ChatV2::FromJsonParser parser(session);

    std::vector<double> reader;
    std::vector<double> floor;
    // Takes something from each result and is printed at the end, so the compiler cannot drop the
    // timed work as unused. With 10,000 messages, all read exactly, a round adds 10,000 + 993 (the
    // last id modulo 1000) + 10,000 = 20,993.
    qint64 checksum = 0;
    const auto readRecords = [&]() {
        QElapsedTimer timer;
        timer.start();
        {
            // The inner braces end the life of the records before the timer is read; without them
            // the cost of freeing would be left out.
            const ChatV2::MessagesEvent page = parser.fromJson<ChatV2::MessagesEvent>(parser.parseObject(text));
            checksum += page.messages().size() + page.messages().constLast().id % 1000;
        }
        reader.push_back(timer.nsecsElapsed() / 1e6);
    };
    const auto parseOnly = [&]() {
        QElapsedTimer timer;
        timer.start();
        {
            // Freed inside the round, as the reader's document is.
            const QJsonDocument document = QJsonDocument::fromJson(text);
            checksum += document.object().value(QLatin1String("messages")).toArray().size();
        }
        floor.push_back(timer.nsecsElapsed() / 1e6);
    };
    // The side that goes first changes each round, so neither always finds the caches as the other
    // left them. With 15 rounds the reader leads in 8 and the floor in 7.
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            readRecords();
            parseOnly();
        } else {
            parseOnly();
            readRecords();
        }
    }
    const double ours = median(reader);
    const double base = median(floor);
    std::printf("chat reader, %d messages (%.1f MB), %d rounds\n", messages, text.size() / 1e6, rounds);
    std::printf("  records (parse + read): median %.1f ms\n", ours);
    std::printf("  floor (QJsonDocument::fromJson): median %.1f ms\n", base);
    // Both medians are in milliseconds, so the ratio has no unit: 60 ms beside a floor of 30 ms
    // prints 2.00, just at the goal.
    std::printf("  ratio %.2f (goal 2.0)  load %s  [checksum %lld]\n", ours / base, loadAverage().c_str(),
        static_cast<long long>(checksum));
    return 0;
}
