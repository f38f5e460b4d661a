#include "Tasks/Models/ProjectModels.h"

namespace TasksUi {

ProjectItem::ProjectItem(QSharedPointer<Tasks::TasksSettings> settings, QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
    : m_settings(std::move(settings))
    , m_mailbox(std::move(mailbox))
{
}

QString ProjectItem::fullName() const
{
    return m_mailbox ? m_mailbox->fullName() : QString();
}

QString ProjectItem::displayName() const
{
    const QString name = fullName();
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

bool ProjectItem::isTaskbox() const
{
    return m_settings && m_settings->mainMailbox() == fullName();
}

QColor ProjectItem::color() const
{
    return m_settings ? m_settings->color(fullName()) : QColor();
}

FlatProjectModel::FlatProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_settings(std::move(settings))
{
}

FlatProjectModel::~FlatProjectModel() = default;

int FlatProjectModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_projects.size();
}

QVariant FlatProjectModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const ProjectItem& item = *m_projects.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.displayName();
    case Qt::DecorationRole:
        return item.color();
    case FullNameRole:
        return item.fullName();
    default:
        return {};
    }
}

void FlatProjectModel::addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    beginInsertRows({}, m_projects.size(), m_projects.size());
    m_projects.append(QSharedPointer<ProjectItem>::create(m_settings, std::move(mailbox)));
    endInsertRows();
}

void FlatProjectModel::deleteMailbox(const QString& fullName)
{
    const int row = rowOf(fullName);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_projects.removeAt(row);
    endRemoveRows();
}

void FlatProjectModel::renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    Q_UNUSED(oldName)
    for (int row = 0; row < m_projects.size(); ++row) {
        if (m_projects.at(row)->mailbox() == mailbox) {
            // A new item, so that items of the old list that still point at the old one lose it.
            m_projects[row] = QSharedPointer<ProjectItem>::create(m_settings, mailbox);
            Q_EMIT dataChanged(index(row), index(row));
            return;
        }
    }
}

void FlatProjectModel::updateMailbox(const QString& fullName)
{
    const int row = rowOf(fullName);
    if (row >= 0) {
        Q_EMIT dataChanged(index(row), index(row));
    }
}

ProjectItem* FlatProjectModel::projectItem(const QString& fullName) const
{
    const int row = rowOf(fullName);
    return row < 0 ? nullptr : m_projects.at(row).data();
}

QStringList FlatProjectModel::fullNames() const
{
    QStringList names;
    for (const auto& item : m_projects) {
        names << item->fullName();
    }
    return names;
}

int FlatProjectModel::rowOf(const QString& fullName) const
{
    for (int row = 0; row < m_projects.size(); ++row) {
        if (m_projects.at(row)->fullName() == fullName) {
            return row;
        }
    }
    return -1;
}

} // namespace TasksUi
