#pragma once

// The base of the server's in-process tests: before each test function a
// server with the fixture of data/accounts.json on a free loopback port, and
// a client for it.

#include "HttpTestClient.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QObject>
#include <QtTest>
#include <memory>

class FixtureServerTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<XimssTest::XimssTestServer> m_server;
    std::unique_ptr<HttpTestClient> m_client;
    QUrl m_base;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<XimssTest::XimssTestServer>();
        QString error;
        QVERIFY2(
            m_server->loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json"), &error), qPrintable(error));
        QVERIFY2(m_server->listen(), qPrintable(m_server->errorString()));
        QVERIFY(m_server->port() != 0);
        m_base = m_server->baseUrl();
        m_client = std::make_unique<HttpTestClient>();
    }

    void cleanup()
    {
        m_client.reset();
        m_server.reset();
    }
};
