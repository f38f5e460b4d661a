#pragma once

// Stand-in of the folder picker until the folder widgets land: a dialog that takes the
// target folder's full name as text.

#include "Folders/BaseMailboxItemProxyModel.h"

#include <QtWidgets/QDialog>

class QLineEdit;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class EmailMoveWidget : public QDialog
{
    Q_OBJECT

public:
    EmailMoveWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);

    void disableSelectLocalRoot(bool disable) { Q_UNUSED(disable) }
    void disableSelectServerRoot(bool disable) { Q_UNUSED(disable) }
    void setServerInclusionFilter(const BaseMailboxItemProxyModel::InclusionFilter& filter) { _filter = filter; }
    BaseMailboxItemProxyModel::InclusionFilter serverInclusionFilter() const { return _filter; }
    void setLocalMailboxPage() { _local = true; }
    bool isLocalPage() const { return _local; }
    QString selectedMailboxName() const;

private:
    QLineEdit* _name = nullptr;
    BaseMailboxItemProxyModel::InclusionFilter _filter = BaseMailboxItemProxyModel::ServerFolders;
    bool _local = false;
};
