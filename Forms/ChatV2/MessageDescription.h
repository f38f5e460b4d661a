#pragma once

// What a message carries besides its text (links, files, an image, a video, a voice
// message, an audio file) as a short text with an icon-font glyph or an emoji in front.
// The glyph form is the icon font's code point (LibFontAwesome::Glyph); nothing is drawn here.

#include "Forms/ChatV2/MessageItem.h"

#include <LibFontAwesome/Glyph.h>

#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

enum class MediaType : quint8 {
    Links = 0,
    File = 1,
    Files = 2,
    FilesAndLinks = 3,
    Image = 4,
    Video = 5,
    VoiceMessage = 6,
    Audio = 7,
};

/// Empty when the message has neither files nor links.
std::optional<MediaType> GetMediaType(MessageItem item);
QString EmojiForMediaType(MediaType type);
LibFontAwesome::Glyph FontAwesomeIconForMediaType(MediaType type);

class MessageDescription : public QObject
{
    Q_OBJECT

public:
    explicit MessageDescription(MessageItem item);

    /// The glyph and the text; empty when the message has neither files nor links.
    std::optional<QPair<LibFontAwesome::Glyph, QString>> descibe() const;
    /// The emoji and the text; empty in the same case.
    std::optional<QPair<QString, QString>> describeEmoji() const;
    /// The text of both forms (translated, with the counts of this message).
    QString getTextForMessage(MediaType type) const;

private:
    MessageItem m_item;
};
