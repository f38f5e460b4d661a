#pragma once

// Stand-in of the folder tree's sorting proxy until the folders group provides it: the
// inbox first, then drafts, sent mail, junk and trash, then the other folders by name.

#include "Folders/BaseMailboxItemProxyModel.h"

class MailboxItemProxyModel : public BaseMailboxItemProxyModel
{
    Q_OBJECT

public:
    explicit MailboxItemProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
