/*
 * Keeps line breaks out of typed and inserted text by two separate routes: an event filter for
 * keys and an override for mime data.
 */
#include "Forms/Tasks/Composer/PlainTextEditWithoutLineBreaks.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

namespace TasksUi {

bool NewLineFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and the keypad's Enter are different keys in Qt, so both are tested. Returning
        // true ends the event before the edit's own key handling sees it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !key->modifiers().testFlag(Qt::ControlModifier)) {
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

PlainTextEditWithoutLineBreaks::PlainTextEditWithoutLineBreaks(QWidget* parent)
    : PlainTextEditWithoutLineBreaks(QString(), parent)
{
}

PlainTextEditWithoutLineBreaks::PlainTextEditWithoutLineBreaks(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
    , m_filter(new NewLineFilter(this))
{
    installEventFilter(m_filter);
}

PlainTextEditWithoutLineBreaks::~PlainTextEditWithoutLineBreaks() = default;

QString PlainTextEditWithoutLineBreaks::WithoutLineBreaks(QString text)
{
    // A CRLF pair is one break: one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    // "a\r\nb" becomes "a b", while "a\n\nb" holds two breaks and gets two blanks.
    return text.replace(breaks, QStringLiteral(" "));
}

void PlainTextEditWithoutLineBreaks::insertFromMimeData(const QMimeData* source)
{
    // Data without text, such as a bare image, inserts nothing. Otherwise insertText() replaces
    // any selected text.
    if (!source || !source->hasText()) {
        return;
    }
    textCursor().insertText(WithoutLineBreaks(source->text()));
}

} // namespace TasksUi
