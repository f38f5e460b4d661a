#pragma once

#include "Transactions/TransactionErrorInfo.h"

#include <QException>

namespace Exceptions {

/// The error of a failed request, for rejecting a promise. Subclasses named
/// after a request and one server error add no data.
class XimssOperationException : public QException
{
public:
    explicit XimssOperationException(const TransactionErrorInfo& error);

    void raise() const override;
    XimssOperationException* clone() const override;

    const TransactionErrorInfo& error() const { return m_error; }

private:
    TransactionErrorInfo m_error;
};

} // namespace Exceptions
