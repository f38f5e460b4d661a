#pragma once

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>

namespace AppUtils::Image {

// Paints the chips of mail tags: a labelled chip for one tag, and for a list a
// row of overlapping dots separated by rings of the background colour,
// optionally ending in the labelled chip of the last tag. The caller sets the
// background of the list or view first.
//
// A tag is anything with `QColor color() const` and `QString localeTitle() const`
// (the mail tag type, or TagChip).
class MessageTagPixmap
{
public:
    static constexpr int MaxTitleLength = 15;
    static constexpr int MaxTagsCount = 10;

    // What is drawn of one tag.
    struct TagChip
    {
        QColor tagColor;
        QString title;

        QColor color() const { return tagColor; }
        QString localeTitle() const { return title; }
    };

    void setBackground(const QColor& background);
    QColor background() const { return m_background; }

    // The title; when longer than 15 characters its first 12 followed by "...".
    template <typename Tag>
    static QString elidedTitle(const Tag& tag)
    {
        return elideTitle(tag.localeTitle());
    }
    static QString elideTitle(const QString& title);

    QFont currentFont() const;
    int fontWidthBy(const QString& text) const;

    // The labelled chip of one tag, without a ring.
    template <typename Tag>
    QPixmap pixmap(const Tag& tag) const
    {
        return chipPixmap(toChip(tag));
    }
    // The labelled chip with a ring, the end of a row.
    template <typename Tag>
    QPixmap lastTagPixmap(const Tag& tag) const
    {
        return ringedChipPixmap(toChip(tag));
    }
    // Dots for all tags but the last, then the last tag's labelled chip; only
    // the last 10 tags are drawn; a null pixmap for no tags.
    template <typename Tag>
    QPixmap pixmap(const QVector<Tag>& tags) const
    {
        return rowPixmap(toChips(tags));
    }
    // Dots of 18 pixels for all tags.
    template <typename Tag>
    QPixmap pixmapShort(const QVector<Tag>& tags) const
    {
        return dotsPixmap(toChips(tags), 18);
    }
    // Dots of 12 pixels for all tags.
    template <typename Tag>
    QPixmap smallPixmap(const QVector<Tag>& tags) const
    {
        return dotsPixmap(toChips(tags), 12);
    }

private:
    template <typename Tag>
    static TagChip toChip(const Tag& tag)
    {
        return TagChip { tag.color(), tag.localeTitle() };
    }
    template <typename Tag>
    static QVector<TagChip> toChips(const QVector<Tag>& tags)
    {
        QVector<TagChip> chips;
        chips.reserve(tags.size());
        for (const Tag& tag : tags)
            chips.append(toChip(tag));
        return chips;
    }

    QPixmap chipPixmap(const TagChip& chip) const;
    QPixmap ringedChipPixmap(const TagChip& chip) const;
    QPixmap rowPixmap(QVector<TagChip> chips) const;
    QPixmap dotsPixmap(QVector<TagChip> chips, int dotSize) const;
    QPixmap dotPixmap(const QColor& color, int size) const;
    // Reports a missing background and keeps the last MaxTagsCount chips.
    QVector<TagChip> prepareRow(QVector<TagChip> chips) const;

    QColor m_background;
};

} // namespace AppUtils::Image
