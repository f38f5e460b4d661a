#pragma once

// The chat's file sizes for the feed's script ("Kestrune.ChatFeed" FeedSizes 1.0, a singleton of
// each engine): the same text as everywhere else in the chat (ChatFiles::sizeText).

#include <QObject>
#include <QString>

class FeedSizes : public QObject
{
    Q_OBJECT

public:
    explicit FeedSizes(QObject* parent = nullptr);

    /// The size of @p bytes as the chat writes it; a negative or invalid count reads as 0.
    Q_INVOKABLE QString text(double bytes) const;
};
