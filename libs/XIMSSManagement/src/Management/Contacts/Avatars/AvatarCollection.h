#pragma once

// One entry of the avatar cache: a base picture (a real photo, or one generated from the
// address and the name) and, for a photo, its prepared round copy; other sizes are scaled
// on request and kept (lists ask for the same few sizes at every paint). A generated picture
// is made only when asked for, at the size asked for.
//
// A list longer than the avatar cache makes each row's entry again as it scrolls: the new
// entry's generated picture is the one drawn before, kept by AvatarGeneration::GenerateAvatar.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

class AvatarCollection
{
public:
    enum Type { User = 0, Group = 1 };

    /// Photos are kept at most this big (device pixels).
    static constexpr int MaxBaseSide = 1024;
    /// The side of the prepared round copy of a photo (device-independent pixels).
    static constexpr int PreparedSide = 132;
    /// The side of a generated base picture (device-independent pixels).
    static constexpr int GeneratedSide = 132;
    /// A generated User entry with the placeholder picture.
    AvatarCollection();
    /// A generated entry: the picture made from @p id and @p name.
    AvatarCollection(const QString& id, const QString& name, Type type);
    /// A photo entry; a null @p picture leaves an entry with null pictures.
    AvatarCollection(const QPixmap& picture, Type type);

    Type type() const { return m_type; }
    QPixmap baseAvatar() const;
    bool isAutogen() const { return m_autogen; }

    /// The picture at @p size: the generated picture, or the photo's round copy, scaled when
    /// @p size is not the base picture's own size.
    QPixmap avatar(const QSize& size);
    /// The picture at the base picture's own size.
    QPixmap avatar();

    /// Takes @p picture as a real photo (limited to 1024 by 1024); a null one changes nothing.
    void setBaseAvatar(const QPixmap& picture);
    /// Back to a generated picture.
    void resetAvatar(const QString& id, const QString& name);
    /// Whether this generated picture shows only its address's initial while @p name would show
    /// other initials: an entry first made before the peer's name was known.
    bool lacksName(const QString& name) const;

private:
    /// The base picture, generated on first use for a generated entry.
    const QPixmap& base() const;
    bool isBaseSize(const QSize& size) const;

    Type m_type = User;
    bool m_autogen = true;
    /// Made from m_id and m_name (not the placeholder of an entry without them).
    bool m_generated = false;
    QString m_id;
    QString m_name;
    mutable QPixmap m_base;
    QPixmap m_prepared;
    /// The scaled copies asked for, by size; a new picture empties it.
    QVector<QPair<QSize, QPixmap>> m_scaled;
};
