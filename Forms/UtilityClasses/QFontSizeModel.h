#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QVector>
#include <QtGui/QFont>

/// The font sizes offered next to the font combo box, in pixels: the seven
/// sizes the HTML editor can express (10, 13, 16, 18, 24, 32, 48; HTML font
/// sizes 1 to 7), and for bold or italic text those the face renders smoothly.
class QFontSizeModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { SizeValue = Qt::UserRole + 1, HtmlRepresentation, JsRepresentation };

    explicit QFontSizeModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool hasSize(int size) const;
    static const QVector<int>& jsSizes();
    /// The size's HTML font size (1 to 7), -1 when it has none.
    int jsSizeIndex(int size) const;
    /// The given sizes that the HTML editor can express, in the given order.
    QVector<int> commonSizes(const QList<int>& sizes) const;

public Q_SLOTS:
    void updateSizesBy(const QFont& font, bool isBold = false, bool isItalic = false);

private:
    QVector<int> m_sizes;
};
