#include "MailsListItemDelegate.h"

#include "Mail/EMail.h"
#include "Mail/MailTableModel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

using Kestrune::Mail::EMail;

MailsListItemDelegate::MailsListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void MailsListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const auto email = index.data(MailTableModel::EmailRole).value<QSharedPointer<EMail>>();
    const QModelIndex row = index.sibling(index.row(), 0);
    const QString who = row.sibling(row.row(), m_showSender ? MailTableModel::From : MailTableModel::To)
                            .data(Qt::DisplayRole)
                            .toString();
    const QString subject = row.sibling(row.row(), MailTableModel::Subject).data(Qt::DisplayRole).toString();
    const QString date = row.sibling(row.row(), MailTableModel::Date).data(Qt::DisplayRole).toString();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor text
        = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    QColor secondary = text;
    secondary.setAlphaF(0.65);

    painter->save();
    QRect area = option.rect.adjusted(16, 6, -16, -6);
    QFont bold = option.font;
    bold.setPixelSize(14);
    bold.setWeight(email && email->isUnseen() ? QFont::Bold : QFont::DemiBold);
    QFont plain = option.font;
    plain.setPixelSize(13);
    // Texts of mail are drawn as plain text.
    painter->setFont(plain);
    painter->setPen(secondary);
    const int dateWidth = QFontMetrics(plain).horizontalAdvance(date) + 8;
    painter->drawText(area, Qt::AlignRight | Qt::AlignTop, date);
    const QRect left = area.adjusted(0, 0, -dateWidth, 0);
    painter->setFont(bold);
    painter->setPen(text);
    if (m_compact) {
        const int whoWidth = qMin(left.width() / 3, QFontMetrics(bold).horizontalAdvance(who) + 12);
        painter->drawText(left.adjusted(0, 0, -(left.width() - whoWidth), 0), Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(bold).elidedText(who, Qt::ElideRight, whoWidth - 12));
        painter->setFont(plain);
        const QRect rest = left.adjusted(whoWidth, 0, 0, 0);
        painter->drawText(
            rest, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(plain).elidedText(subject, Qt::ElideRight, rest.width()));
    } else {
        painter->drawText(
            left, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(bold).elidedText(who, Qt::ElideRight, left.width()));
        painter->setFont(plain);
        painter->setPen(email && email->isUnseen() ? text : secondary);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignBottom,
            QFontMetrics(plain).elidedText(subject, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

QSize MailsListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), m_compact ? 32 : 56);
}
