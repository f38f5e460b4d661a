// A series with many changed occurrences (one UID, the shape of a big exported calendar) read
// into events at two sizes, 2,500 and 10,000 occurrences, beside libical's own parse and walk of
// the same text (the floor), in interleaved rounds. Each changed occurrence is hung on its series
// by its UID; a walk over every event per occurrence made the read quadratic (20,000 took 15 s).
// It prints each size's median beside its floor and the growth from the small to the large
// size: linear work grows about 4 times, a quadratic one 16.
//
//     bench_changedoccurrences [rounds]

#include "../BenchStats.h"

#include "LibicalWrapper.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

QByteArray seriesWithChangedOccurrences(int count)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
    text.reserve(count * 170 + 300);
    const QDateTime first(QDate(2024, 1, 2), QTime(8, 0), Qt::UTC);
    const auto event = [&text](const QByteArray& properties) {
        text += "BEGIN:VEVENT\r\nUID:e1@example.test\r\nDTSTAMP:20240301T080000Z\r\n" + properties + "END:VEVENT\r\n";
    };
    for (int i = 0; i < count; ++i) {
        const QByteArray at = first.addDays(i).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        event("SUMMARY:Changed " + QByteArray::number(i) + "\r\nRECURRENCE-ID:" + at + "\r\nDTSTART:" + at + "\r\n");
    }
    event("SUMMARY:Series\r\nDTSTART:20240101T080000Z\r\nRRULE:FREQ=DAILY\r\n");
    text += "END:VCALENDAR\r\n";
    return text;
}

double oursSeconds(const QByteArray& text, int expected)
{
    QElapsedTimer timer;
    timer.start();
    const LibicalWrapper wrapper(text);
    const auto events = wrapper.events();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (events.size() != 1 || events.first()->exceptions().size() != expected) {
        std::fprintf(
            stderr, "read %d events, not one series of %d changed occurrences\n", int(events.size()), expected);
        std::exit(1);
    }
    return seconds;
}

/// libical parses the text and walks its events, reading each one's UID and RECURRENCE-ID.
double floorSeconds(const QByteArray& text, int expected)
{
    QElapsedTimer timer;
    timer.start();
    icalcomponent* root = icalparser_parse_string(text.constData());
    int changed = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const char* uid = icalcomponent_get_uid(event);
        const icaltimetype recurrence = icalcomponent_get_recurrenceid(event);
        changed += uid && !icaltime_is_null_time(recurrence) ? 1 : 0;
    }
    icalcomponent_free(root);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (changed != expected) {
        std::fprintf(stderr, "libical found %d changed occurrences, not %d\n", changed, expected);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int sizes[] = { 2500, 10000 };
    const QByteArray texts[] = { seriesWithChangedOccurrences(sizes[0]), seriesWithChangedOccurrences(sizes[1]) };
    std::vector<double> ours[2];
    std::vector<double> floor[2];
    for (int round = 0; round < rounds; ++round) {
        for (int size = 0; size < 2; ++size) {
            ours[size].push_back(oursSeconds(texts[size], sizes[size]));
            floor[size].push_back(floorSeconds(texts[size], sizes[size]));
        }
    }
    std::printf("changed occurrences of one series, %d interleaved rounds, load %s\n", rounds, loadAverage().c_str());
    for (int size = 0; size < 2; ++size) {
        const double a = median(ours[size]);
        const double b = median(floor[size]);
        std::printf("%6d occurrences: median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", sizes[size], a * 1000, b * 1000,
            b > 0 ? a / b : -1);
    }
    const double growth = median(ours[1]) / median(ours[0]);
    const double floorGrowth = median(floor[1]) / median(floor[0]);
    std::printf("growth from 2,500 to 10,000: ours %.1f times, floor %.1f times (linear: about 4, quadratic: 16)\n",
        growth, floorGrowth);
    return growth < 8 ? 0 : 1;
}
