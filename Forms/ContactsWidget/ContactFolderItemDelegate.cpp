/*
 * Paints the folder rows of the contacts tree: a type number read from the model picks the glyph,
 * the shared flag picks the badge, and the inherited painting primitives draw both.
 */
#include "Forms/ContactsWidget/ContactFolderItemDelegate.h"

#include "Contacts/Models/ContactsFolderModel.h"

using LibFontAwesome::Glyph;

ContactFolderItemDelegate::ContactFolderItemDelegate(QObject* parent)
    : FolderDelegate(parent)
{
}

Glyph ContactFolderItemDelegate::glyphForFolderType(const QVariant& type)
{
    // A type that is no number, such as an invalid QVariant, counts as None and ends at the plain
    // folder glyph instead of passing as type 0.
    bool ok = false;
    const int value = type.toInt(&ok);
    switch (ok ? value : ContactFolderItem::None) {
    case ContactFolderItem::Roster:
        return Glyph::User;
    case ContactFolderItem::Domain:
        return Glyph::Book;
    case ContactFolderItem::Address:
        return Glyph::AddressBook;
    default:
        return Glyph::Folder;
    }
}

int ContactFolderItemDelegate::paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const
{
    const bool shared = index.data(BaseMailboxItemModel::SharedOrSubscribedRole).toBool();
    return primitives().paintMainIcon(painter, rect,
        glyphForFolderType(index.data(ContactsFolderModel::FolderTypeRole)),
        shared ? FolderPaintingPrimitives::IsShared : FolderPaintingPrimitives::NotShared);
}
