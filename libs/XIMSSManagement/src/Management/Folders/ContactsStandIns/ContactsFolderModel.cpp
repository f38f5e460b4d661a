/*
 * Builds the contact folder tree once, from the folders the contacts manager holds at that moment.
 * Each folder gets a short-lived factory, and createAndAddMailbox() places its node by full name,
 * adding missing path levels. Without an agent or manager the model is returned empty, not null.
 */
#include "Folders/ContactsStandIns/ContactsFolderModel.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"

namespace {

class ContactFolderFabric : public AbstractMailboxItemFabric
{
public:
    explicit ContactFolderFabric(QSharedPointer<Kestrune::Mail::Mailbox> folder)
        : m_folder(std::move(folder))
    {
    }
    BaseMailboxItem* create() const override
    {
        auto* node = new ContactFolderItem;
        node->setMailbox(m_folder);
        node->setFullName(m_folder->fullName());
        // The last part of the path: "A/B" gives "B".
        node->setDisplayName(m_folder->fullName().section(QLatin1Char('/'), -1));
        return node;
    }

private:
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
};

} // namespace

ContactsFolderModel* ContactsFolderModel::createContactsFolderModel(
    Kestrune::Environment::XIMSSAgent* agent, bool flag, QObject* parent)
{
    Q_UNUSED(flag)
    auto* model = new ContactsFolderModel(parent);
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    if (!contacts)
        return model;
    for (const auto& folder : contacts->folders()) {
        if (!folder)
            continue;
        const ContactFolderFabric fabric(folder);
        BaseMailboxItem* node = model->createAndAddMailbox(&fabric);
        // Takes the node returned by the model, which may be an existing one of that name instead
        // of the factory's.
        if (folder == contacts->domainRootFolder())
            model->m_domainRoot = node;
    }
    return model;
}

ContactsFolderProxyModel::ContactsFolderProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
}
