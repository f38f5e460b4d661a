/*
 * Sorts what a message carries into one MediaType and turns that into a glyph or an emoji with a
 * short translated text. GetMediaType looks at the item's files and links and gives nothing when
 * both are missing, so both describing methods stop there. Otherwise the type picks the symbol
 * through one of two parallel switches, and getTextForMessage supplies the same words for either
 * form.
 */
#include "Forms/ChatV2/MessageDescription.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QImageReader>

std::optional<MediaType> GetMediaType(MessageItem item)
{
    const QList<AttachmentItem> files = item.files();
    const int fileCount = files.size();
    const int linkCount = item.links().size();
    if (fileCount == 0 && linkCount == 0) {
        return std::nullopt;
    }
    if (linkCount > 0) {
        return fileCount > 0 ? MediaType::FilesAndLinks : MediaType::Links;
    }
    // Links are ruled out by now, so at least one file is left and first() below is valid.
    if (fileCount >= 2) {
        return MediaType::Files;
    }
    const AttachmentItem& file = files.first();
    const QString type = file.mimeType();
    // Read once per process and matched exactly: an image type that Qt has no reader for falls
    // through and ends as File.
    static const QList<QByteArray> imageTypes = QImageReader::supportedMimeTypes();
    if (imageTypes.contains(type.toUtf8())) {
        return MediaType::Image;
    }
    if (type.startsWith(QLatin1String("video"))) {
        return MediaType::Video;
    }
    if (type.startsWith(QLatin1String("audio"))) {
        // The voice flag counts only under an audio type; a file of another type that carries it
        // is still classed by its MIME type.
        return file.isVoiceMessage() ? MediaType::VoiceMessage : MediaType::Audio;
    }
    return MediaType::File;
}

QString EmojiForMediaType(MediaType type)
{
    switch (type) {
    case MediaType::Links:
        return QStringLiteral("\U0001F517");
    case MediaType::Image:
        return QStringLiteral("\U0001F4F8");
    case MediaType::Video:
        return QStringLiteral("\U0001F4F9");
    case MediaType::VoiceMessage:
    case MediaType::Audio:
        return QStringLiteral("\U0001F3A7");
    case MediaType::File:
    case MediaType::Files:
    case MediaType::FilesAndLinks:
    default:
        return QStringLiteral("\U0001F4CE");
    }
}

LibFontAwesome::Glyph FontAwesomeIconForMediaType(MediaType type)
{
    switch (type) {
    case MediaType::Links:
        return LibFontAwesome::Glyph::Link;
    case MediaType::Image:
        return LibFontAwesome::Glyph::Image;
    case MediaType::Video:
        return LibFontAwesome::Glyph::Video;
    case MediaType::VoiceMessage:
    case MediaType::Audio:
        return LibFontAwesome::Glyph::Headphones;
    case MediaType::File:
    case MediaType::Files:
    case MediaType::FilesAndLinks:
    default:
        return LibFontAwesome::Glyph::Paperclip;
    }
}

MessageDescription::MessageDescription(MessageItem item)
    : m_item(std::move(item))
{
}

std::optional<QPair<LibFontAwesome::Glyph, QString>> MessageDescription::descibe() const
{
    const std::optional<MediaType> type = GetMediaType(m_item);
    if (!type) {
        return std::nullopt;
    }
    return qMakePair(FontAwesomeIconForMediaType(*type), getTextForMessage(*type));
}

std::optional<QPair<QString, QString>> MessageDescription::describeEmoji() const
{
    const std::optional<MediaType> type = GetMediaType(m_item);
    if (!type) {
        return std::nullopt;
    }
    return qMakePair(EmojiForMediaType(*type), getTextForMessage(*type));
}

QString MessageDescription::getTextForMessage(MediaType type) const
{
    // The counts are taken from the item again, since the type says only "one", "several" or
    // "both". Two links and one file read "2 Link(s), 1 file(s)" when no translation is loaded.
    const int files = m_item.files().size();
    const int links = m_item.links().size();
    switch (type) {
    case MediaType::Links:
        return tr("%n Link(s)", nullptr, links);
    case MediaType::File:
    case MediaType::Files:
        return tr("%n File(s)", nullptr, files);
    case MediaType::FilesAndLinks:
        return tr("%n Link(s)", nullptr, links) + QStringLiteral(", ") + tr("%n file(s)", nullptr, files);
    case MediaType::Image:
        return tr("Image");
    case MediaType::Video:
        return tr("Video");
    case MediaType::VoiceMessage:
        return tr("Voice Message");
    case MediaType::Audio:
        return tr("Audio");
    }
    // Reached only by a value outside the enumerators, as the switch has no default; the caller
    // then gets an empty text.
    LIB_ASSERT_NOT_REACHED("Verify not reached!");
    return QString();
}
