#pragma once

struct DemoServer;
class AuthFormLogin;

/// Fills the sign-in page with the demo server's address and account and starts signing in,
/// once the dialog runs, so that a failure shows in it like any other.
void signInToDemoServer(const DemoServer& server, AuthFormLogin* page);
