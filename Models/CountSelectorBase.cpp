/*
 * Gives each count its own cancellation state, shared by reference count.
 */
#include "Models/CountSelectorBase.h"

CountSelectorBase::CountSelectorBase(QObject* parent)
    : QObject(parent)
    , m_cancellation(QSharedPointer<SelectorCancellation>::create())
{
}
