#pragma once

#include "Forms/UtilityClasses/TextRun.h"

#include <QtCore/QCache>
#include <QtCore/QHashFunctions>
#include <QtCore/QSize>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>
#include <QtWidgets/QLabel>

#include <memory>

/// A plain-text label cut to a number of lines, the last visible line ending in
/// "..." when the text does not fit. Optionally the user can select part of the
/// text with the mouse and copy it (Ctrl+C, context menu), the label can fit its
/// height to the lines it shows, and it can report a click.
///
/// Line feeds are shown as line breaks: the label stores them as U+2028, which
/// is also what text() and copying return. The text is never read as markup.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);
    void updateTextOptions(QTextLayout& layout);
    /// Reaches the layout at the next setText or setAlignment.
    void setWrapMode(QTextOption::WrapMode mode) { m_wrapMode = mode; }
    QTextOption::WrapMode wrapMode() const { return m_wrapMode; }
    /// 1: one centred line; n > 1: at most n lines; negative: no limit; 0: nothing.
    void setLineLimiter(int lines);
    int lineLimiter() const { return m_lineLimiter; }
    void setAdaptiveHeight(bool adaptive);
    bool hasAdaptiveHeight() const { return m_adaptiveHeight; }
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    void setAcceptClicks(bool accept) { m_acceptClicks = accept; }
    bool hasAcceptClicks() const { return m_acceptClicks; }
    /// One line only: the whole text or, without the room for it, nothing at all (a count
    /// beside other controls, where a cut start such as "D..." tells nothing).
    void setWholeOrNothing(bool wholeOrNothing);
    bool isWholeOrNothing() const { return m_wholeOrNothing; }
    /// Whether the last paint ended the text with "...".
    bool isElided() const { return m_elided; }
    /// Whether the last paint left the text out, having no room for the whole of it.
    bool isLeftOut() const { return m_leftOut; }
    /// The characters laid out by the last paint.
    int visibleLength() const { return m_visibleLength; }
    /// The highlighted range (start, length).
    QPair<int, int> selectionRange() const { return { m_range.start, m_range.length }; }

    void resetSelection();
    void updateSelectionRange();

public Q_SLOTS:
    void actionCopySelection();
    void actionCopyAll();
    void actionSelectAll();

Q_SIGNALS:
    void clicked(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Lays the single line out again at the next paint (text, font, size or options changed).
    void invalidateLine() { m_lineLaidOut = false; }
    void layOutSingleLine(const QFont& font);
    void paintSingleLine(QPainter& painter);
    void paintMultiLine(QPainter& painter);
    int cursorAt(const QPointF& position) const;
    void clearRange();

    int m_lineLimiter = 1;
    int m_lineHeight = 0;
    int m_anchor = 0;
    int m_end = 0;
    int m_visibleLength = 0;
    bool m_adaptiveHeight = false;
    bool m_selectable = false;
    bool m_selecting = false;
    bool m_acceptClicks = false;
    bool m_elided = false;
    bool m_wholeOrNothing = false;
    bool m_leftOut = false;
    /// The single line is laid out and cut as the last paint left it: a paint with the same text,
    /// font, size and line limit draws it again without shaping the text anew.
    bool m_lineLaidOut = false;
    QPointF m_ellipsisAt;
    QTextLayout m_layout;
    QTextCharFormat m_selectionFormat;
    QTextLayout::FormatRange m_range { 0, 0, {} };
    QTextOption::WrapMode m_wrapMode = QTextOption::WrapAnywhere;
};

/// A rich-text label that removes whole lines, then words, then characters from
/// the end and appends "..." until the document fits its height. The caller
/// escapes any outside text it puts into the HTML. Text handed over as runs (a chat
/// row's preview) is never read as markup; the label lays it out, cuts it and draws it
/// itself, with the lines, cut and pixels a document would give it.
class HtmlElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HtmlElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& html);
    /// Shows @p runs as plain text: on the label's own layout when they are left to right with
    /// single spaces between words, through a document of the same text otherwise.
    void setRuns(const TextRuns& runs);
    /// The HTML shown (for runs, the runs written as escaped HTML, made on each call).
    QString text() const;
    /// The runs last set; empty after setText().
    const TextRuns& runs() const { return m_runs; }
    void setWrapMode(QTextOption::WrapMode mode);
    /// How many cut texts the label keeps (by text, size and font; 1 unless set): a label
    /// that paints many rows in turn, as a list's row form does, cuts each row's text once.
    void setKeptCuts(int count);
    /// The HTML cut to the label's current size.
    QString elideRichText(const QString& html) const;
    /// Lays out, cuts and draws runs through a document, as the label does runs it cannot lay
    /// out itself (tests: the label's own layout draws the same pixels).
    void setDocumentOnly(bool documentOnly)
    {
        m_documentOnly = documentOnly;
        m_cuts.clear();
    }
    /// Whether the text at the current size was last drawn on the label's own layout (tests).
    bool lastDrawnOnItsOwnLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Lays @p html out in @p document at the label's size and font and cuts it to fit;
    /// false when it fitted as it was.
    bool elideInto(QTextDocument& document, const QString& html) const;
    /// Lays the runs out and cuts them as elideInto() cuts their document, on a layout of the
    /// label's own; false when they are not left to right with single spaces, or do not fit.
    bool layOutRuns(std::unique_ptr<QTextLayout>& shown) const;
    /// Whether there is nothing to draw (no HTML, and runs that would write none).
    bool isBlank() const;

    /// What a cut was made of: the runs themselves (their text, colours and italics) or the HTML,
    /// at one size and font.
    struct CutKey
    {
        QSize size;
        QFont font;
        QString html;
        TextRuns runs;

        bool operator==(const CutKey& other) const
        {
            return size == other.size && html == other.html && runs == other.runs && font == other.font;
        }
        friend uint qHash(const CutKey& key, uint seed = 0) noexcept
        {
            const auto combine = [&seed](uint hash) { seed ^= hash + 0x9e3779b9 + (seed << 6) + (seed >> 2); };
            combine(qHash(key.size.width()));
            combine(qHash(key.size.height()));
            combine(qHash(key.font));
            combine(qHash(key.html));
            for (const TextRun& run : key.runs) {
                combine(qHash(run.text));
                combine(run.colour.rgba());
                combine(run.italic ? 1u : 0u);
            }
            return seed;
        }
    };
    CutKey cutKey() const;

    /// A text as painted at one size and font: its own layout, or a document.
    struct Cut
    {
        std::unique_ptr<QTextLayout> layout;
        std::unique_ptr<QTextDocument> document;
    };

    QString m_html;
    TextRuns m_runs;
    QTextOption m_option;
    /// The texts painted, cut (a layout of the label's own or a document), by text, size and
    /// font (a list of rows paints each label often; laying it out and cutting it again cost
    /// most of a row's paint).
    QCache<CutKey, Cut> m_cuts { 1 };
    bool m_documentOnly = false;
};
