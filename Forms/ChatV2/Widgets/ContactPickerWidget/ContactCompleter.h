#pragma once

class ChatGlobalContext;
class ContactsPeerModelCompleter;
class QObject;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The contact completion model of the chat forms: the account's contact sources, at most 30
/// suggestions, no status line. An account without a contacts plug-in gets an empty list.
ContactsPeerModelCompleter* createChatContactCompleter(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
