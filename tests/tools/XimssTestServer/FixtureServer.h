#pragma once

// The server of these tests: the fixture of data/accounts.json, HTTP on a free
// loopback port.

#include "XimssTestServer/XimssTestServer.h"

#include <memory>

inline std::unique_ptr<XimssTest::XimssTestServer> startFixtureServer(QString* error)
{
    auto server = std::make_unique<XimssTest::XimssTestServer>();
    if (!server->loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json"), error)) {
        return nullptr;
    }
    if (!server->listen()) {
        *error = server->errorString();
        return nullptr;
    }
    return server;
}
