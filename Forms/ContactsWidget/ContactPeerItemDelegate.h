#pragma once

// Paints a row of the contact list: the contact's picture, its name and, below it, its
// address (a group: its member count); at the right of the name the mark of a record that
// waits for the server or whose change it refused.

#include <LibFontAwesome/Glyph.h>

#include <QtWidgets/QStyledItemDelegate>

#include <optional>

class Peer;

class ContactPeerItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The state mark of @p peer's row: by the record's synchronisation state for a stored
    /// record; none for a friend (the roster keeps no such state here) or a plain address.
    static std::optional<LibFontAwesome::Glyph> stateGlyph(const Peer* peer);
};
