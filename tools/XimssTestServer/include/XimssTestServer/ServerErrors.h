#pragma once

namespace XimssTest {

/// The "errorNum" values of the server's own failed responses. The client
/// treats any value but 0 as an error and shows the "errorText".
namespace ServerErrors {
constexpr int BadRequest = 400; ///< a required attribute is missing or malformed
constexpr int NotPermitted = 403; ///< wrong password or two-factor code
constexpr int NotFound = 404; ///< unknown account, method or datum
constexpr int WrongState = 409; ///< e.g. a two-factor code without a started method, a view opened twice
constexpr int ServerFailure = 500; ///< the request was carried out only in part
constexpr int UnknownRequest = 501; ///< no handler for the request's tag
constexpr int UnknownUser = 513; ///< "recoverPassword" for an account the server does not know
} // namespace ServerErrors

/// The HTTP answer to any request on a session the server does not know (never
/// issued, ended by "bye", removed, or not logged in): the client recognises
/// the reason phrase.
constexpr int UnknownSessionStatus = 550;
constexpr char UnknownSessionReason[] = "unknown session";

} // namespace XimssTest
