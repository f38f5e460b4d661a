/*
 * Lists font sizes for a selection widget and converts them to the forms an HTML editor needs.
 * m_sizes holds the rows on offer and starts as the full jsSizes() table; updateSizesBy replaces
 * it inside a model reset, and data() serves each row in several roles.
 */
#include "Forms/UtilityClasses/QFontSizeModel.h"

#include <QtGui/QFontDatabase>

QFontSizeModel::QFontSizeModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_sizes(jsSizes())
{
}

const QVector<int>& QFontSizeModel::jsSizes()
{
    // The order matters: jsSizeIndex derives the HTML size from the position in this table.
    static const QVector<int> sizes = { 10, 13, 16, 18, 24, 32, 48 };
    return sizes;
}

int QFontSizeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_sizes.size();
}

int QFontSizeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant QFontSizeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_sizes.size() || index.column() != 0)
        return QVariant();
    // A row of 16 reads "16 px" for display, "16px" as HtmlRepresentation, and 3 as
    // JsRepresentation.
    const int size = m_sizes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1 px").arg(size);
    case SizeValue:
        return size;
    case HtmlRepresentation:
        return QStringLiteral("%1px").arg(size);
    case JsRepresentation:
        return jsSizeIndex(size);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> QFontSizeModel::roleNames() const
{
    return {
        { SizeValue, "SizeValue" },
        { HtmlRepresentation, "HtmlRepresentation" },
        { JsRepresentation, "JsRepresentation" },
    };
}

bool QFontSizeModel::hasSize(int size) const
{
    return m_sizes.contains(size);
}

int QFontSizeModel::jsSizeIndex(int size) const
{
    const int position = jsSizes().indexOf(size);
    // Positions count from 0 and HTML sizes from 1, so 10 gives 1 and 48 gives 7; 12 is not in the
    // table and gives -1.
    return position < 0 ? -1 : position + 1;
}

QVector<int> QFontSizeModel::commonSizes(const QList<int>& sizes) const
{
    QVector<int> common;
    for (int size : sizes) {
        if (jsSizes().contains(size))
            common.append(size);
    }
    return common;
}

void QFontSizeModel::updateSizesBy(const QFont& font, bool isBold, bool isItalic)
{
    beginResetModel();
    QFontDatabase database;
    const QString family = font.family();
    // A family the database does not know, or bold and italic together, gets the full table. For
    // one of the two, the face's smooth sizes are cut down to the table: 8, 10, 12, 18 leaves 10
    // and 18.
    if (!database.families().contains(family) || (isBold && isItalic)) {
        m_sizes = jsSizes();
    } else if (isBold || isItalic) {
        const QString style = isBold ? QStringLiteral("Bold") : QStringLiteral("Italic");
        if (database.styles(family).contains(style))
            m_sizes = commonSizes(database.smoothSizes(family, style));
    }
    endResetModel();
}
