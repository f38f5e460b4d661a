#include "Models/FetchMoreSelectorBase.h"

#include <QMetaType>

FetchMoreSelectorBase::FetchMoreSelectorBase(QObject* parent)
    : QObject(parent)
    , m_cancellation(QSharedPointer<SelectorCancellation>::create())
{
    static const int registered = qRegisterMetaType<QVector<QVariant>>("QVector<QVariant>");
    Q_UNUSED(registered)
}
