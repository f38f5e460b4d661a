#include "Forms/UtilityClasses/ElidedLabel.h"

#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAction>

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
}

void ElidedLabel::setLineLimiter(int lines)
{
    m_lineLimiter = lines;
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
    m_layout.setFont(painter.font());
    if (m_lineLimiter == 1)
        paintSingleLine(painter);
    else
        paintMultiLine(painter);
}

void ElidedLabel::paintSingleLine(QPainter& painter)
{
    const QFontMetrics metrics(painter.font());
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
    const QString elided = metrics.elidedText(text(), Qt::ElideRight, w, 0);
    m_elided = elided.length() != text().length();
    if (m_elided)
        line.setLineWidth(metrics.horizontalAdvance(elided) - metrics.horizontalAdvance(ellipsis));
    m_layout.endLayout();
    if (m_elided)
        painter.drawText(QPointF(int(line.naturalTextWidth() + 1), y0 + m_lineHeight - metrics.descent()), ellipsis);
    m_visibleLength = line.textLength();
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

HtmlElidedLabel::HtmlElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

void HtmlElidedLabel::setText(const QString& html)
{
    m_html = html;
    update();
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

QString HtmlElidedLabel::elideRichText(const QString& html) const
{
    QTextDocument document;
    return elideInto(document, html) ? document.toHtml() : html;
}

void HtmlElidedLabel::paintEvent(QPaintEvent* event)
{
    if (m_html.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QString key = QStringLiteral("%1x%2 %3\n").arg(width()).arg(height()).arg(font().key()) + m_html;
    QTextDocument* painted = m_cuts.object(key);
    if (!painted) {
        // The cut document itself is drawn: written back as HTML and read again it cost a
        // second parse and layout at every paint.
        painted = new QTextDocument;
        elideInto(*painted, m_html);
        painted->setUndoRedoEnabled(false); // the cut's steps are not kept
        m_cuts.insert(key, painted);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect(), Qt::ReplaceClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(0, 0, width(), height());
    context.cursorPosition = -1;
    painted->documentLayout()->draw(&painter, context);
}
