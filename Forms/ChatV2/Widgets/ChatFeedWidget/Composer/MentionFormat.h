#pragma once

// A mention run in the composer's document: "@" and the member's display name, every
// character carrying one character format with these properties and the theme's link colour.

#include <QString>
#include <QTextFormat>

class QTextCharFormat;

namespace Mention {
constexpr int MentionMarkerProperty = QTextFormat::UserProperty + 1;
constexpr int MentionUserNameProperty = QTextFormat::UserProperty + 2;
constexpr int MentionDisplayNameProperty = QTextFormat::UserProperty + 3;
constexpr int MentionIdProperty = QTextFormat::UserProperty + 4;
/// The marker's value; a character belongs to a mention when its marker equals it exactly.
QString marker();

/// The format of one run; @p id tells touching runs apart.
QTextCharFormat format(const QString& userName, const QString& displayName, const QString& id);
bool isMention(const QTextCharFormat& format);
} // namespace Mention
