/*
 * Produces one cached avatar at the sizes asked for, from either a photo or a drawing made of an
 * address and a name. Pictures are made lazily: a request draws or rounds what is missing and
 * keeps it, and setting or resetting the picture throws the derived copies away. The class takes
 * no lock, and even const calls may fill the base picture, so callers must serialize access.
 */
#include "Contacts/Avatars/AvatarCollection.h"

#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/PixmapManipulation.h"

// The generated flag stays false, so base() returns the placeholder and never tries to draw from
// the empty id and name.
AvatarCollection::AvatarCollection()
    : m_base(AvatarGeneration::PlaceholderAvatar())
{
}

AvatarCollection::AvatarCollection(const QString& id, const QString& name, Type type)
    : m_type(type)
    , m_generated(true)
    , m_id(id)
    , m_name(name)
{
}

const QPixmap& AvatarCollection::base() const
{
    if (m_generated && m_base.isNull()) {
        m_base = AvatarGeneration::GenerateAvatar(m_id, m_name, m_type == User);
    }
    return m_base;
}

QPixmap AvatarCollection::baseAvatar() const
{
    return base();
}

bool AvatarCollection::isBaseSize(const QSize& size) const
{
    // At a pixel ratio of 2 the expected size is 264 by 264, from 132 times 2.
    if (m_generated && m_base.isNull()) {
        // The generated picture's size, without making it.
        const double ratio = AppUtils::Image::devicePixelRatio();
        return size == QSize(qRound(GeneratedSide * ratio), qRound(GeneratedSide * ratio));
    }
    return size == m_base.size();
}

// The autogen flag is cleared here because setBaseAvatar() returns early on a null picture and
// would leave it set.
AvatarCollection::AvatarCollection(const QPixmap& picture, Type type)
    : m_type(type)
    , m_autogen(false)
{
    setBaseAvatar(picture);
}

QPixmap AvatarCollection::avatar(const QSize& size)
{
    if (m_autogen && isBaseSize(size)) {
        return base();
    }
    // Rounding waits for the first request. The crop to a square comes before scaling, so a photo
    // of 800 by 600 is not distorted.
    if (!m_autogen && m_prepared.isNull() && !m_base.isNull()) {
        const QPixmap square
            = PixmapManipulation::Scale(PixmapManipulation::CropCenter(m_base), QSize(PreparedSide, PreparedSide));
        m_prepared = m_type == User ? PixmapManipulation::RoundUserCorners(square)
                                    : PixmapManipulation::RoundGroupCorners(square);
    }
    if (!m_autogen && size == m_base.size()) {
        return m_prepared;
    }
    for (const auto& scaled : qAsConst(m_scaled)) {
        if (scaled.first == size) {
            return scaled.second;
        }
    }
    // A generated picture is drawn at the size asked for: the same drawing, without making the
    // big one and scaling its pixels down.
    const QPixmap made = m_generated ? AvatarGeneration::GenerateAvatar(m_id, m_name, m_type == User, size)
                                     : PixmapManipulation::Scale(m_autogen ? m_base : m_prepared, size);
    // A few sizes are asked for again and again; any more are scaled each time.
    constexpr int KeptSizes = 4;
    // With four sizes kept, a fifth distinct size is made anew at each request until a new picture
    // empties the list.
    if (m_scaled.size() < KeptSizes) {
        m_scaled.append({ size, made });
    }
    return made;
}

QPixmap AvatarCollection::avatar()
{
    return m_autogen ? base() : avatar(m_base.size());
}

void AvatarCollection::setBaseAvatar(const QPixmap& picture)
{
    if (picture.isNull()) {
        return;
    }
    m_autogen = false;
    m_generated = false;
    m_prepared = QPixmap();
    m_scaled.clear();
    m_base = picture;
    // Proportions are kept: 2048 by 1536 becomes 1024 by 768.
    if (m_base.width() > MaxBaseSide || m_base.height() > MaxBaseSide) {
        m_base = m_base.scaled(MaxBaseSide, MaxBaseSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_base.setDevicePixelRatio(picture.devicePixelRatio());
    }
}

void AvatarCollection::resetAvatar(const QString& id, const QString& name)
{
    m_id = id;
    m_name = name;
    // The null base makes base() draw again from the new id and name.
    m_base = QPixmap();
    m_generated = true;
    m_autogen = true;
    m_prepared = QPixmap();
    m_scaled.clear();
}

bool AvatarCollection::lacksName(const QString& name) const
{
    if (!m_generated || m_id.isEmpty() || name.isEmpty() || name == m_name) {
        return false;
    }
    // Example: an entry made with an empty name shows the address's initials; it lacks the name
    // only if the new name would give different ones, so a redraw that changes nothing is avoided.
    const QString shown = AvatarGeneration::internal::Initials(m_id, m_name);
    return shown == AvatarGeneration::internal::Initials(m_id, QString())
        && AvatarGeneration::internal::Initials(m_id, name) != shown;
}
