// Times parsing and walking a XIMSS reply of 20,000 folder reports (about
// 10 MB) through XMLNode and through plain pugixml (the floor), in interleaved
// rounds, and prints the median of each, the ratio of the medians and the
// machine's load; then the same for the parse alone (parseString against the
// floor's load_buffer). Usage: bench_xmlparser [messages] [rounds] [--walk-only]

#include "../BenchStats.h"
#include "../FolderReportReply.h"

#include <xmlParser/xmlParser.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Both walks look up these child names in every report, so a change here alters the work of both
// sides alike. Names are also classified by their first letters: of these, only SIZE passes the
// "SI" test and is summed as a number, while Subject fails on its second letter and is counted as
// text.
const char* const kFields[] = { "Subject", "E-From", "E-To", "E-Cc", "Bcc", "E-Reply-To", "Date", "INTERNALDATE",
    "FLAGS", "Pty", "Content-Type", "SIZE", "Message-ID", "References", "In-Reply-To", "RECALL", "ORIGUID" };
// A first letter of U or i marks a numeric attribute: id, index, UID, UIDValidity and UIDNext. The
// test is case-sensitive, so unseen goes to the text count, as does messages, although both sound
// like counts. A new name must fit this rule or the tests in both walks must change together.
const char* const kAttributes[]
    = { "id", "folder", "mode", "index", "UID", "messages", "unseen", "UIDValidity", "UIDNext", "rights" };

// What one walk read, reduced to three sums so that two parsers can be compared without keeping
// their strings.
struct Totals
{
    long numbers = 0;
    long textBytes = 0;
    int reports = 0;
    bool operator==(const Totals& o) const
    {
        return numbers == o.numbers && textBytes == o.textBytes && reports == o.reports;
    }
};

// Reads every value to its end, so a walk pays for the text and not just for finding it. Null adds
// nothing, and neither does an empty string, so the sums cannot tell a missing value from an empty
// one.
void take(Totals& totals, const char* value, bool number)
{
    if (value == nullptr) {
        return;
    }
    if (number) {
        // strtol stops at the first character that is not a digit: "12ab" adds 12 and "ab" adds 0,
        // without an error.
        totals.numbers += std::strtol(value, nullptr, 10);
    } else {
        totals.textBytes += static_cast<long>(std::strlen(value));
    }
}

Totals walkXMLNode(const std::string& text)
{
    Totals totals;
    XMLResults results;
    // The length is known, as it is to the floor and to the transport that reads a reply.
    const XMLNode root = XMLNode::parseString(text.c_str(), text.size(), nullptr, &results);
    if (results.error != eXMLErrorNone) {
        std::fprintf(stderr, "parse failed: %s\n", XMLNode::getError(results.error));
        std::exit(1);
    }
    const int count = root.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode report = root.getChildNode(i);
        if (std::strcmp(report.getName(), "folderReport") != 0) {
            // Other children of the root are passed over and not counted, which main would notice
            // as too few reports.
            continue;
        }
        ++totals.reports;
        for (const char* attribute : kAttributes) {
            take(totals, report.getAttribute(attribute), attribute[0] == 'U' || attribute[0] == 'i');
        }
        for (const char* field : kFields) {
            take(totals, report.getChildNode(field).getText(), field[0] == 'S' && field[1] == 'I');
        }
    }
    return totals;
}

Totals walkPugixml(const std::string& text)
{
    Totals totals;
    pugi::xml_document document;
    // parse_default alone drops text made only of white space; the extra flag keeps it where it is
    // an element's only child, so a field holding one space counts as 1 byte. Naming the encoding
    // spares the parser its detection.
    const pugi::xml_parse_result result = document.load_buffer(
        text.c_str(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        std::fprintf(stderr, "parse failed: %s\n", result.description());
        std::exit(1);
    }
    const pugi::xml_node root = document.document_element();
    for (pugi::xml_node report = root.first_child(); report; report = report.next_sibling()) {
        // Siblings in pugixml include text nodes as well as elements, hence the type test before
        // the name.
        if (report.type() != pugi::node_element || std::strcmp(report.name(), "folderReport") != 0) {
            continue;
        }
        ++totals.reports;
        for (const char* attribute : kAttributes) {
            const pugi::xml_attribute a = report.attribute(attribute);
            // An absent attribute's value() would be an empty string, so absence is turned into
            // null explicitly.
            take(totals, a ? a.value() : nullptr, attribute[0] == 'U' || attribute[0] == 'i');
        }
        for (const char* field : kFields) {
            const pugi::xml_node child = report.child(field);
            const pugi::xml_node textNode = child.first_child();
            // Three cases: leading text gives its value, a field without leading text gives an
            // empty string, and an absent field gives null. Only the first child is looked at, so
            // text after a nested element is not counted.
            take(totals, textNode.type() == pugi::node_pcdata ? textNode.value() : (child ? "" : nullptr),
                field[0] == 'S' && field[1] == 'I');
        }
    }
    return totals;
}

// The steady clock cannot jump when the system time is set. The span includes destroying whatever
// the run created locally.
double secondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// Times @p node and @p pugi in @p rounds interleaved rounds, the side that goes first
// alternating, so that both sides see the same machine state.
void interleave(int rounds, const std::function<void()>& node, const std::function<void()>& pugi,
    std::vector<double>& nodeRounds, std::vector<double>& pugiRounds)
{
    for (int r = 0; r < rounds; ++r) {
        // With 15 rounds the XMLNode side goes first in 8 and pugixml in 7. Results are appended,
        // so callers pass empty vectors.
        if (r % 2 == 0) {
            nodeRounds.push_back(secondsOf(node));
            pugiRounds.push_back(secondsOf(pugi));
        } else {
            pugiRounds.push_back(secondsOf(pugi));
            nodeRounds.push_back(secondsOf(node));
        }
    }
}

// Keeps the fastest round, the one least disturbed by other load. With no rounds it would return
// the starting 1e30.
double bestSeconds(int rounds, const std::function<void()>& run)
{
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    // The flag is recognised only as the third argument, so both counts must be given before it.
    const bool walkOnly = argc > 3 && std::strcmp(argv[3], "--walk-only") == 0;
    const std::string reply = MakeFolderReportReply(messages);
    std::printf("Reply: %d folder reports, %.2f MB\n", messages, reply.size() / (1024.0 * 1024.0));

    // These untimed walks also touch the whole reply before the first measured round.
    const Totals viaNode = walkXMLNode(reply);
    const Totals viaPugi = walkPugixml(reply);
    // Equal totals alone would also pass if both walks skipped the same reports, so the count is
    // checked against the number requested.
    if (!(viaNode == viaPugi) || viaNode.reports != messages) {
        std::fprintf(stderr, "The two walks disagree (%d/%d reports)\n", viaNode.reports, viaPugi.reports);
        return 1;
    }

    std::vector<double> nodeRounds;
    std::vector<double> pugiRounds;
    interleave(
        rounds, [&] { walkXMLNode(reply); }, [&] { walkPugixml(reply); }, nodeRounds, pugiRounds);
    const double nodeSeconds = median(nodeRounds);
    const double pugiSeconds = median(pugiRounds);
    std::printf("Parse and walk, median of %d interleaved rounds (load average %s):\n", rounds, loadAverage().c_str());
    std::printf("  XMLNode         : %8.2f ms\n", nodeSeconds * 1000);
    std::printf("  pugixml (floor) : %8.2f ms\n", pugiSeconds * 1000);
    std::printf("  ratio XMLNode / pugixml of the medians: %.3f (goal <= 1.1)\n", nodeSeconds / pugiSeconds);

    // The parse alone, without the walk: XMLNode::parseString with all its checks against the
    // floor's load_buffer.
    std::vector<double> nodeParses;
    std::vector<double> pugiParses;
    interleave(
        rounds,
        [&] {
            // The temporary tree is freed at the end of this expression, inside the timed span,
            // just as the pugixml document is on the other side.
            if (XMLNode::parseString(reply.c_str(), reply.size()).isEmpty()) {
                std::exit(1);
            }
        },
        [&] {
            pugi::xml_document document;
            if (!document.load_buffer(reply.c_str(), reply.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                    pugi::encoding_utf8)) {
                std::exit(1);
            }
        },
        nodeParses, pugiParses);
    std::printf("Parse only, median of %d interleaved rounds (load average %s):\n", rounds, loadAverage().c_str());
    std::printf("  XMLNode::parseString : %8.2f ms\n", median(nodeParses) * 1000);
    std::printf("  pugixml load_buffer  : %8.2f ms\n", median(pugiParses) * 1000);
    std::printf("  ratio of the medians: %.3f\n", median(nodeParses) / median(pugiParses));
    if (walkOnly) {
        return 0;
    }

    // What the messages do on top of the walk: keep a deep copy of each report
    // and write a report back as indented text for a Qt reader.
    const XMLNode root = XMLNode::parseString(reply.c_str());
    std::vector<XMLNode> copies;
    // Reserved up front so that growing the vector is not timed as copying.
    copies.reserve(static_cast<std::size_t>(messages));
    const double copySeconds = bestSeconds(3, [&] {
        // From the second round on, this frees the previous round's copies within the timed span.
        copies.clear();
        for (int i = 0; i < messages; ++i) {
            copies.push_back(root.getChildNode(i).deepCopy());
        }
    });
    long written = 0;
    const double writeSeconds = bestSeconds(3, [&] {
        // Reset in each round, so the size printed is that of one pass and not of three.
        written = 0;
        for (int i = 0; i < messages; ++i) {
            int size = 0;
            XMLSTR text = root.getChildNode(i).createXMLString(1, &size);
            written += size;
            // The string belongs to the caller and goes back through the library's own release
            // function; its cost is part of the write time.
            XMLNode::freeXMLString(text);
        }
    });
    std::printf("Deep copy of every report: %8.2f ms\n", copySeconds * 1000);
    std::printf(
        "Indented write of every report: %8.2f ms (%.2f MB)\n", writeSeconds * 1000, written / (1024.0 * 1024.0));
    return 0;
}
