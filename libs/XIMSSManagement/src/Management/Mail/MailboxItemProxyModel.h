#pragma once

#include "Folders/BaseMailboxItemProxyModel.h"

/// The mail folder tree's proxy: under the views' descending sort, within each level the
/// inbox, drafts, sent, trash, junk, other, shared and local folders, each group from A to
/// Z, then plain nodes; the server root first and the local root last.
class MailboxItemProxyModel : public BaseMailboxItemProxyModel
{
    Q_OBJECT

public:
    explicit MailboxItemProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
