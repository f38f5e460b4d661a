// Peak memory (resident set) of a XIMSS reply of 20,000 folder reports (about 11 MB) taken
// through the incoming-message path, against the floor: plain pugixml parsing the same bytes
// and reading the same fields.
//
// Each side runs in a fresh child process (a process's peak only grows), in interleaved
// rounds; each child reports its peak and its resident set just before the work (the
// program, its libraries and the reply's bytes). Sides:
//   engine  - the transport parses the reply and makes one message object per element; every
//             message is kept, as the reader that asked for the folder keeps them
//   copies  - the same, plus a deep copy of every message's element (how messages kept their
//             XML before they shared the reply's document), for comparison
//   pugixml - the floor
// The ratio reported is engine/pugixml of the median growth over the resident set before
// the work; the ratio of whole-process peaks is printed beside it.
//
// Usage: bench_incoming_memory [messages] [rounds]

#include "../FolderReportReply.h"
#include "Agent/Connection/XIMSSNetworkManager.h"
#include "Logging/LoggerRegistry.h"
#include "Transactions/FolderMessages.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

QByteArray makeReply(int messages)
{
    const std::string text = MakeFolderReportReply(messages);
    return QByteArray(text.data(), int(text.size()));
}

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

int runEngine(const QByteArray& reply, bool keepCopies)
{
    QTemporaryDir dir;
    auto* registry = Kestrune::LoggerRegistry::instance();
    registry->setPath(dir.path() + QLatin1Char('/'));
    registry->setLevel(Kestrune::LoggerLevel::warning);
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QString(), 1);

    const long before = statusKb("VmRSS");
    std::vector<QSharedPointer<InMessageBase>> messages;
    std::vector<XMLNode> copies;
    long uids = 0;
    {
        XIMSSNetworkManager transport(info, QSqlDatabase(), nullptr);
        QObject::connect(
            &transport, &XIMSSNetworkManager::messageReceived, &transport, [&](QSharedPointer<InMessageBase> message) {
                if (const auto* report = dynamic_cast<const InMsg_FolderReport*>(message.data())) {
                    uids += report->uid();
                    if (keepCopies) {
                        copies.push_back(report->rawXml().deepCopy());
                    }
                }
                messages.push_back(message);
            });
        transport.processReceiveData(reply);
    }
    std::printf("peak %ld before %ld messages %zu uids %ld\n", statusKb("VmHWM"), before, messages.size(), uids);
    return 0;
}

int runPugixml(const QByteArray& reply)
{
    const long before = statusKb("VmRSS");
    pugi::xml_document document;
    if (!document.load_buffer(reply.constData(), std::size_t(reply.size()))) {
        return 1;
    }
    std::size_t count = 0;
    long uids = 0;
    for (pugi::xml_node element = document.document_element().first_child(); element;
         element = element.next_sibling()) {
        ++count;
        if (std::strcmp(element.name(), "folderReport") == 0) {
            uids += element.attribute("UID").as_int();
        }
    }
    std::printf("peak %ld before %ld messages %zu uids %ld\n", statusKb("VmHWM"), before, count, uids);
    return 0;
}

struct Sample
{
    long peak = 0;
    long growth = 0;
};

bool runChild(const QString& side, int messages, Sample* sample)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ QStringLiteral("--side"), side, QString::number(messages) });
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        return false;
    }
    static const QRegularExpression line(QStringLiteral("peak (\\d+) before (\\d+)"));
    const auto match = line.match(QString::fromUtf8(child.readAllStandardOutput()));
    if (!match.hasMatch()) {
        return false;
    }
    sample->peak = match.captured(1).toLong();
    sample->growth = sample->peak - match.captured(2).toLong();
    return true;
}

long medianOf(std::vector<long> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    QString side;
    const int sideIndex = int(arguments.indexOf(QStringLiteral("--side")));
    if (sideIndex > 0 && sideIndex + 1 < arguments.size()) {
        side = arguments[sideIndex + 1];
        arguments.erase(arguments.begin() + sideIndex, arguments.begin() + sideIndex + 2);
    }
    const int messages = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 20000;
    const int rounds = arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 3;

    if (!side.isEmpty()) {
        const QByteArray reply = makeReply(messages);
        if (side == QLatin1String("pugixml")) {
            return runPugixml(reply);
        }
        return runEngine(reply, side == QLatin1String("copies"));
    }

    const QStringList sides { QStringLiteral("engine"), QStringLiteral("pugixml"), QStringLiteral("copies") };
    std::vector<std::vector<Sample>> samples(std::size_t(sides.size()));
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < sides.size(); ++i) {
            Sample sample;
            if (!runChild(sides[i], messages, &sample)) {
                std::fprintf(stderr, "the %s side failed\n", qPrintable(sides[i]));
                return 1;
            }
            samples[std::size_t(i)].push_back(sample);
        }
    }
    std::printf("Reply: %d folder reports, %.2f MB; %d interleaved rounds, a fresh process per side and round\n",
        messages, makeReply(messages).size() / (1024.0 * 1024.0), rounds);
    std::printf("floor: plain pugixml parsing the same bytes, measured in the same rounds\n");
    std::vector<long> medianPeak, medianGrowth;
    const char* names[] = { "engine (incoming messages)", "floor (plain pugixml)", "deep copy per message (former)" };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::vector<long> peaks, growths;
        for (const Sample& sample : samples[i]) {
            peaks.push_back(sample.peak);
            growths.push_back(sample.growth);
        }
        medianPeak.push_back(medianOf(peaks));
        medianGrowth.push_back(medianOf(growths));
        std::printf("  %-32s peak RSS median %7.1f MB (best %7.1f)   growth during the work median %7.1f MB\n",
            names[i], medianPeak.back() / 1024.0, *std::min_element(peaks.begin(), peaks.end()) / 1024.0,
            medianGrowth.back() / 1024.0);
    }
    std::printf("ratio engine/pugixml of the median growth: %.2f (goal <= 1.5); of the whole-process peaks: %.2f\n",
        double(medianGrowth[0]) / double(std::max(medianGrowth[1], 1L)),
        double(medianPeak[0]) / double(std::max(medianPeak[1], 1L)));
    return 0;
}
