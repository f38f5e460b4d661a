/*
 * Watches a text box for a word that begins with "@" and keeps finished mentions whole while the
 * user moves, selects, clicks or deletes. Cursor changes and focus lead to checkCursorPosition,
 * which opens or hides the member list; a choice there comes back to insertMention, which writes
 * one formatted run. Key and mouse presses pass the event filter before the text box sees them.
 * The static walks find a run's edges by comparing the id stored in its character formats. Unknown
 * members are read asynchronously, and the answer repeats the cursor check instead of trusting the
 * earlier query.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionController.h"

#include "ChatV2/ChatManager.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatMemberItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionFormat.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionHintWidget.h"
#include "Transactions/QtPromise/QPromise.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUuid>

namespace {

// Gives a null character for a position outside the document, so a caller may ask for the one
// before position 0.
QChar charAt(const QTextDocument* document, int position)
{
    if (!document || position < 0 || position >= document->characterCount()) {
        return QChar();
    }
    return document->characterAt(position);
}

// A paragraph separator counts as space too, so together with charAt's null this accepts the start
// of the document and of later blocks.
bool spaceOrNull(QChar c)
{
    return c.isNull() || c.isSpace();
}

// QTextCursor::charFormat describes the character before the position, except at the start of a
// non-empty block, where it describes the one after. That exception is why the walks test for
// block starts. Text without a mention gives an empty id.
QString idAt(const QTextCursor& cursor)
{
    return cursor.charFormat().stringProperty(Mention::MentionIdProperty);
}

/// The edges of the mention run that @p position lies strictly inside; false when it lies
/// outside every run or on an edge.
bool insideRun(const QTextDocument* document, int position, int& start, int& end)
{
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(position);
    if (cursor.atBlockStart() || cursor.atBlockEnd() || !Mention::isMention(cursor.charFormat())) {
        return false;
    }
    QTextCursor next(cursor);
    next.movePosition(QTextCursor::Right);
    const QString id = idAt(cursor);
    // Different ids on the two sides mean the position is the seam between two touching mentions,
    // which is an edge and not the inside.
    if (!Mention::isMention(next.charFormat()) || idAt(next) != id) {
        return false;
    }
    start = position;
    QTextCursor walk(cursor);
    // With the run "@Ann" between positions 5 and 9 and a position of 7, this walk goes 7, 6, 5
    // and stops because the character before 5 is outside the run; the second walk starts at 8 and
    // stops at 9.
    while (!walk.atBlockStart()) {
        QTextCursor left(walk);
        left.movePosition(QTextCursor::Left);
        if (!Mention::isMention(walk.charFormat()) || idAt(walk) != id) {
            break;
        }
        walk = left;
    }
    start = walk.position();
    walk = next;
    while (!walk.atBlockEnd()) {
        QTextCursor right(walk);
        right.movePosition(QTextCursor::Right);
        if (!Mention::isMention(right.charFormat()) || idAt(right) != id) {
            break;
        }
        walk = right;
    }
    end = walk.position();
    return true;
}

/// The run of non-space characters around @p cursor within its block (the part after the
/// cursor included), as the word the trigger looks at.
struct Token
{
    int start = 0;
    int end = 0;
    QString text;
};

// An embedded object ends the word just as a space does. In "hi @ann x" with the cursor at 5, the
// start moves back to 3 and the end forward to 7, which gives "@ann".
Token tokenAt(const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int local = cursor.position() - block.position();
    int start = local;
    while (start > 0 && !line.at(start - 1).isSpace() && line.at(start - 1) != QChar::ObjectReplacementCharacter) {
        --start;
    }
    int end = local;
    while (end < line.size() && !line.at(end).isSpace() && line.at(end) != QChar::ObjectReplacementCharacter) {
        ++end;
    }
    return { block.position() + start, block.position() + end, line.mid(start, end - start) };
}

} // namespace

MentionController::MentionController(QTextEdit* edit, MentionHintWidget* hint, QObject* parent)
    : QObject(parent)
    , m_edit(edit)
    , m_hint(hint)
{
    if (m_edit) {
        // Key and focus events arrive at the text box itself, mouse presses at its viewport, so
        // both need the filter.
        m_edit->installEventFilter(this);
        m_edit->viewport()->installEventFilter(this);
        // The text box tells of its end before it deletes its viewport, whose last events would
        // otherwise reach this filter while the box is no text box any more.
        connect(
            m_edit, &QObject::destroyed, this, [this, viewport = QPointer<QWidget>(m_edit->viewport())](QObject* edit) {
                edit->removeEventFilter(this);
                if (viewport) {
                    viewport->removeEventFilter(this);
                }
                m_edit = nullptr;
            });
        connect(m_edit, &QTextEdit::cursorPositionChanged, this, &MentionController::checkCursorPosition);
    }
    if (m_hint) {
        m_hint->hide();
        connect(m_hint, &MentionHintWidget::hintClicked, this, &MentionController::insertMention);
    }
}

MentionController::~MentionController()
{
    // The text box may outlive this controller (or be torn down around it): no event of its
    // reaches the filter of a controller that is going.
    if (m_edit) {
        m_edit->removeEventFilter(this);
        m_edit->viewport()->removeEventFilter(this);
    }
    // The hint belongs to this controller; the guarded pointer is null if the hint's parent has
    // already deleted it, and the delete then does nothing.
    delete m_hint.data();
}

void MentionController::setChat(ChatItem* chat)
{
    m_chat = chat;
    if (chat && m_hint) {
        m_hint->setModel(chat->memberModel());
    }
    // A group's members are read when it opens, so that the first "@" finds them listed
    // instead of waiting for the server while the user types on (and sends).
    if (chat && chat->isGroupChat()) {
        fetchMembers();
    }
}

void MentionController::fetchMembers()
{
    if (!m_chat || !m_chat->hasMembersDirty() || m_fetching.contains(m_chat->chatName())) {
        return;
    }
    const ChatGlobalContext* context = m_chat->context();
    ChatV2::ChatManager* manager = context ? context->manager() : nullptr;
    if (!manager) {
        return;
    }
    // One read a chat at a time: each answer resets the member list under an open hint.
    const QString name = m_chat->chatName();
    m_fetching.insert(name);
    // The answer may come after the controller or the chat is gone, so the callbacks hold guarded
    // pointers and not this.
    QPointer<MentionController> self(this);
    QPointer<ChatItem> chat(m_chat);
    QtPromise::resolve(manager->getGroupMembers(name))
        .then([self, chat](const QList<ChatV2::Member>& members) {
            if (!self || !chat) {
                return;
            }
            chat->setMembers(members);
            // The members are stored even if the user has moved to another chat meanwhile, but
            // only the chat still shown may open the list.
            if (self->m_chat == chat) {
                self->checkCursorPosition();
            }
        })
        .fail([]() {})
        .finally([self, name]() {
            // Runs after a failure as well, so a later "@" can try again. Until then the name
            // blocks a second read, including one asked for by the check in the answer above.
            if (self) {
                self->m_fetching.remove(name);
            }
        });
}

bool MentionController::hintVisible() const
{
    return m_hint && m_hint->isVisible();
}

// Walks.

bool MentionController::HasMentionLeft(const QTextCursor& cursor)
{
    return Mention::isMention(cursor.charFormat());
}

bool MentionController::HasMentionRight(const QTextCursor& cursor)
{
    // Looks at the character to the right by stepping over it on a copy and asking what is now on
    // the left. At the document's end the step fails and there is no mention.
    QTextCursor moved(cursor);
    moved.clearSelection();
    if (!moved.movePosition(QTextCursor::Right)) {
        return false;
    }
    return HasMentionLeft(moved);
}

bool MentionController::HasMention(const QTextCursor& cursor)
{
    return HasMentionLeft(cursor) || HasMentionRight(cursor);
}

QTextCursor MentionController::JumpBeforeMention(const QTextCursor& cursor)
{
    QTextCursor cur(cursor);
    cur.clearSelection();
    // Standing at a block's end right behind a mention, the walk starts from the mention's
    // last character instead of meeting the block test at once.
    const QString id = idAt(cur);
    while (true) {
        if (cur.atStart()) {
            break;
        }
        if (cur.atBlockStart()) { // a step left would cross into the previous block
            break;
        }
        // The id keeps the walk from running on into another mention that touches this one.
        if (!HasMentionLeft(cur) || idAt(cur) != id) {
            break;
        }
        cur.movePosition(QTextCursor::Left);
    }
    return cur;
}

// Takes one step before reading the id, so it moves at least one character wherever it can:
// callers must have a mention character to the right of the cursor. For a run from 5 to 9, a start
// at 5 reads the id at 6 and ends at 9.
QTextCursor MentionController::JumpAfterMention(const QTextCursor& cursor)
{
    QTextCursor cur(cursor);
    cur.clearSelection();
    cur.movePosition(QTextCursor::Right);
    const QString id = idAt(cur);
    while (true) {
        if (cur.atEnd() || !HasMentionRight(cur)) {
            break;
        }
        QTextCursor next(cur);
        next.movePosition(QTextCursor::Right);
        // At a block start the format would describe the following character, so such a position
        // is not taken as part of this run.
        if (idAt(next) == id && !next.atBlockStart()) {
            cur = next;
            continue;
        }
        break;
    }
    return cur;
}

// The direction decides which run is taken between two touching ones. With "@Ann" from 5 to 9,
// "@Bob" from 9 to 13 and the cursor at 9, backward selects 5 to 9 and forward 9 to 13. Inside a
// single run both directions select all of it.
QTextCursor MentionController::SelectMention(const QTextCursor& cursor, bool backward)
{
    QTextCursor start;
    QTextCursor end;
    if (backward) {
        start = JumpBeforeMention(cursor);
        end = JumpAfterMention(start);
    } else {
        end = JumpAfterMention(cursor);
        start = JumpBeforeMention(end);
    }
    QTextCursor result(cursor);
    result.setPosition(start.position());
    result.setPosition(end.position(), QTextCursor::KeepAnchor);
    return result;
}

// Trigger.

void MentionController::checkCursorPosition()
{
    // Setting the cursor below emits cursorPositionChanged, which is connected to this method; the
    // flag stops that nested call.
    if (!m_edit || m_settingCursor) {
        return;
    }
    QTextCursor cursor = m_edit->textCursor();
    const QTextDocument* document = m_edit->document();
    if (m_previousCursor.isNull()) {
        m_previousCursor = cursor;
    }
    // "@" starting a word (after a space, a line start or nothing) opens the list; what
    // follows it is the query. A mention under the cursor never opens it.
    const Token token = tokenAt(cursor);
    const int position = cursor.position();
    // The cursor must be behind the "@", not in front of it. In "me@an" the word starts with "m",
    // so nothing opens; the test of the character before the word also rejects an "@" that
    // directly follows an embedded object.
    if (!cursor.hasSelection() && token.text.startsWith(QLatin1Char('@')) && position > token.start
        && spaceOrNull(charAt(document, token.start - 1)) && !HasMention(cursor)) {
        showCompleter(token.text.mid(1));
        return;
    }

    int before = 0;
    int after = 0;
    if (HasMention(cursor) && cursor.hasSelection()) {
        if (insideRun(document, position, before, after)) {
            // An unchanged selectionEnd is taken to mean that the lower end moved, so the position
            // goes to the run's start, otherwise to its end. For a run from 5 to 9: with the
            // anchor at 12, a move from 9 to 8 goes on to 5; with the anchor at 2, a move from 5
            // to 6 goes on to 9.
            const int target = m_previousCursor.selectionEnd() == cursor.selectionEnd() ? before : after;
            cursor.setPosition(target, QTextCursor::KeepAnchor);
        }
        m_settingCursor = true;
        m_edit->setTextCursor(cursor);
        m_settingCursor = false;
    }
    // Kept after the snap, so the next check compares with the selection the user really sees.
    m_previousCursor = cursor;
    hideCompleter();
}

void MentionController::showCompleter(const QString& query)
{
    if (!m_hint) {
        return;
    }
    if (!m_chat || !m_chat->hasMembersDirty()) {
        m_hint->onActivateHint(query);
        return;
    }
    // The answer checks the cursor again and opens the list for the word then under it.
    fetchMembers();
}

void MentionController::hideCompleter()
{
    if (m_hint) {
        m_hint->hide();
    }
}

// Insertion.

void MentionController::insertMention(const QString& userName, const QString& displayName)
{
    if (!m_edit) {
        return;
    }
    QString name = displayName;
    // Without a separate display name, the part of the user name before its "@" is shown:
    // "ann@host" becomes "ann". A name without "@" stays whole.
    if (displayName == userName) {
        const int at = userName.indexOf(QLatin1Char('@'));
        name = at < 0 ? userName : userName.left(at);
    }
    // A fresh id for each insertion keeps two mentions of the same member apart even when they
    // touch.
    const QTextCharFormat format = Mention::format(userName, name, QUuid::createUuid().toString());
    QTextCursor cursor = m_edit->textCursor();
    cursor.setVisualNavigation(true);
    cursor.clearSelection();
    // The typed "@" and the whole word after it give way to the mention.
    const Token token = tokenAt(cursor);
    // If the word under the cursor no longer starts with "@", the range stays empty and the
    // mention is inserted without replacing text.
    int start = cursor.position();
    int end = cursor.position();
    if (token.text.startsWith(QLatin1Char('@'))) {
        start = token.start;
        end = token.end;
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("@") + name, format);
    // The space has a plain format because typed text takes the format of the character before it;
    // without it, further typing would become part of the mention.
    cursor.insertText(QStringLiteral(" "), QTextCharFormat());
    m_edit->setTextCursor(cursor);
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Events.

bool MentionController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_edit || (watched != m_edit && watched != m_edit->viewport())) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return handleMouseButtonPress(static_cast<QMouseEvent*>(event));
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        return handleFocusInEvent();
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Returning false lets the text box handle its focus event as usual.
bool MentionController::handleFocusInEvent()
{
    checkCursorPosition();
    return false;
}

bool MentionController::handleKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    // While the list is open it takes these keys, and returning true hides them from the text box.
    // Other keys go on, so typing continues to change the query.
    if (hintVisible()) {
        if (key == Qt::Key_Up) {
            m_hint->onKeyUp();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_hint->onKeyDown();
            return true;
        }
        // Enter on the number pad carries the keypad modifier, which is masked out here. Enter
        // with Shift or Control is not a choice and passes on.
        if (key == Qt::Key_Tab
            || ((key == Qt::Key_Return || key == Qt::Key_Enter)
                && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)) {
            m_hint->selectCurrent();
            return true;
        }
    }
    QTextCursor cursor = m_edit->textCursor();
    if (!HasMention(cursor)) {
        return false;
    }
    if (key == Qt::Key_Left && HasMentionLeft(cursor)) {
        m_edit->setTextCursor(JumpBeforeMention(cursor));
        return true;
    }
    if (key == Qt::Key_Right && HasMentionRight(cursor)) {
        m_edit->setTextCursor(JumpAfterMention(cursor));
        return true;
    }
    // At the document's start HasMentionLeft would report the mention after the cursor, hence the
    // atStart test. An existing selection is left to the text box, which deletes just that.
    if (key == Qt::Key_Backspace && !cursor.atStart() && !cursor.hasSelection() && HasMentionLeft(cursor)) {
        QTextCursor selection = SelectMention(cursor, true);
        selection.removeSelectedText();
        m_edit->setTextCursor(selection);
        return true;
    }
    if (key == Qt::Key_Delete && !cursor.hasSelection() && HasMentionRight(cursor)) {
        QTextCursor selection = SelectMention(cursor, false);
        selection.removeSelectedText();
        m_edit->setTextCursor(selection);
        return true;
    }
    return false;
}

// A press strictly inside a run puts the cursor at the nearer edge and is consumed, so the text
// box can't place it between the run's characters. Presses elsewhere take their normal course.
bool MentionController::handleMouseButtonPress(QMouseEvent* event)
{
    const QPoint point = event->pos();
    const QTextCursor cursor = m_edit->cursorForPosition(point);
    int start = 0;
    int end = 0;
    if (!HasMention(cursor) || !insideRun(m_edit->document(), cursor.position(), start, end)) {
        return false;
    }
    QTextCursor before(cursor);
    before.setPosition(start);
    QTextCursor after(cursor);
    after.setPosition(end);
    const QRect beforeRect = m_edit->cursorRect(before);
    const QRect afterRect = m_edit->cursorRect(after);
    // The vertical distance counts too, because a run can wrap and have its edges on different
    // lines. With edges at x 40 and 100 on one line, a press at 60 gives 20 against 40 and goes to
    // the start; a tie at 70 goes to the end.
    const int toBefore = qAbs(point.x() - beforeRect.center().x()) + qAbs(point.y() - beforeRect.center().y());
    const int toAfter = qAbs(point.x() - afterRect.center().x()) + qAbs(point.y() - afterRect.center().y());
    m_edit->setTextCursor(toBefore < toAfter ? before : after);
    m_edit->setFocus(Qt::MouseFocusReason);
    return true;
}
