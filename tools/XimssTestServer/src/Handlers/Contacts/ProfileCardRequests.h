#pragma once

namespace XimssTest {

class HandlerTable;

/// The account's own card, the vCard file "profile.vcf": "fileWrite" with type "vcard" keeps
/// the request's "vCard" element as the stored file "private/profile.vcf" (its XML text), and
/// "fileRead" with type "vcard" answers a "fileData" that holds it. Other files and types are
/// refused; a write without a card is a bad request.
void registerProfileCardRequests(HandlerTable& table);

} // namespace XimssTest
