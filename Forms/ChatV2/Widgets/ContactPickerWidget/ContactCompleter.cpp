#include "Forms/ChatV2/Widgets/ContactPickerWidget/ContactCompleter.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Models/ContactsPeerModelCompleter.h"

ContactsPeerModelCompleter* createChatContactCompleter(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    // Without a contacts plug-in the completer has no sources and lists nothing.
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    auto* completer
        = ContactsPeerModelCompleter::createContactsPeerModelComleter(contacts ? agent : nullptr, false, parent);
    completer->setLimit(30);
    return completer;
}
