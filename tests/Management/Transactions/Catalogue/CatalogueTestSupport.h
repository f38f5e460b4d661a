#pragma once

// What the catalogue tests share: building messages through the registry,
// the written form of requests, and driving a transaction with messages.

#include "../TransactionTestSupport.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QtTest/QtTest>

namespace CatalogueTest {

using TransactionTestSupport::message;
using TransactionTestSupport::read;

/// The request's XML text with its request id written as "ID".
inline QString written(const OutMessageBase& request)
{
    QString text = request.toString();
    text.replace(QStringLiteral("id=\"%1\"").arg(request.id()), QStringLiteral("id=\"ID\""));
    return text;
}

/// The XML text of the transaction's request, its id written as "ID".
inline QString written(const Transaction& transaction)
{
    return transaction.outMessage() ? written(*transaction.outMessage()) : QString();
}

/// The columns of a request table: the written request and its priority, and what they should be.
inline void addRequestColumns()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedPriority");
}

/// A row of a request table for the request and priority of @p transaction.
inline void addRequestRow(
    const char* name, const Transaction& transaction, const QString& expected, Transaction::Priority priority)
{
    QTest::newRow(name) << written(transaction) << int(transaction.priority()) << expected << int(priority);
}

/// A row of a request table for a request on its own (no priority to compare).
inline void addRequestRow(const char* name, const OutMessageBase& request, const QString& expected)
{
    QTest::newRow(name) << written(request) << -1 << expected << -1;
}

/// Compares the current row of a request table.
inline void checkRequestRow()
{
    QFETCH(QString, actual);
    QFETCH(int, priority);
    QFETCH(QString, expected);
    QFETCH(int, expectedPriority);
    QCOMPARE(actual, expected);
    QCOMPARE(priority, expectedPriority);
}

/// Hands each element of @p xmls to @p transaction as a message of its request.
inline void feed(Transaction& transaction, const QList<QByteArray>& xmls)
{
    for (const QByteArray& xml : xmls) {
        transaction.processInMessage(message(xml));
    }
}

/// Completes @p transaction with a successful response.
inline void complete(Transaction& transaction)
{
    transaction.processInMessage(message("<response/>"));
}

/// Expects one report of the invariant check whose text matches @p pattern.
inline void expectAssertion(const QString& pattern)
{
    QTest::ignoreMessage(QtCriticalMsg,
        QRegularExpression(
            QStringLiteral("^Assertion Failed!.*") + pattern, QRegularExpression::DotMatchesEverythingOption));
}

} // namespace CatalogueTest
