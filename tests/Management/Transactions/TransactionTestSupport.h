#pragma once

// Helpers shared by the message and request tests: build incoming messages
// from XML snippets through the registry, and describe requests in table rows.

#include "Transactions/InMessageStorage.h"
#include "Transactions/Transaction.h"

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

#include <QtTest/QtTest>

#include <functional>
#include <memory>

/// QCOMPARE for helpers that return bool.
#define QCOMPARE_RETURN(actual, expected)                                                                              \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__)) {                              \
            return false;                                                                                              \
        }                                                                                                              \
    } while (false)

namespace TransactionTestSupport {

/// Builds a transaction for one table row; the row owns nothing until it runs.
using TransactionFactory = std::function<Transaction*()>;

inline const InMessageStorage& storage()
{
    static const InMessageStorage registry;
    return registry;
}

/// The message the registry builds for @p xml (null for an unknown tag or bad XML).
inline QSharedPointer<InMessageBase> message(const QByteArray& xml)
{
    return storage().createFrom(XMLNode::parseString(xml.constData()));
}

/// The same, cast to @p Message (null when the registry built another class).
template <typename Message>
QSharedPointer<Message> read(const QByteArray& xml)
{
    return message(xml).dynamicCast<Message>();
}

/// The request text of a transaction built by @p factory, with its "%1" replaced by the request id.
inline QPair<QString, QString> writtenAndExpected(const TransactionFactory& factory, const QString& expected)
{
    const std::unique_ptr<Transaction> transaction(factory());
    const QString text = transaction->outMessageText();
    return { text, expected.contains(QLatin1String("%1")) ? expected.arg(transaction->outMessageId()) : expected };
}

/// Compares the request text (and, when @p priority is not -1, the priority)
/// of a transaction built by @p factory; returns false after a failed comparison.
inline bool checkRequest(const TransactionFactory& factory, const QString& expected, int priority = -1)
{
    const auto [written, wanted] = writtenAndExpected(factory, expected);
    QCOMPARE_RETURN(written, wanted);
    if (priority != -1) {
        const std::unique_ptr<Transaction> transaction(factory());
        QCOMPARE_RETURN(int(transaction->priority()), priority);
    }
    return true;
}

} // namespace TransactionTestSupport

Q_DECLARE_METATYPE(TransactionTestSupport::TransactionFactory)
