/*
 * Derives a list view's preferred size from its content and paints a text in place of missing
 * rows. sizeHint picks the placeholder's size, the rows' size or the scroll area's default, in
 * that order.
 */
#include "Forms/UtilityClasses/QListViewExt.h"

#include <QtGui/QPainter>

QListViewExt::QListViewExt(QWidget* parent)
    : QListView(parent)
{
}

void QListViewExt::setMaxRowCount(int count)
{
    m_maxRows = count;
    update();
}

void QListViewExt::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    update();
}

void QListViewExt::setPlaceholderFont(const QFont& font)
{
    m_placeholderFont = font;
    update();
}

void QListViewExt::setPlaceholderColor(const QColor& color)
{
    m_placeholderColor = color;
    update();
}

QSize QListViewExt::sizeHint() const
{
    const int rows = model() ? model()->rowCount(QModelIndex()) : 0;
    if (!m_placeholder.isEmpty() && model() && rows == 0) {
        const QRect bounds
            = fontMetrics().boundingRect(rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_placeholder);
        return QSize(bounds.width(), bounds.height() + 16);
    }
    if (m_rowLimit && model() && rows > 0) {
        // The height is the first row's height times the row count, so it presumes rows of equal
        // height. With 10 rows of 20 pixels and a maximum of 4 it is 80; with -1 it is 200.
        const int n = m_maxRows == -1 ? rows : qMin(rows, m_maxRows);
        return QSize(sizeHintForColumn(0), n * sizeHintForRow(0));
    }
    return QAbstractScrollArea::sizeHint();
}

QSize QListViewExt::minimumSizeHint() const
{
    return sizeHint();
}

void QListViewExt::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (model() && model()->rowCount(QModelIndex()) > 0)
        return;
    // Item views draw their content on the viewport, so the painter opens there and not on the
    // view itself.
    QPainter painter(viewport());
    painter.setFont(m_placeholderFont);
    // Without a colour of its own the placeholder is written in the view's text colour.
    painter.setPen(m_placeholderColor.isValid() ? m_placeholderColor : palette().color(QPalette::Text));
    painter.drawText(
        QRect(QPoint(0, 0), size()), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_placeholder);
}
