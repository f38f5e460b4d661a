/*
 * Shows a text read-only in a window of its own, one part at a time, so that the editor holds only
 * the current part. The constructor cuts the text once into start offsets; showPart picks one of
 * them, shownText slices the text up to the next, and the buttons step by one part. The parts
 * follow each other without gap or overlap, and copying takes the whole text, not just the part on
 * screen.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/MessageTextWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A lone "\r" does not count, and "\r\n" counts once, by its "\n".
bool isLineBreak(ushort c)
{
    return c == '\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

/// How far back from a part's hard end a blank is looked for.
constexpr int BlankSearch = 1000;

// Counts UTF-16 units between blanks: a run of 1000 still passes, the 1001st ends the scan with
// true.
bool hasLongWord(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > BlankSearch) {
            return true;
        }
    }
    return false;
}

} // namespace

MessageTextWindow::MessageTextWindow(const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_text(text)
    , m_starts(partStarts(text))
{
    setObjectName(QStringLiteral("messageTextWindow"));
    // Closing deletes the window, so it has to be made with new, and a pointer kept to it dangles
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(640, 720);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("messageText"));
    m_edit->setReadOnly(true);
    m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The edit keeps no undo history of what it is given.
    m_edit->setUndoRedoEnabled(false);

    m_previous = new QPushButton(tr("Previous part"), this);
    m_previous->setObjectName(QStringLiteral("previousPart"));
    m_next = new QPushButton(tr("Next part"), this);
    m_next->setObjectName(QStringLiteral("nextPart"));
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("partPosition"));
    auto* copy = new QPushButton(tr("Copy all"), this);
    copy->setObjectName(QStringLiteral("copyAll"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_previous);
    buttons->addWidget(m_position);
    buttons->addWidget(m_next);
    buttons->addStretch();
    buttons->addWidget(copy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);

    connect(m_previous, &QPushButton::clicked, this, [this] { showPart(m_part - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPart(m_part + 1); });
    connect(copy, &QPushButton::clicked, this, &MessageTextWindow::copyAll);
    const bool parts = partCount() > 1;
    m_previous->setVisible(parts);
    m_next->setVisible(parts);
    m_position->setVisible(parts);
    // Comes last, because it fills the editor, the label and the button states set up above.
    showPart(0);
}

int MessageTextWindow::partCount() const
{
    return m_starts.size();
}

int MessageTextWindow::currentPart() const
{
    return m_part;
}

void MessageTextWindow::showPart(int part)
{
    // This is also the bounds check for the buttons, which pass m_part - 1 and m_part + 1
    // unchecked. Asking for the part on show does nothing, so its selection and scroll position
    // stay.
    if (part < 0 || part >= partCount() || part == m_part) {
        return;
    }
    // Set before shownText(), which reads it.
    m_part = part;
    const QString shown = shownText();
    // A run of thousands of characters without a blank is one word to the line breaker, which
    // then looks for its end again on every line: such a part wraps anywhere.
    m_edit->setWordWrapMode(hasLongWord(shown) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edit->setPlainText(shown);
    m_position->setText(tr("Part %1 of %2").arg(part + 1).arg(partCount()));
    m_previous->setEnabled(part > 0);
    m_next->setEnabled(part + 1 < partCount());
}

QString MessageTextWindow::shownText() const
{
    // Negative means that no part is chosen yet.
    if (m_part < 0) {
        return {};
    }
    const int start = m_starts.at(m_part);
    // The last part has no following start and runs to the end of the text.
    const int end = m_part + 1 < m_starts.size() ? m_starts.at(m_part + 1) : m_text.size();
    return m_text.mid(start, end - start);
}

// The first start is always 0, so an empty text still has one, empty, part. Each round proposes an
// end PartCharacters on, shortens it to the PartLines-th line break if that comes sooner, and
// otherwise looks back for a blank.
QVector<int> MessageTextWindow::partStarts(const QString& text)
{
    QVector<int> starts { 0 };
    const int size = text.size();
    const QChar* data = text.constData();
    int start = 0;
    while (size - start > 0) {
        int end = start + qMin(size - start, PartCharacters);
        int lines = 0;
        bool byLines = false;
        for (int i = start; i < end; ++i) {
            if (isLineBreak(data[i].unicode()) && ++lines == PartLines) {
                // One past the break, which thus stays at the end of the earlier part.
                end = i + 1;
                byLines = true;
                break;
            }
        }
        // The rest fits in this part. Stopping before the append also avoids an empty last part
        // when the text ends exactly at the cut.
        if (end >= size) {
            break;
        }
        if (!byLines) {
            // With end at 5000 and the last blank at index 4989, i stops at 4990 and the part
            // keeps the blank. If none is found, the hard end stands. The bound on start keeps the
            // part from shrinking to nothing.
            for (int i = end; i > end - BlankSearch && i > start + 1; --i) {
                if (data[i - 1].isSpace()) {
                    end = i;
                    break;
                }
            }
            // A character outside the 16-bit range takes two QChars, and a cut between them would
            // leave a broken half in both parts. Reading data[end] is in range, since end is below
            // size here.
            if (data[end - 1].isHighSurrogate() && data[end].isLowSurrogate()) {
                --end;
            }
        }
        starts.append(end);
        start = end;
    }
    return starts;
}

void MessageTextWindow::copyAll() const
{
    QGuiApplication::clipboard()->setText(m_text);
}
