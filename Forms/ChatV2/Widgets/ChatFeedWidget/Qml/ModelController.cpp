/*
 * Swaps the model between two signals, so model() still returns the old one while
 * modelAboutToBeChanged is handled.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"

#include <QAbstractItemModel>

ModelController::ModelController(QObject* parent)
    : QObject(parent)
{
}

void ModelController::setModel(QAbstractItemModel* model)
{
    Q_EMIT modelAboutToBeChanged();
    m_model = model;
    Q_EMIT modelChanged(model);
}
