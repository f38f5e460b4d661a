#pragma once

#include "XimssTestServer/HttpResponse.h"

namespace XimssTest {

struct HttpRequest;

/// Narrows a whole-file answer (status 200) to the byte range the request asks
/// for with "Range: bytes=<first>-[<last>]": 206 with "Content-Range" and only
/// those bytes, or 416 when the range starts at or past the end. An "If-Range"
/// that does not match the answer's "Last-Modified" gets the whole file, as
/// does a request without a range or with one this server does not read
/// (several ranges, suffix ranges). Every whole-file answer says
/// "Accept-Ranges: bytes". Other answers pass unchanged.
HttpResponse withRequestedRange(const HttpRequest& request, HttpResponse response);

} // namespace XimssTest
