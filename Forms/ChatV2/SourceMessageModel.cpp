/*
 * Presents one message item as a list model. The single row exists only while the item is not
 * null, and data() answers the roles that roleNames() lists. replaceMessage() swaps the item and
 * sends the model signals that fit the change in row count.
 */
#include "Forms/ChatV2/SourceMessageModel.h"

#include "Forms/ChatV2/MessageDescription.h"
#include "Forms/ChatV2/MessageItemHelper.h"

SourceMessageModel::SourceMessageModel(const MessageItem& item, QObject* parent)
    : QAbstractListModel(parent)
    , m_item(item)
{
}

QModelIndex SourceMessageModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount(), so while the item is null even row 0 yields an invalid index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex SourceMessageModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int SourceMessageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_item.isNull() ? 0 : 1;
}

int SourceMessageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant SourceMessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || m_item.isNull()) {
        return QVariant();
    }
    switch (role) {
    case IdRole:
        return m_item.id();
    case DisplayNameRole:
        return m_item.author().displayName();
    case UserNameRole:
        return m_item.author().userName();
    case ContentRole: {
        // A message with files and no text is shown by its description; when there is none, the
        // cases below decide.
        if (m_item.text().isEmpty() && m_item.hasFiles()) {
            if (const auto description = MessageDescription(m_item).describeEmoji()) {
                return QString(description->first + QLatin1Char(' ') + description->second);
            }
        }
        // A quoted service message has no account context here: its plain sentence is not
        // rendered, the quote shows its text.
        if (m_item.isServiceMessage() && !m_item.isDeleted()) {
            return m_item.text().normalized(QString::NormalizationForm_C);
        }
        return MessageItemHelper().content(m_item, MessageItemHelper::Plain);
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SourceMessageModel::roleNames() const
{
    return { { IdRole, "id" }, { DisplayNameRole, "displayName" }, { UserNameRole, "userName" },
        { ContentRole, "content" } };
}

void SourceMessageModel::replaceMessage(const MessageItem& item)
{
    const bool hadRow = !m_item.isNull();
    const bool hasRow = !item.isNull();
    // rowCount() reads m_item, so the item is assigned between the begin and end calls: attached
    // views rely on the row count changing exactly there.
    if (hadRow && !hasRow) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_item = item;
        endRemoveRows();
        return;
    }
    if (!hadRow && hasRow) {
        beginInsertRows(QModelIndex(), 0, 0);
        m_item = item;
        endInsertRows();
        return;
    }
    m_item = item;
    if (hasRow) {
        // No roles are listed, which tells views that all of them may have changed.
        Q_EMIT dataChanged(index(0), index(0));
    }
}
