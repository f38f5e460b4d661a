#pragma once

// The folder-row painting that every folder tree of the program shares (mail, calendars,
// contacts, tasks, settings, storage): the row's pieces in the kit's palette, the badge of a
// shared folder, and the delegates that lay a row out from left to right.

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

#include <optional>

/// Paints the pieces of one folder row: background, icon with the shared badge, counter pill,
/// status glyphs and texts. The colours come from the kit's palette when it is made; init()
/// takes the row's flags before each row.
class FolderPaintingPrimitives
{
public:
    enum Shared { IsShared = 0, NotShared = 1 };

    struct Icon
    {
        LibFontAwesome::Style style = LibFontAwesome::Style::Light;
        LibFontAwesome::Glyph glyph = LibFontAwesome::Glyph::Folder;
        QColor color;
    };

    FolderPaintingPrimitives();

    /// Takes the selected, focus and mouse-over flags of @p option; only the first changes
    /// what is painted.
    void init(const QStyleOptionViewItem& option);
    bool isSelected() const { return m_selected; }

    /// The palette's icon and text colours, before a selected row overrides them.
    QColor iconColor() const { return m_iconColor; }
    QColor textColor() const { return m_textColor; }
    /// The selected pen colour on a selected row, @p color otherwise.
    QColor overridePenColor(const QColor& color) const;

    /// Fills a selected row with the selection background; paints nothing otherwise.
    void paintBackground(QPainter& painter, const QRect& rect) const;
    /// The icon in a 32 x 28 box at @p rect's left, vertically centred, cut out around the
    /// shared badge for a shared folder. Returns the width taken (32).
    int paintMainIcon(QPainter& painter, const QRect& rect, Icon icon, Shared shared) const;
    /// The glyph in the Light style and the icon colour.
    int paintMainIcon(QPainter& painter, const QRect& rect, LibFontAwesome::Glyph glyph, Shared shared) const;
    /// A pill with @p n ("%1K+" from 1000 on) at @p rect's right; returns its width, 0 for n <= 0.
    int paintCounter(QPainter& painter, QRect& rect, int n) const;
    /// The glyph in a 20 x 20 square at @p rect's right, vertically centred; returns 20.
    int paintStatusIcon(QPainter& painter, QRect& rect, LibFontAwesome::Glyph glyph) const;
    void paintRootItemText(QPainter& painter, const QRect& rect, const QString& text) const;
    void paintItemText(QPainter& painter, const QRect& rect, const QString& text) const;
    /// The text elided at its right end to @p rect's width, left-aligned, vertically centred,
    /// as plain text (folder names are data).
    void paintGeneric(QPainter& painter, const QRect& rect, const QFont& font, const QString& text) const;

private:
    QColor m_iconColor;
    QColor m_textColor;
    QColor m_selectedPenColor;
    QColor m_selectedBackground;
    QColor m_counterText;
    QColor m_counterTextSelected;
    QColor m_counterPill;
    QColor m_counterPillSelected;
    bool m_selected = false;
    bool m_hasFocus = false;
    bool m_mouseOver = false;
};

enum class Selected { Yes = 0, No = 1 };

/// The small circle with the share glyph punched out that marks a shared folder, built once
/// per selected state and kept in the pixmap cache.
QPixmap MakeSharedIconPixmap(Selected selected);

/// A folder tree's delegate: paints background, icon, counter, status glyphs and text of a
/// row, asking the hooks below for the icon, the counter and the glyphs. Rows are 32 pixels high.
class AbstractFolderDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit AbstractFolderDelegate(QObject* parent = nullptr);

    /// Paints the row's icon; returns the width it took.
    virtual int paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const = 0;
    virtual bool isRootItem(const QModelIndex& index) const;
    /// The number in the row's pill; 0 shows none.
    virtual int counterValue(const QModelIndex& index) const;
    virtual std::optional<LibFontAwesome::Glyph> glyphForObjectState(const QModelIndex& index) const;
    virtual std::optional<LibFontAwesome::Glyph> glyphForMailboxState(const QModelIndex& index) const;
    virtual std::optional<LibFontAwesome::Glyph> glyphForShareState(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// The primitives as set up for the row being painted (for paintMainIcon).
    const FolderPaintingPrimitives& primitives() const { return m_primitives; }
    bool isPaintingSelected() const { return m_primitives.isSelected(); }

private:
    mutable FolderPaintingPrimitives m_primitives;
};

/// The delegate of trees of server folders: the root flag, the synchronisation state and the
/// mailbox state come from the folder models' roles.
class FolderDelegate : public AbstractFolderDelegate
{
    Q_OBJECT

public:
    explicit FolderDelegate(QObject* parent = nullptr);

    bool isRootItem(const QModelIndex& index) const override;
    /// A warning for a refused or unreadable state, the sync mark for a change under way.
    std::optional<LibFontAwesome::Glyph> glyphForObjectState(const QModelIndex& index) const override;
    /// A download mark while the folder opens or loads.
    std::optional<LibFontAwesome::Glyph> glyphForMailboxState(const QModelIndex& index) const override;
};
