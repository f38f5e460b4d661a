#pragma once

#include <QtCore/QStringListModel>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QFontComboBox>

/// A font family combo box that lists the most recently chosen families (up to
/// five) above all installed families, separated by a line, previews every
/// family in its own typeface and keeps the recent families in the GUI settings
/// ("FontComboBox/Fonts") from one run to the next.
class FontComboBox : public QFontComboBox
{
    Q_OBJECT

public:
    /// The family list of the base class with the recent fonts in front.
    class FontStringListModel : public QStringListModel
    {
    public:
        using QStringListModel::QStringListModel;
        ~FontStringListModel() override = default;

        int rowCount(const QModelIndex& parent = QModelIndex()) const override;
        /// With recent fonts only the display role answers.
        QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

        /// Moves a known font to the front or inserts it there (at most five kept); no model signals.
        void insertSavedFont(const QFont& font);
        int savedFontsCount() const { return m_savedFonts.size(); }
        QList<QFont> savedFonts() const { return m_savedFonts; }
        QString settingsKey(const QString& name) const;
        void save() const;
        void load();

    private:
        QList<QFont> m_savedFonts;
    };

    /// Draws a family row as Qt's font combo box does, plus the separator line under the recent fonts.
    class FontFamilyDelegate : public QAbstractItemDelegate
    {
    public:
        explicit FontFamilyDelegate(QObject* parent = nullptr);
        ~FontFamilyDelegate() override = default;

        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

        void setSpliterIndex(int row) { m_separatorRow = row; }
        int spliterIndex() const { return m_separatorRow; }

    private:
        QIcon m_truetype;
        QIcon m_bitmap;
        int m_separatorRow = -1;
    };

    explicit FontComboBox(QWidget* parent = nullptr);
    ~FontComboBox() override;

    /// Selects the font, preferring a recent-font row whose text starts with its family.
    void setCurrentFont(const QFont& font);

    FontStringListModel* fontModel() const { return m_model; }
    FontFamilyDelegate* fontDelegate() const { return m_delegate; }

private Q_SLOTS:
    void onSelectedFontChanged(const QFont& font);
    void updateSavedFonts(const QString& parameterName);

private:
    FontStringListModel* m_model;
    FontFamilyDelegate* m_delegate;
};
