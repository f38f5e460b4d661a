#pragma once

// Pictures from others (attachments, thumbnails, previews) decoded safely: the header's size
// is read first and a picture above the bound is refused before any pixel is decoded; the
// orientation tag is honoured.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace BoundedPicture {

/// The most pixels a picture may have: 64 megapixels, with no side above 16384.
constexpr qint64 MaxPixels = 64LL * 1024 * 1024;
constexpr int MaxSide = 16384;

/// True when a picture of @p size may be decoded.
bool isBounded(const QSize& size);
/// The picture in @p data, turned upright; empty when unreadable or too large.
[[nodiscard]] std::optional<QImage> fromData(const QByteArray& data);
[[nodiscard]] std::optional<QImage> fromFile(const QString& path);

} // namespace BoundedPicture
