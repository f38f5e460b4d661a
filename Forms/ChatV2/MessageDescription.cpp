#include "Forms/ChatV2/MessageDescription.h"

#include <QImageReader>

std::optional<MediaType> GetMediaType(MessageItem item)
{
    Q_UNUSED(item)
    return std::nullopt;
}

QString EmojiForMediaType(MediaType type)
{
    Q_UNUSED(type)
    return QString();
}

LibFontAwesome::Glyph FontAwesomeIconForMediaType(MediaType type)
{
    Q_UNUSED(type)
    return LibFontAwesome::Glyph::Paperclip;
}

MessageDescription::MessageDescription(MessageItem item)
    : m_item(std::move(item))
{
}

std::optional<QPair<LibFontAwesome::Glyph, QString>> MessageDescription::descibe() const
{
    return std::nullopt;
}

std::optional<QPair<QString, QString>> MessageDescription::describeEmoji() const
{
    return std::nullopt;
}

QString MessageDescription::getTextForMessage(MediaType type) const
{
    Q_UNUSED(type)
    return QString();
}
