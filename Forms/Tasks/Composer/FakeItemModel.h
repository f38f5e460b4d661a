#pragma once

// The fixed rows a picker shows above its real rows while nothing is typed: named entries
// (an "All" or "Taskbox" entry, with an id) and separators.

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <variant>

namespace TasksUi {

class FakeItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = 0x12345678,
        IdRole = 0x12345679,
        IsFakeItemRole = 0x1234567A,
        IsSeparatorRole = 0x1234567B,
    };
    struct FakeItem
    {
        QString name;
        QString id;
    };
    struct Separator
    {
    };

    explicit FakeItemModel(QObject* parent = nullptr);

    void addPseudoUser(const QString& name, const QString& id);
    void addSeparator();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<std::variant<FakeItem, Separator>> m_items;
};

} // namespace TasksUi
