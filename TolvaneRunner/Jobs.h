#pragma once

#include <QString>

class ApplicationArguments;
class ITolvaneAuditor;

/// The tool's jobs. Each returns the process's exit code: 0 for success, 1 for failure.
namespace Jobs {

enum class Kind { None, ServerRewrite, ContactsConversion, Report, AccountEntry };

/// The one job the arguments ask for (first match: the server rewrite, then the contacts
/// conversion or the report, then the account entry).
Kind select(const ApplicationArguments& arguments);

/// Trusts the loopback demo server of the arguments' --demo file as the client started with it
/// does (nothing without one). Returns the error, empty on success.
QString trustDemoServer(const ApplicationArguments& arguments);
/// Rewrites the server (and port) of every account row of the old server in "accounts.db".
int rewriteServerName(const ApplicationArguments& arguments);
/// Adds the account to "accounts.db" (creating the file when missing), or stores its new password.
int enterAccount(const ApplicationArguments& arguments);
/// Copies the account's domain address book into the local address book.
int convertContacts(const ApplicationArguments& arguments);
/// Shows the report dialog; a log path that does not exist is reported in a message box.
int sendReport(const ApplicationArguments& arguments, ITolvaneAuditor* auditor);

} // namespace Jobs
