#pragma once

// Hands a model to a QML feed: the feed, bound to it as "$ModelController", takes the model
// from modelChanged.

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>

class ModelController : public QObject
{
    Q_OBJECT

public:
    explicit ModelController(QObject* parent = nullptr);

    /// Emits modelAboutToBeChanged, then modelChanged with @p model (null allowed).
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model.data(); }

Q_SIGNALS:
    void modelAboutToBeChanged();
    void modelChanged(QAbstractItemModel* model);

private:
    QPointer<QAbstractItemModel> m_model;
};
