#include "Contacts/Avatars/AvatarCollection.h"

#include "Utils/Gui/AvatarGeneration.h"
#include "Utils/Gui/PixmapManipulation.h"

AvatarCollection::AvatarCollection()
    : m_base(AvatarGeneration::PlaceholderAvatar())
{
}

AvatarCollection::AvatarCollection(const QString& id, const QString& name, Type type)
    : m_type(type)
    , m_base(AvatarGeneration::GenerateAvatar(id, name, type == User))
{
}

AvatarCollection::AvatarCollection(const QPixmap& picture, Type type)
    : m_type(type)
    , m_autogen(false)
{
    setBaseAvatar(picture);
}

QPixmap AvatarCollection::avatar(const QSize& size)
{
    if (!m_autogen && m_prepared.isNull() && !m_base.isNull()) {
        const QPixmap square
            = PixmapManipulation::Scale(PixmapManipulation::CropCenter(m_base), QSize(PreparedSide, PreparedSide));
        m_prepared = m_type == User ? PixmapManipulation::RoundUserCorners(square)
                                    : PixmapManipulation::RoundGroupCorners(square);
    }
    const QPixmap& source = m_autogen ? m_base : m_prepared;
    if (size == m_base.size()) {
        return source;
    }
    for (const auto& scaled : qAsConst(m_scaled)) {
        if (scaled.first == size) {
            return scaled.second;
        }
    }
    const QPixmap made = PixmapManipulation::Scale(source, size);
    // A few sizes are asked for again and again; any more are scaled each time.
    constexpr int KeptSizes = 4;
    if (m_scaled.size() < KeptSizes) {
        m_scaled.append({ size, made });
    }
    return made;
}

QPixmap AvatarCollection::avatar()
{
    return avatar(m_base.size());
}

void AvatarCollection::setBaseAvatar(const QPixmap& picture)
{
    if (picture.isNull()) {
        return;
    }
    m_autogen = false;
    m_prepared = QPixmap();
    m_scaled.clear();
    m_base = picture;
    if (m_base.width() > MaxBaseSide || m_base.height() > MaxBaseSide) {
        m_base = m_base.scaled(MaxBaseSide, MaxBaseSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_base.setDevicePixelRatio(picture.devicePixelRatio());
    }
}

void AvatarCollection::resetAvatar(const QString& id, const QString& name)
{
    m_base = AvatarGeneration::GenerateAvatar(id, name, m_type == User);
    m_autogen = true;
    m_prepared = QPixmap();
    m_scaled.clear();
}
