#pragma once

#include <QMetaType>

/// The transport's failure codes. The value becomes the response code of the transaction
/// that the failure breaks.
enum TransactionErrorCode {
    NetworkFailure = 10001, ///< network, TLS or HTTP error, empty reply body, no reply object
    ProtocolNotSupported = 10002, ///< a reply body that is not an XIMSS document
    InternalError = 10003,
    InvalidResponse = 10004, ///< a reply that ends without the request's "response"
    ReplyCanceled = 10005, ///< the reply was aborted (time-out watchdog, stop, destruction)
    UnknownResponse = 10006, ///< a null message object
};

Q_DECLARE_METATYPE(TransactionErrorCode)
