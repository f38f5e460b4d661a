#pragma once

// Hands the open chat's message model to a QML message feed: the feed replaces the model of
// its list view when modelChanged arrives. No state of its own.

#include <QObject>

class QAbstractItemModel;

class ModelController : public QObject
{
    Q_OBJECT

public:
    explicit ModelController(QObject* parent = nullptr);

    /// Emits modelAboutToBeChanged, then modelChanged; a null model means no chat is shown.
    void setModel(QAbstractItemModel* model);

Q_SIGNALS:
    void modelAboutToBeChanged();
    void modelChanged(QAbstractItemModel* model);
};
