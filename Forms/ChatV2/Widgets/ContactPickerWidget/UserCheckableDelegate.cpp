/*
 * Paints each contact row by hand at fixed pixel offsets, with name and address taken from two
 * model roles. The check mark follows the address set given to setSelectedUsers, not a check state
 * in the model. That call only stores the set, so new marks appear with the view's next paint.
 */
#include "Forms/ChatV2/Widgets/ContactPickerWidget/UserCheckableDelegate.h"

#include "Contacts/Avatars/AvatarStorage.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtGui/QPainter>

namespace {
// Both numbers have to match the roles of the model in the view: paint gets the name and the
// address through nothing else.
constexpr int NameRole = Qt::UserRole + 2;
constexpr int AddressRole = Qt::UserRole + 3;
} // namespace

UserCheckableDelegate::UserCheckableDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // The colours are copied once, so a delegate keeps those of the theme in force when it was
    // built.
    ThemeManager* theme = ThemeManager::instance();
    m_nameColor = theme->color(ColorName::TxtMain);
    m_addressColor = theme->color(ColorName::TxtAlt);
    m_uncheckedColor = theme->color(ColorName::TxtAltSecondary);
    m_separatorColor = theme->color(ColorName::FgLine);
    m_checkedColor = theme->color(ColorName::Accent);
}

void UserCheckableDelegate::setSelectedUsers(const QSet<QString>& addresses)
{
    m_selected = addresses;
}

QSize UserCheckableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The height belongs to the offsets in paint: 6 px, the 40 px photo and 6 px again make 52.
    // Change them together.
    return { 100, 52 };
}

void UserCheckableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view hands the same painter to one row after another; without save and restore, this
    // row's font, pen and hints would carry over.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect rect = option.rect;
    const int top = rect.top();
    // QRect::right() is left + width - 1, so a rect 300 px wide gives 299 here.
    const int width = rect.right() - rect.left();
    const QString name = index.data(NameRole).toString();
    const QString address = index.data(AddressRole).toString();

    const QPixmap photo = AvatarStorage::instance()->userAvatar(address, name, PhotoSize);
    painter->drawPixmap(QRect(8, top + 6, PhotoSize.width(), PhotoSize.height()), photo);

    QFont nameFont(QStringLiteral("Open Sans"));
    nameFont.setPixelSize(15);
    nameFont.setWeight(57);
    painter->setFont(nameFont);
    painter->setPen(m_nameColor);
    // The text is cut 60 px short for the photo column and 40 px for the mark. With width 299 it
    // ends by x = 259, and the mark starts at 268.
    painter->drawText(QRect(QPoint(60, top + 5), QPoint(width + 60, top + 25)), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(name, Qt::ElideRight, width - 60 - 40));

    QFont addressFont(QStringLiteral("Open Sans"));
    addressFont.setPixelSize(13);
    painter->setFont(addressFont);
    painter->setPen(m_addressColor);
    painter->drawText(QRect(QPoint(60, top + 28), QPoint(width + 60, top + 43)), Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(address, Qt::ElideRight, width - 60 - 40));

    // Centres the 20 px mark: in a row from 0 to 51, (51 - 0 - 19) / 2 = 16, so it covers 16 to 35
    // with 16 px free on either side.
    const int markTop = top + (rect.bottom() - top - 19) / 2;
    const QRect markRect(QPoint(width - 31, markTop), QPoint(width - 12, markTop + 19));
    if (m_selected.contains(address)) {
        LibFontAwesome::Paint(
            *painter, m_checkedColor, markRect, LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF058), 16);
    } else {
        LibFontAwesome::Paint(
            *painter, m_uncheckedColor, markRect, LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF111), 16);
    }

    const QAbstractItemModel* model = index.model();
    // The last row gets no line: of three rows, only 0 and 1 have one.
    if (model && index.row() < model->rowCount(index.parent()) - 1) {
        // Filled rather than stroked: an antialiased 1 px line would smear over two rows.
        painter->fillRect(QRect(QPoint(60, rect.bottom()), QPoint(width + 60, rect.bottom())), m_separatorColor);
    }
    painter->restore();
}
