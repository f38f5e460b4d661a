#pragma once

#include "EnvironmentInfo/CollectInfoBase.h"

#include <QRect>
#include <QSizeF>

class QScreen;

/// Every screen the application knows, numbered from 0 in Qt's order, ten lines each.
class ScreenDeviceInfo : public CollectInfoBase
{
public:
    using CollectInfoBase::CollectInfoBase;

    /// The diagonal of a physical size in millimetres, in inches rounded up.
    int screenDimentionToInches(const QSizeF& size) const;
    /// "<width>x<height>" in pixels.
    QString toQString(const QRect& rect) const;
    /// The ten lines of one screen; none (and a warning) for a null screen.
    QStringList screenInfo(QScreen* screen, int number) const;

protected:
    QStringList collectHelper() const override;
};
