#pragma once

// The whole text of one message, for a text too long for the feed (its "Show more" link): a
// top-level window, read-only and selectable, that shows the text one part at a time. A part
// holds at most PartCharacters characters and PartLines lines, so that no part costs more to
// lay out than a page; "Copy all" puts the whole text on the clipboard. Deletes itself when
// closed. GUI thread.

#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class MessageTextWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PartCharacters = 100000;
    static constexpr int PartLines = 2000;

    /// @p title names the window (the author); @p text is the message's plain text.
    MessageTextWindow(const QString& title, const QString& text, QWidget* parent = nullptr);

    int partCount() const;
    int currentPart() const;
    void showPart(int part);
    /// The text of the part on show.
    QString shownText() const;

    /// Where each part of @p text starts: a part ends after PartLines line breaks or
    /// PartCharacters characters, at the last blank of its final thousand characters when it
    /// has one, never inside a character.
    static QVector<int> partStarts(const QString& text);

private:
    void copyAll() const;

    QString m_text;
    QVector<int> m_starts;
    int m_part = -1;
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_position = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};
