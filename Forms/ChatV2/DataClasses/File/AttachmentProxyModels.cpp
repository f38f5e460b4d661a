/*
 * Filters an attachment model's rows through an exchangeable predicate and passes on the source's
 * role names.
 */
#include "Forms/ChatV2/DataClasses/File/AttachmentProxyModels.h"

#include "Forms/ChatV2/DataClasses/File/ChatAttachmentItemModel.h"

BaseProxyModel::BaseProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void BaseProxyModel::setPredicate(Predicate predicate)
{
    m_predicate = std::move(predicate);
    // Without this the rows already filtered would keep the old predicate's verdict.
    invalidateFilter();
}

QHash<int, QByteArray> BaseProxyModel::roleNames() const
{
    return sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
}

bool BaseProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!m_predicate) {
        return true;
    }
    return m_predicate(sourceModel()->index(sourceRow, 0, sourceParent));
}

QVariantList ImageProxyModel::imageSizes() const
{
    QVariantList sizes;
    // These are the proxy's own rows, so the sizes cover accepted pictures only.
    for (int row = 0; row < rowCount(); ++row) {
        sizes << index(row, 0).data(ChatAttachmentItemModel::ResolutionRole);
    }
    return sizes;
}
