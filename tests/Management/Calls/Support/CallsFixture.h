#pragma once

// The test server's fixture of the calls tests: two accounts that call each other.

#include <QByteArray>

namespace CallsTest {

inline const QByteArray& twoAccounts()
{
    static const QByteArray json = R"({
    "server": { "domain": "example.test" },
    "accounts": [
        { "login": "alice", "password": "alice-password", "realName": "Alice Example" },
        { "login": "bob", "password": "bob-password", "realName": "Bob Example" }
    ]
})";
    return json;
}

} // namespace CallsTest
