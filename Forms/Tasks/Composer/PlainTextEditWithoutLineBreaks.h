#pragma once

// The composer's one-line title input: Enter and Shift+Enter insert nothing, Control+Enter
// passes on to the window (the composer saves on it), and pasted or dropped text keeps only
// its plain text with every line break (CRLF, CR, LF, U+2028, U+2029) turned into one blank.

#include <QObject>
#include <QPlainTextEdit>

namespace TasksUi {

/// Swallows Return and Enter key presses unless Control is held.
class NewLineFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class PlainTextEditWithoutLineBreaks : public QPlainTextEdit
{
public:
    explicit PlainTextEditWithoutLineBreaks(QWidget* parent = nullptr);
    PlainTextEditWithoutLineBreaks(const QString& text, QWidget* parent = nullptr);
    ~PlainTextEditWithoutLineBreaks() override;

    /// @p text on one line: each CRLF, CR, LF, U+2028 and U+2029 becomes one blank.
    static QString WithoutLineBreaks(QString text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    NewLineFilter* m_filter;
};

} // namespace TasksUi
