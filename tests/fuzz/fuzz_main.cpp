// One libFuzzer program; MAERLUNE_FUZZ_TARGET names its entry point.

#include "FuzzEntryPoints.h"

namespace {

void run(const std::uint8_t* data, std::size_t size)
{
// Each suffix is a value that MAERLUNE_FUZZ_TARGET can take. The same names key the list in
// tst_fuzzcorpus.cpp, so a target added here alone gets no replay of its inputs.
#define MAERLUNE_FUZZ_CALL_xml FuzzEntry::xmlLayer
#define MAERLUNE_FUZZ_CALL_incoming FuzzEntry::incomingMessages
#define MAERLUNE_FUZZ_CALL_text FuzzEntry::textHelpers
#define MAERLUNE_FUZZ_CALL_date FuzzEntry::dateHelpers
#define MAERLUNE_FUZZ_CALL_http FuzzEntry::httpParser
#define MAERLUNE_FUZZ_CALL_sanitizer FuzzEntry::htmlSanitizer
#define MAERLUNE_FUZZ_CALL_linkify FuzzEntry::linkRewriter
#define MAERLUNE_FUZZ_CALL_mailto FuzzEntry::mailtoLinks
#define MAERLUNE_FUZZ_CALL_eml FuzzEntry::emlParser
#define MAERLUNE_FUZZ_CALL_sdp FuzzEntry::sdpReader
#define MAERLUNE_FUZZ_CALL_callevents FuzzEntry::callEvents
#define MAERLUNE_FUZZ_CALL_rtp FuzzEntry::rtpHeaders
#define MAERLUNE_FUZZ_CALL_vp8depack FuzzEntry::vp8Depacker
#define MAERLUNE_FUZZ_CALL_rtcp FuzzEntry::rtcpReader
#define MAERLUNE_FUZZ_CALL_jitter FuzzEntry::jitterBuffer
#define MAERLUNE_FUZZ_CALL_ical FuzzEntry::icalReader
#define MAERLUNE_FUZZ_CALL_vtodo FuzzEntry::taskXml
#define MAERLUNE_FUZZ_CALL_event FuzzEntry::eventXml
#define MAERLUNE_FUZZ_CALL_vcard FuzzEntry::vcardReader
#define MAERLUNE_FUZZ_CALL_rule FuzzEntry::ruleReader
#define MAERLUNE_FUZZ_CALL_chat FuzzEntry::chatJson
#define MAERLUNE_FUZZ_CALL_chatrender FuzzEntry::chatRender
#define MAERLUNE_FUZZ_CALL_listing FuzzEntry::storageListing
#define MAERLUNE_FUZZ_CALL(target) MAERLUNE_FUZZ_CALL_##target
// The extra step lets the preprocessor replace its argument before ## pastes it: with the target
// set to xml the call becomes MAERLUNE_FUZZ_CALL_xml, then FuzzEntry::xmlLayer. Pasting directly
// would join the text MAERLUNE_FUZZ_TARGET itself, a name without a definition.
#define MAERLUNE_FUZZ_EXPAND(target) MAERLUNE_FUZZ_CALL(target)
    MAERLUNE_FUZZ_EXPAND(MAERLUNE_FUZZ_TARGET)(data, size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // libFuzzer calls this once, before the first input, so set-up done here is shared by the
    // inputs that follow.
    FuzzEntry::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    run(data, size);
    // Zero lets libFuzzer add the input to its corpus.
    return 0;
}
