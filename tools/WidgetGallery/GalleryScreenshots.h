#pragma once

#include <QtCore/QString>

class GalleryWindow;

/// Saves "<prefix>-window.png" (the page) and "<prefix>-popups.png" (the page with
/// the open menu chain and the shadowed popup drawn over it where they stand,
/// shadows blended) into @p folder. Returns false when a picture cannot be written.
bool SaveGalleryScreenshots(GalleryWindow& window, const QString& folder, const QString& prefix);
