#include "Forms/UtilityClasses/ElidedLabel.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QtMath>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAction>

#include <algorithm>

namespace {

const QString ellipsis = QStringLiteral("...");

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : ElidedLabel(parent)
{
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    QString shown = text;
    shown.replace(QChar(0x000A), QChar(0x2028));
    QLabel::setText(shown);
    m_layout.setText(shown);
    updateTextOptions(m_layout);
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    QLabel::setAlignment(alignment);
    updateTextOptions(m_layout);
}

void ElidedLabel::updateTextOptions(QTextLayout& layout)
{
    QTextOption option;
    option.setAlignment(alignment());
    option.setWrapMode(m_wrapMode);
    layout.setTextOption(option);
    if (&layout == &m_layout)
        invalidateLine();
}

void ElidedLabel::setLineLimiter(int lines)
{
    m_lineLimiter = lines;
    invalidateLine();
    update();
}

void ElidedLabel::setWholeOrNothing(bool wholeOrNothing)
{
    m_wholeOrNothing = wholeOrNothing;
    invalidateLine();
    update();
}

void ElidedLabel::setAdaptiveHeight(bool adaptive)
{
    if (adaptive)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_adaptiveHeight = adaptive;
}

void ElidedLabel::setSelectable(bool selectable)
{
    m_selectable = selectable;
    m_selectionFormat.setBackground(QBrush(ThemeManager::instance()->color(ColorName::Accent30)));
    setFocusPolicy(Qt::StrongFocus);
}

void ElidedLabel::clearRange()
{
    m_range.start = 0;
    m_range.length = 0;
    m_range.format = QTextCharFormat();
}

void ElidedLabel::resetSelection()
{
    clearRange();
    update();
}

void ElidedLabel::updateSelectionRange()
{
    m_range.start = qMin(m_anchor, m_end);
    m_range.length = qAbs(m_end - m_anchor);
    m_range.format = m_selectionFormat;
    update();
}

void ElidedLabel::actionSelectAll()
{
    m_range.start = 0;
    m_range.length = m_visibleLength;
    m_range.format = m_selectionFormat;
    update();
}

void ElidedLabel::actionCopySelection()
{
    if (m_range.length != 0)
        QGuiApplication::clipboard()->setText(text().mid(m_range.start, m_range.length));
    resetSelection();
}

void ElidedLabel::actionCopyAll()
{
    QGuiApplication::clipboard()->setText(text());
    resetSelection();
}

int ElidedLabel::cursorAt(const QPointF& position) const
{
    const int lines = m_layout.lineCount();
    if (lines == 0 || m_lineHeight <= 0)
        return 0;
    const int index = qBound(0, qRound(position.y()) / m_lineHeight, lines - 1);
    return m_layout.lineAt(index).xToCursor(qRound(position.x()), QTextLine::CursorBetweenCharacters);
}

void ElidedLabel::mousePressEvent(QMouseEvent* event)
{
    if (m_selectable && event->button() == Qt::LeftButton) {
        m_selecting = true;
        m_anchor = cursorAt(event->localPos());
        return;
    }
    QLabel::mousePressEvent(event);
}

void ElidedLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selectable && m_selecting) {
        m_end = cursorAt(event->localPos());
        updateSelectionRange();
    }
    QLabel::mouseMoveEvent(event);
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_selectable && m_selecting && event->button() == Qt::LeftButton) {
        m_end = cursorAt(event->localPos());
        updateSelectionRange();
        m_selecting = false;
        m_anchor = 0;
        m_end = 0;
        return;
    }
    if (event->button() == Qt::LeftButton && m_acceptClicks && rect().contains(event->localPos().toPoint())) {
        Q_EMIT clicked(text());
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ElidedLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        if (m_selectable)
            actionCopySelection();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ElidedLabel::focusOutEvent(QFocusEvent* event)
{
    m_selecting = false;
    m_anchor = 0;
    m_end = 0;
    updateSelectionRange();
    QLabel::focusOutEvent(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    if (text().isEmpty() || !pixmap(Qt::ReturnByValue).isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_lineLimiter == 1) {
        paintSingleLine(painter);
        return;
    }
    m_layout.setFont(painter.font());
    invalidateLine();
    paintMultiLine(painter);
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    invalidateLine();
    QLabel::resizeEvent(event);
}

void ElidedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        invalidateLine();
    QLabel::changeEvent(event);
}

void ElidedLabel::layOutSingleLine(const QFont& font)
{
    m_layout.setFont(font);
    const QFontMetrics metrics(font);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    if (!line.isValid()) {
        m_layout.endLayout();
        qCritical("Failed to create a '%s'!", "QTextLine");
        return;
    }
    m_lineHeight = metrics.height();
    const int w = width();
    const int y0 = (height() - m_lineHeight) / 2;
    line.setLineWidth(w);
    line.setPosition(QPointF(0, y0));
    // A line holding the whole text within the width is the text elidedText() gives back
    // unchanged: the text is shaped a second time only when it may need its ellipsis.
    const bool whole = line.textLength() == text().length() && line.horizontalAdvance() <= w;
    m_elided = false;
    m_leftOut = !whole && m_wholeOrNothing;
    if (m_leftOut) {
        m_layout.endLayout();
        m_visibleLength = 0;
        m_lineLaidOut = true;
        return;
    }
    if (!whole) {
        const QString elided = metrics.elidedText(text(), Qt::ElideRight, w, 0);
        m_elided = elided.length() != text().length();
        if (m_elided)
            line.setLineWidth(metrics.horizontalAdvance(elided) - metrics.horizontalAdvance(ellipsis));
    }
    m_layout.endLayout();
    m_ellipsisAt = QPointF(int(line.naturalTextWidth() + 1), y0 + m_lineHeight - metrics.descent());
    m_visibleLength = line.textLength();
    m_lineLaidOut = true;
}

void ElidedLabel::paintSingleLine(QPainter& painter)
{
    // Setting the font drops the layout: it is set only when the line is laid out again.
    if (!m_lineLaidOut || m_layout.font() != painter.font())
        layOutSingleLine(painter.font());
    if (!m_lineLaidOut || m_leftOut)
        return;
    if (m_elided)
        painter.drawText(m_ellipsisAt, ellipsis);
    m_layout.draw(&painter, QPointF(0, 0), { m_range });
}

void ElidedLabel::paintMultiLine(QPainter& painter)
{
    const QFontMetrics metrics(painter.font());
    const int w = width();
    m_lineHeight = metrics.height();
    m_visibleLength = 0;
    m_elided = false;
    int y = 0;
    int remaining = m_lineLimiter;
    m_layout.beginLayout();
    while (remaining != 0) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(w);
        line.setPosition(QPointF(0, y));
        y += m_lineHeight;
        if (remaining == 1) {
            const QString rest = text().mid(line.textStart());
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, w, 0);
            if (elided.length() != rest.length()) {
                m_elided = true;
                line.setLineWidth(metrics.boundingRect(elided).width() - metrics.boundingRect(ellipsis).width());
                painter.drawText(
                    QPointF(int(line.naturalTextWidth() + 1), m_lineLimiter * m_lineHeight - metrics.descent()),
                    ellipsis);
            }
            m_visibleLength += line.textLength();
            break;
        }
        m_visibleLength += line.textLength();
        --remaining;
    }
    m_layout.endLayout();
    m_layout.draw(&painter, QPointF(0, 0), { m_range });
    if (m_adaptiveHeight)
        setFixedHeight(y);
}

void ElidedLabel::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_selectable) {
        QLabel::contextMenuEvent(event);
        return;
    }
    auto* menu = new LibUi::PopupMenu(this);
    QAction* copySelected = menu->createAction(tr("Copy selected"), QIcon());
    copySelected->setShortcut(QKeySequence::Copy);
    connect(copySelected, &QAction::triggered, this, &ElidedLabel::actionCopySelection);
    connect(menu->createAction(tr("Copy all"), QIcon()), &QAction::triggered, this, &ElidedLabel::actionCopyAll);
    connect(menu->createAction(tr("Select all"), QIcon()), &QAction::triggered, this, &ElidedLabel::actionSelectAll);
    menu->exec();
    delete menu;
}

namespace {

/// Runs as a layout takes them: the text and each run's format.
struct PlainRuns
{
    QString text;
    QVector<QTextLayout::FormatRange> formats;
};

QTextCharFormat formatOf(const TextRun& run)
{
    QTextCharFormat format;
    if (run.colour.isValid())
        format.setForeground(run.colour);
    if (run.italic)
        format.setFontItalic(true);
    return format;
}

/// The text of @p runs with their formats, neighbours of one format joined into one range as a
/// document joins them (they are shaped together). False when the text is spaced otherwise than
/// by single spaces between words or holds controls, marks or separators: a document folds or
/// draws those in its own ways, and it draws such text.
bool plainRunsOf(const TextRuns& runs, PlainRuns& plain)
{
    QString& text = plain.text;
    for (const TextRun& run : runs) {
        for (const QChar c : run.text) {
            if (c.isSpace()) {
                if (c != QLatin1Char(' ') || text.isEmpty() || text.endsWith(QLatin1Char(' ')))
                    return false;
            } else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar::Nbsp
                || c == QChar::ObjectReplacementCharacter) {
                return false;
            }
            text += c;
        }
        const int start = text.size() - run.text.size();
        if (run.text.isEmpty())
            continue;
        const QTextCharFormat format = formatOf(run);
        QVector<QTextLayout::FormatRange>& formats = plain.formats;
        if (!formats.isEmpty() && formats.last().format == format)
            formats.last().length += run.text.size();
        else
            formats.append({ start, int(run.text.size()), format });
    }
    return !text.isEmpty() && !text.endsWith(QLatin1Char(' '));
}

/// @p runs as HTML, their texts escaped: what a document draws for them.
QString htmlOf(const TextRuns& runs)
{
    QString html;
    for (const TextRun& run : runs) {
        QString text = run.text.toHtmlEscaped();
        if (run.italic)
            text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
        if (run.colour.isValid())
            text = QStringLiteral("<span style='color: %2'>%1</span>").arg(text, run.colour.name(QColor::HexArgb));
        html += text;
    }
    return html;
}

/// The height a QTextDocument without margins gives a block of the first @p lines lines of
/// @p layout: each line placed below the one before by its ascent, descent and leading (rounded
/// up), the block as tall as the last line's bottom or the lines' sum, whichever is more.
qreal documentHeight(const QTextLayout& layout, int lines)
{
    qreal y = 0;
    qreal bottom = 0;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        bottom = qMax(bottom, y + line.height());
        y += qCeil(line.ascent() + line.descent() + line.leading());
    }
    return qMax(y, bottom);
}

/// Lays @p layout out in lines of @p width placed as a document places its block's lines.
void layOutAsDocument(QTextLayout& layout, qreal width)
{
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += qCeil(line.ascent() + line.descent() + line.leading());
    }
    layout.endLayout();
}

/// The first @p kept characters' formats and the ellipsis's after them.
QVector<QTextLayout::FormatRange> formatsUpTo(
    const QVector<QTextLayout::FormatRange>& all, int from, int kept, const QTextCharFormat& ellipsisFormat)
{
    QVector<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange range : all) {
        const int end = qMin(range.start + range.length, kept);
        range.start = qMax(range.start, from);
        range.length = end - range.start;
        if (range.length <= 0)
            continue;
        range.start -= from;
        formats.append(range);
    }
    // In the format of the text before it, the ellipsis joins that text's run, as a document
    // joins characters of one format: the two are shaped together (kerned), not apart.
    if (!formats.isEmpty() && formats.last().format == ellipsisFormat
        && formats.last().start + formats.last().length == kept - from)
        formats.last().length += int(ellipsis.size());
    else
        formats.append({ kept - from, int(ellipsis.size()), ellipsisFormat });
    return formats;
}

/// Whether the text is one the label lays out itself: left to right, without embedded objects
/// or direction marks.
bool leftToRight(const QString& text)
{
    for (const QChar c : text) {
        if (c == QChar::ObjectReplacementCharacter)
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

HtmlElidedLabel::HtmlElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

void HtmlElidedLabel::setText(const QString& html)
{
    m_html = html;
    m_runs.clear();
    update();
}

void HtmlElidedLabel::setRuns(const TextRuns& runs)
{
    if (runs == m_runs && !m_runs.isEmpty())
        return;
    // A row form sets its preview at every refill: the runs are written as HTML only when a
    // document has to draw them (or text() asks).
    m_runs = runs;
    m_html.clear();
    update();
}

QString HtmlElidedLabel::text() const
{
    return m_runs.isEmpty() ? m_html : htmlOf(m_runs);
}

bool HtmlElidedLabel::isBlank() const
{
    if (!m_html.isEmpty())
        return false;
    // As the runs' HTML would be empty.
    return std::all_of(m_runs.cbegin(), m_runs.cend(),
        [](const TextRun& run) { return run.text.isEmpty() && !run.colour.isValid() && !run.italic; });
}

void HtmlElidedLabel::setWrapMode(QTextOption::WrapMode mode)
{
    if (mode == m_option.wrapMode()) {
        return;
    }
    m_option.setWrapMode(mode);
    m_cuts.clear();
    update();
}

void HtmlElidedLabel::setKeptCuts(int count)
{
    m_cuts.setMaxCost(qMax(1, count));
}

bool HtmlElidedLabel::elideInto(QTextDocument& document, const QString& html) const
{
    const qreal h = height();
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    document.setDefaultTextOption(m_option);
    document.setHtml(html);
    document.setTextWidth(width());
    auto tall = [&document, h] { return document.documentLayout()->documentSize().height() > h; };
    if (!tall())
        return false;

    const QTextLayout* first = document.firstBlock().layout();
    int fitting = 0;
    qreal sum = 0;
    for (int i = 0; first && i < first->lineCount(); ++i) {
        sum += first->lineAt(i).height();
        if (sum > h)
            break;
        ++fitting;
    }
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, fitting);
    // The lines that do not fit go and the ellipsis comes in one edit: the document lays
    // itself out again after each edit, and the text between the two is never measured.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ellipsis);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, 3);

    // The cursor moves by the text's order, not the screen's: in right-to-left text the
    // character and the word to the left are the next ones (the cursor went past the ellipsis to
    // the end, and the loop taking words away never ended).
    while (tall() && cursor.position() > 0) {
        const int position = cursor.position();
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
        if (cursor.position() >= position)
            break;
        if (document.characterCount() <= 4) {
            document.undo(&cursor);
            cursor.setPosition(position);
            break;
        }
    }
    while (tall() && cursor.position() > 0) {
        if (document.characterCount() == 4)
            break;
        cursor.deletePreviousChar();
    }
    return true;
}

bool HtmlElidedLabel::layOutRuns(std::unique_ptr<QTextLayout>& shown) const
{
    PlainRuns runs;
    if (!plainRunsOf(m_runs, runs) || !leftToRight(runs.text))
        return false;
    const qreal h = height();
    const qreal w = width();
    auto full = std::make_unique<QTextLayout>(runs.text, font());
    full->setTextOption(m_option);
    full->setFormats(runs.formats);
    layOutAsDocument(*full, w);
    if (documentHeight(*full, full->lineCount()) <= h) {
        shown = std::move(full);
        return true;
    }

    // As elideInto() cuts a document (the same steps on the same lines): the lines that do
    // not fit go, the ellipsis follows in the format of the character before it, then whole
    // words, then characters go from before it until the text fits. Only the last line the
    // text may fill changes, so each step lays out that line alone.
    int fitting = 0;
    qreal sum = 0;
    for (int i = 0; i < full->lineCount(); ++i) {
        sum += full->lineAt(i).height();
        if (sum > h)
            break;
        ++fitting;
    }
    int lines = 0;
    while (lines < full->lineCount() && documentHeight(*full, lines + 1) <= h)
        ++lines;
    if (fitting < 1 || lines < 1 || full->lineCount() <= fitting)
        return false;
    const int lineCut = full->lineAt(fitting).textStart();
    QTextCharFormat format;
    for (const QTextLayout::FormatRange& range : qAsConst(runs.formats)) {
        if (range.start <= lineCut - 1 && lineCut - 1 < range.start + range.length)
            format = range.format;
    }
    const QTextLine last = full->lineAt(lines - 1);
    const int lastStart = last.textStart();
    const qreal startX = last.cursorToX(lastStart);
    const qreal ellipsisWidth = QFontMetricsF(format.font().resolve(font())).horizontalAdvance(ellipsis);
    const auto fits = [&](int kept) {
        if (kept <= lastStart)
            return true;
        // Text that with the ellipsis reaches past the width on the whole text's layout cannot
        // fit (what is left to measure anew is the shaping where the two meet).
        if (last.cursorToX(kept) - startX + ellipsisWidth > w + 2)
            return false;
        QTextLayout alone(runs.text.mid(lastStart, kept - lastStart) + ellipsis, font());
        alone.setTextOption(m_option);
        alone.setFormats(formatsUpTo(runs.formats, lastStart, kept, format));
        alone.beginLayout();
        alone.createLine().setLineWidth(w);
        const bool one = !alone.createLine().isValid();
        alone.endLayout();
        return one;
    };
    int kept = lineCut;
    bool fit = fits(kept);
    while (!fit && kept > 0) {
        const int before = kept;
        kept = full->previousCursorPosition(kept, QTextLayout::SkipWords);
        if (kept >= before)
            break;
        if (kept == 0) {
            kept = before;
            break;
        }
        fit = fits(kept);
    }
    while (!fit && kept > 0) {
        --kept;
        if (kept > 0 && runs.text.at(kept).isLowSurrogate() && runs.text.at(kept - 1).isHighSurrogate())
            --kept;
        fit = fits(kept);
    }
    if (!fit)
        return false;
    auto cut = std::make_unique<QTextLayout>(runs.text.left(kept) + ellipsis, font());
    cut->setTextOption(m_option);
    cut->setFormats(formatsUpTo(runs.formats, 0, kept, format));
    layOutAsDocument(*cut, w);
    if (documentHeight(*cut, cut->lineCount()) > h)
        return false;
    shown = std::move(cut);
    return true;
}

QString HtmlElidedLabel::elideRichText(const QString& html) const
{
    QTextDocument document;
    return elideInto(document, html) ? document.toHtml() : html;
}

void HtmlElidedLabel::paintEvent(QPaintEvent* event)
{
    if (isBlank()) {
        QLabel::paintEvent(event);
        return;
    }
    CutKey key = cutKey();
    Cut* painted = m_cuts.object(key);
    if (!painted) {
        painted = new Cut;
        // Runs (a chat row's coloured preview) are laid out and cut by the label itself, with
        // the lines, formats and pixels a document gives them; HTML and runs the label cannot
        // lay out go through a document, which is drawn itself: written back as HTML and read
        // again it cost a second parse and layout at every paint.
        if (m_documentOnly || m_runs.isEmpty() || !layOutRuns(painted->layout)) {
            painted->document = std::make_unique<QTextDocument>();
            elideInto(*painted->document, text());
            painted->document->setUndoRedoEnabled(false); // the cut's steps are not kept
        }
        m_cuts.insert(std::move(key), painted);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect(), Qt::ReplaceClip);
    const QRectF clip(0, 0, width(), height());
    if (painted->layout) {
        // As the document draws its block: in the palette's text colour where no format
        // gives one.
        painter.setPen(palette().color(QPalette::Text));
        painted->layout->draw(&painter, QPointF(0, 0), {}, clip);
        return;
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = clip;
    context.cursorPosition = -1;
    painted->document->documentLayout()->draw(&painter, context);
}

HtmlElidedLabel::CutKey HtmlElidedLabel::cutKey() const
{
    // Runs and HTML of the same text are drawn alike, but only runs may take the label's own
    // layout: a key holds one or the other (setText() and setRuns() each clear the other's).
    return { size(), font(), m_html, m_runs };
}

bool HtmlElidedLabel::lastDrawnOnItsOwnLayout() const
{
    const Cut* painted = m_cuts.object(cutKey());
    return painted && painted->layout;
}
