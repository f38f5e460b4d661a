#pragma once

#include "Folders/BaseMailboxItem.h"

#include <QSortFilterProxyModel>

/// Filters and sorts a BaseMailboxItemModel for a folder view or picker: by a search text
/// (a kept node keeps its ancestors), by kinds of folders and the user's rights on shared
/// ones, and makes roots, empty levels or the places a folder cannot move to unselectable.
class BaseMailboxItemProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    enum InclusionFilterFlag {
        ServerFolders = 1, ///< the account's own server folders
        SharedFolders = 2, ///< folders of other accounts ("~...")
        LocalFolders = 4,
        SharedInsert = 8, ///< with SharedFolders: only shared folders with the Insert right
        SharedCreate = 16, ///< ... with the Create right
        SharedDelete = 32, ///< ... with the Delete right
    };
    Q_DECLARE_FLAGS(InclusionFilter, InclusionFilterFlag)

    explicit BaseMailboxItemProxyModel(QObject* parent = nullptr);

    /// Keeps the nodes whose display name contains @p text, ignoring case.
    void setFilterSearchString(const QString& text);
    void setInclusionFilter(InclusionFilter filter);
    InclusionFilter inclusionFilter() const { return m_inclusion; }
    bool inclusionFilter(const BaseMailboxItem* node) const;

    void disableSelectEmptyFolders(bool disable) { m_disableEmpty = disable; }
    void disableSelectServerRoot(bool disable) { m_disableServerRoot = disable; }
    void disableSelectLocalRoot(bool disable) { m_disableLocalRoot = disable; }
    void disableSelectSharedRoot(bool disable) { m_disableSharedRoot = disable; }
    /// The folder being moved: it, its subfolders, its present parent and every node that
    /// already has a child of its name cannot be chosen.
    void setDisabledMailbox(const QString& fullName) { m_disabledMailbox = fullName; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    static BaseMailboxItem* nodeOf(const QModelIndex& sourceIndex);
    bool isDisabledTarget(const BaseMailboxItem* node) const;

    QString m_search;
    InclusionFilter m_inclusion = InclusionFilter(ServerFolders | SharedFolders | LocalFolders);
    bool m_disableEmpty = false;
    bool m_disableServerRoot = false;
    bool m_disableLocalRoot = false;
    bool m_disableSharedRoot = false;
    QString m_disabledMailbox;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BaseMailboxItemProxyModel::InclusionFilter)
