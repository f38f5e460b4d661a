#pragma once

#include "Logging/LogFormat.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QLatin1String>
#include <QString>

#include <algorithm>

#include <fmt/format.h>

/// Hands the parts of a transaction's log form to @p sink, in order: the request's display name
/// (printableName()), " (", the request id, ", ", the priority's text and ")"; a transaction
/// without a request has an empty name and id. Transaction::toQString() joins them into a
/// QString, and the log lines that name a transaction write them straight into their text
/// (TransactionLogForm). @p sink takes a QString or a QLatin1String.
template <typename Sink>
void writeTransactionLogForm(const Transaction& transaction, Sink&& sink)
{
    const OutMessageBase* request = transaction.outMessage();
    sink(request ? request->printableName() : QString());
    sink(QLatin1String(" ("));
    sink(request ? request->id() : QString());
    sink(QLatin1String(", "));
    sink(Transaction::toQString(transaction.priority()));
    sink(QLatin1String(")"));
}

/// A transaction in a log line, as its log form: KLOG_INFO(logger, "{} added!", TransactionLogForm { *t }).
struct TransactionLogForm
{
    const Transaction& transaction;
};

template <>
struct fmt::formatter<TransactionLogForm>
{
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }

    template <typename FormatContext>
    auto format(const TransactionLogForm& form, FormatContext& ctx) const
    {
        fmt::basic_memory_buffer<char, 128> text;
        writeTransactionLogForm(form.transaction, [&text](const auto& part) { appendPart(text, part); });
        return std::copy(text.begin(), text.end(), ctx.out());
    }

private:
    template <typename Buffer>
    static void appendPart(Buffer& text, const QString& part)
    {
        Kestrune::Detail::appendUtf8(text, part);
    }
    template <typename Buffer>
    static void appendPart(Buffer& text, QLatin1String part)
    {
        text.append(part.data(), part.data() + part.size());
    }
};
