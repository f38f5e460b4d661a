#pragma once

#include <QtWidgets/QListView>

/// A list view that sizes itself to its rows (optionally to at most a number of
/// rows) and shows a placeholder text while it is empty.
class QListViewExt : public QListView
{
    Q_OBJECT

public:
    explicit QListViewExt(QWidget* parent = nullptr);

    void setMaxRowCountEnabled(bool enabled) { m_rowLimit = enabled; }
    bool maxRowCountEnabled() const { return m_rowLimit; }
    /// -1: no limit.
    void setMaxRowCount(int count);
    int maxRowCount() const { return m_maxRows; }
    void setPlaceholder(const QString& text);
    void setPlaceholderFont(const QFont& font);
    void setPlaceholderColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_rowLimit = true;
    int m_maxRows = -1;
    QString m_placeholder;
    QFont m_placeholderFont;
    QColor m_placeholderColor;
};
