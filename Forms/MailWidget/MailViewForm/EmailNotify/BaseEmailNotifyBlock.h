#pragma once

// Stand-in of the shell's notice-block base, complete enough for the mail reader's
// blocks: icon, title and text lines, a row of buttons and the finishing signals.
// The application shell replaces it.

#include <QtWidgets/QFrame>

#include <optional>

class ElidedLabel;
class GenericErrorInfo;
class GenericInfo;
class QFontIconLabel;
class QHBoxLayout;
namespace LibUi {
class AbstractButton;
}
namespace LibFontAwesome {
enum class Glyph : quint16;
}

/// A notice above a message's body: an accent icon, a title and a text line (each
/// one elided line of plain text, hidden when empty) and a row of buttons. When it
/// emits notifyFinished() it hides itself and is deleted later.
class BaseEmailNotifyBlock : public QFrame
{
    Q_OBJECT

public:
    explicit BaseEmailNotifyBlock(QWidget* parent = nullptr);

    /// Shows @p glyph in the theme's accent colour, Solid face; no glyph changes nothing.
    void setIcon(std::optional<LibFontAwesome::Glyph> glyph);
    void setText(const QString& title, const QString& text);
    /// Appends @p button to the row, left of its trailing stretch.
    void addButton(LibUi::AbstractButton* button);

    std::optional<LibFontAwesome::Glyph> icon() const { return m_glyph; }
    QString title() const;
    QString text() const;

Q_SIGNALS:
    void notifyFinished();
    void genericInfo(const GenericInfo& info);
    void genericError(const GenericErrorInfo& error);

private:
    QFontIconLabel* m_icon = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_text = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    std::optional<LibFontAwesome::Glyph> m_glyph;
};
