#pragma once

// Stand-in: the shared folder-row painting of the contacts module's folder trees, in the
// smallest form that the mail folder rows build on. The contacts page module replaces it.

#include <QColor>
#include <QStyledItemDelegate>

namespace LibFontAwesome {
enum class Glyph : quint16;
}

/// Paints the parts of one folder row: background, main glyph (with the shared badge), text.
class FolderPaintingPrimitives
{
public:
    enum Shared { IsShared = 0, NotShared = 1 };

    /// Colours from the current theme; @p selected paints the row as selected.
    explicit FolderPaintingPrimitives(bool selected = false);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    QColor textColor() const;
    QColor iconColor() const;

    /// Fills with the selection colour while selected; nothing otherwise.
    void paintBackground(QPainter& painter, const QRect& rect) const;
    /// The glyph (Light face, 18 px) in a 31 x 27 box at the rectangle's left, vertically
    /// centred; for a shared row the badge first. Returns the width used (32).
    int paintMainIcon(QPainter& painter, const QRect& rect, LibFontAwesome::Glyph glyph, Shared shared) const;
    /// The text, elided, in the application font at 13 px.
    void paintItemText(QPainter& painter, const QRect& rect, const QString& text) const;

private:
    bool m_selected = false;
};

/// The folder-tree delegate base: paints background, main icon, display name, counter and
/// status glyphs of a row; subclasses choose the icon and the counter.
class AbstractFolderDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AbstractFolderDelegate(QObject* parent = nullptr);

    virtual void paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const = 0;
    virtual bool isRootItem(const QModelIndex& index) const;
    /// The number shown at the row's right; 0 shows none.
    virtual int counterValue(const QModelIndex& index) const;
    /// A glyph for a folder with an offline change waiting or failed; 0 for none.
    virtual uint glyphForObjectState(const QModelIndex& index) const;
    /// A glyph for a folder being loaded; 0 for none.
    virtual uint glyphForMailboxState(const QModelIndex& index) const;
    virtual uint glyphForShareState(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// Whether the row being painted is selected (for paintMainIcon).
    bool isPaintingSelected() const { return m_paintingSelected; }

private:
    mutable bool m_paintingSelected = false;
};

/// The folder-tree delegate of the folder models' roles (object and folder state).
class FolderDelegate : public AbstractFolderDelegate
{
    Q_OBJECT

public:
    explicit FolderDelegate(QObject* parent = nullptr);

    bool isRootItem(const QModelIndex& index) const override;
    uint glyphForObjectState(const QModelIndex& index) const override;
    uint glyphForMailboxState(const QModelIndex& index) const override;
};
