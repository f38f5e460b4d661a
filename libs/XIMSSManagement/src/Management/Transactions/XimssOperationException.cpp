#include "Transactions/XimssOperationException.h"

namespace Exceptions {

XimssOperationException::XimssOperationException(const TransactionErrorInfo& error)
    : m_error(error)
{
}

void XimssOperationException::raise() const
{
    throw *this;
}

XimssOperationException* XimssOperationException::clone() const
{
    return new XimssOperationException(*this);
}

} // namespace Exceptions
