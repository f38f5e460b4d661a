#pragma once

// What the media tests hold a conference in: the test server, alice's and bob's clients and
// their media sessions, released in that reverse order (the sessions first).

#include "ConferenceMediaSession.h"

#include "../Router/RouterTestSupport.h"

#include <memory>

namespace ConferenceMediaTest {

struct Room
{
    XimssTest::XimssTestServer server;
    std::unique_ptr<RouterTest::Client> alice;
    std::unique_ptr<RouterTest::Client> bob;
    std::unique_ptr<Session> aliceMedia;
    std::unique_ptr<Session> bobMedia;
};

} // namespace ConferenceMediaTest
