#pragma once

// The media sub-lists of a message's attachments: one filtered view per kind (images, audio,
// voice messages, videos, other files) with the attachment model's role names.

#include <QSortFilterProxyModel>
#include <QVariantList>

#include <functional>

class BaseProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using Predicate = std::function<bool(const QModelIndex&)>;

    explicit BaseProxyModel(QObject* parent = nullptr);

    /// Without a predicate every row is accepted.
    void setPredicate(Predicate predicate);
    QHash<int, QByteArray> roleNames() const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Predicate m_predicate;
};

class ImageProxyModel : public BaseProxyModel
{
    Q_OBJECT

public:
    using BaseProxyModel::BaseProxyModel;

    /// The pictures' resolutions in row order.
    Q_INVOKABLE QVariantList imageSizes() const;
};
