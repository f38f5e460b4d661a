#pragma once

#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

/// The contacts folder tree's rows: the icon by the contact folder type (roster, domain,
/// address book, other), with the shared badge for a shared book.
class ContactFolderItemDelegate : public FolderDelegate
{
    Q_OBJECT

public:
    explicit ContactFolderItemDelegate(QObject* parent = nullptr);

    /// The glyph of a contact folder type (ContactFolderItem::FolderType as a number).
    static LibFontAwesome::Glyph glyphForFolderType(const QVariant& type);

    int paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const override;
};
