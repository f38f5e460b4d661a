/*
 * Guards the double that a script passes before it is narrowed to an integer byte count.
 */
#include "FeedSizes.h"

#include "Forms/ChatV2/FileSizeText.h"

#include <cmath>

FeedSizes::FeedSizes(QObject* parent)
    : QObject(parent)
{
}

QString FeedSizes::text(double bytes) const
{
    // Converting NaN or infinity to qint64 is undefined, hence the finite check first.
    return ChatFiles::sizeText(std::isfinite(bytes) && bytes > 0 ? qint64(bytes) : 0);
}
