/*
 * Relays a model as two signals, so listeners hear of the change before the new pointer arrives.
 */
#include "ModelController.h"

ModelController::ModelController(QObject* parent)
    : QObject(parent)
{
}

void ModelController::setModel(QAbstractItemModel* model)
{
    Q_EMIT modelAboutToBeChanged();
    Q_EMIT modelChanged(model);
}
