#pragma once

#include "Database/ErrorInfo.h"
#include "EnvironmentInfo/GenericInfo.h"

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

class ElidedLabel;
class QFontIconLabel;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace LibUi {
class AbstractButton;
}

/// The generated form of a notify block: an icon, a title and a line of text beside it,
/// and a row of buttons below the texts.
struct Ui_BaseEmailNotifyBlock
{
    QGridLayout* gridLayout = nullptr;
    QFontIconLabel* labelIcon = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    ElidedLabel* labelTitle = nullptr;
    ElidedLabel* labelText = nullptr;
    QHBoxLayout* layoutButtons = nullptr;

    void setupUi(QWidget* block);
};

/// The base of the blocks the mail reader shows above a message that another module
/// recognises (an invitation, a task request). A block hides and deletes itself when it
/// emits notifyFinished.
class BaseEmailNotifyBlock : public QWidget
{
    Q_OBJECT

public:
    explicit BaseEmailNotifyBlock(QWidget* parent = nullptr);
    ~BaseEmailNotifyBlock() override;

    /// Each label is shown exactly when its text is not empty. Both are plain text.
    void setText(const QString& title, const QString& text);
    /// Without a glyph the icon stays as it was.
    void setIcon(std::optional<LibFontAwesome::Glyph> glyph, const QColor& colour);
    /// The same in the theme's accent colour.
    void setIcon(std::optional<LibFontAwesome::Glyph> glyph);
    /// Appends @p button to the row; the buttons stay left-aligned in the order added.
    void addButton(LibUi::AbstractButton* button);

    QSize sizeHint() const override;

    /// The glyph last set; none until one is.
    std::optional<LibFontAwesome::Glyph> icon() const { return m_glyph; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }

    const Ui_BaseEmailNotifyBlock& form() const { return *ui; }

    /// Whether an answer given in the block is on its way and the block waits for its outcome:
    /// the reader then keeps the block (and the message it belongs to) when it shows another
    /// message, so that the outcome still ends in it.
    bool isAnswering() const;

Q_SIGNALS:
    void notifyFinished();
    void genericInfo(const GenericInfo& info);
    void genericError(const GenericErrorInfo& error);

protected:
    void paintEvent(QPaintEvent* event) override;
    /// The block waits for the outcome of @p command until stopWaiting(@p command) or the
    /// command's destruction.
    void waitFor(QObject* command);
    void stopWaiting(QObject* command);

private:
    Ui_BaseEmailNotifyBlock* ui;
    std::optional<LibFontAwesome::Glyph> m_glyph;
    QString m_title;
    QString m_text;
    QList<QPointer<QObject>> m_waiting;
};
