#pragma once

// The attachment columns that the table "File" and the view "FileView" share, mapped onto the
// attachment of a row. Optional parts are NULL when absent and come back only when not NULL.

#include "Database/DbProviderData.h"
#include "Forms/ChatV2/Database/File.h"

#include <QVariant>

#include <functional>

namespace ChatDatabase::FileColumns {

void setMessageId(File& file, const QVariant& value);
void setName(File& file, const QVariant& value);
void setSize(File& file, const QVariant& value);
void setId(File& file, const QVariant& value);
void setMimeType(File& file, const QVariant& value);
void setAudioMessage(File& file, const QVariant& value);
/// An absent size first becomes the invalid size (-1, -1); then the one side is set.
void setWidth(File& file, const QVariant& value);
void setHeight(File& file, const QVariant& value);
/// An absent thumbnail first becomes two empty texts; then the one text is set.
void setThumbnailSource(File& file, const QVariant& value);
void setThumbnailType(File& file, const QVariant& value);

QVariant audioMessage(const File& file);
QVariant width(const File& file);
QVariant height(const File& file);
QVariant thumbnailSource(const File& file);
QVariant thumbnailType(const File& file);

} // namespace ChatDatabase::FileColumns
