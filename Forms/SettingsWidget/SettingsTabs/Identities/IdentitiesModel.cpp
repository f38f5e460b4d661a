#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesModel.h"

#include "Forms/SettingsWidget/SettingsTabs/Identities/Identities.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>

using Kestrune::Mail::Address;

IdentitiesModel::IdentitiesModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void IdentitiesModel::setItems(Identities* identities)
{
    beginResetModel();
    m_identities = identities;
    m_invalid.clear();
    endResetModel();
}

void IdentitiesModel::addItem(const Address& address)
{
    if (!m_identities)
        return;
    const int row = m_identities->size();
    beginInsertRows(QModelIndex(), row, row);
    m_identities->addAddress(address);
    endInsertRows();
}

void IdentitiesModel::removeItem(int row)
{
    if (!m_identities || row <= 0 || row >= m_identities->size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    const Address address = m_identities->addresses().at(row);
    m_identities->removeAddress(row);
    m_invalid.removeAll(address);
    endRemoveRows();
    // The check mark may have moved to row 0.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::CheckStateRole });
}

void IdentitiesModel::setInvalidIdentities(const QVector<Address>& invalid)
{
    beginResetModel();
    m_invalid = invalid;
    endResetModel();
}

bool IdentitiesModel::isInvalidRow(int row) const
{
    return m_identities && row > 0 && row < m_identities->size()
        && m_invalid.contains(m_identities->addresses().at(row));
}

int IdentitiesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_identities ? 0 : m_identities->size();
}

int IdentitiesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant IdentitiesModel::data(const QModelIndex& index, int role) const
{
    if (!m_identities || !index.isValid() || index.row() >= m_identities->size())
        return QVariant();
    const Address address = m_identities->addresses().at(index.row());
    const bool invalid = isInvalidRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == 0 ? address.getRealName() : address.getPeer();
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return QVariant();
        return index.row() == m_identities->currentIndex() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (!invalid)
            return QVariant();
        return QIcon(LibFontAwesome::RasterizeRegular(
            LibFontAwesome::Glyph(0xF071), ThemeManager::instance()->color(ColorName::Error), 19));
    case Qt::ToolTipRole:
        return invalid ? tr("Invalid identity. Try another name or email.") : QVariant();
    case Qt::FontRole:
        return QGuiApplication::font();
    case Qt::BackgroundRole:
        return invalid ? QVariant(ThemeManager::instance()->color(ColorName::ErrorL2)) : QVariant();
    default:
        return QVariant();
    }
}

bool IdentitiesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_identities || !index.isValid() || index.row() >= m_identities->size())
        return false;
    if (role == Qt::CheckStateRole) {
        if (value.toInt() != Qt::Checked && !(value.userType() == QMetaType::Bool && value.toBool()))
            return false;
        m_identities->setCurrentAddress(index.row());
        Q_EMIT dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
        return true;
    }
    if (role != Qt::EditRole || index.row() == 0)
        return false;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return false;
    const Address old = m_identities->addresses().at(index.row());
    Address changed = old;
    if (index.column() == 0)
        changed.setRealName(text);
    else
        changed.setUserName(text);
    m_identities->setAddress(index.row(), changed);
    m_invalid.removeAll(old);
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags IdentitiesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    if (index.row() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}
