#pragma once

#include <QtCore/QSet>
#include <QtGui/QColor>
#include <QtWidgets/QStyledItemDelegate>

/// The rows of the contact picker's completion list: photo, name, address and a round
/// check mark that is filled for the picked addresses.
class UserCheckableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr QSize PhotoSize { 40, 40 };

    explicit UserCheckableDelegate(QObject* parent = nullptr);

    void setSelectedUsers(const QSet<QString>& addresses);
    QSet<QString> selectedUsers() const { return m_selected; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor m_nameColor;
    QColor m_addressColor;
    QColor m_uncheckedColor;
    QColor m_separatorColor;
    QColor m_checkedColor;
    QSet<QString> m_selected;
};
