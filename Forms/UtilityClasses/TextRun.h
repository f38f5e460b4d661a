#pragma once

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QColor>

/// A piece of plain text in one colour, upright or in italics: what a chat row's preview is made
/// of ("You: ", the message, a service sentence's names).
struct TextRun
{
    QString text;
    /// Invalid: the palette's text colour.
    QColor colour;
    bool italic = false;

    bool operator==(const TextRun& other) const
    {
        return text == other.text && colour == other.colour && italic == other.italic;
    }
};
using TextRuns = QVector<TextRun>;
