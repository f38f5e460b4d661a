#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtWidgets/QToolButton>
#include <optional>

class DotProgressCircular;

/// The push button of the dialogs and panels: an optional icon-font glyph and
/// the text, centred, on the style sheet's background. While pending, a small
/// rotating dot ring takes the glyph's place. The colours come from the style
/// sheet by class (the subclasses below) or by the object names "buttonPrimary"
/// and "buttonSecondary".
class AppButton : public QToolButton
{
    Q_OBJECT

public:
    static const QSize DefaultIconSize;

    explicit AppButton(QWidget* parent = nullptr);
    ~AppButton() override;

    using QToolButton::setIcon;
    /// The button's only icon; the QIcon of QAbstractButton is never drawn.
    void setIcon(LibFontAwesome::Glyph glyph);
    std::optional<LibFontAwesome::Glyph> glyph() const { return m_glyph; }
    /// Shows (true) or removes (false) the pending indicator in the glyph's place.
    void setPending(bool pending);
    bool isPending() const { return m_indicator != nullptr; }
    DotProgressCircular* pendingIndicator() const { return m_indicator; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DotProgressCircular* m_indicator = nullptr;
    std::optional<LibFontAwesome::Glyph> m_glyph;
};

/// Accent background: the main action of a dialog.
class PrimaryButton : public AppButton
{
    Q_OBJECT

public:
    explicit PrimaryButton(QWidget* parent = nullptr);
};

/// Light background: the other actions.
class MainButton : public AppButton
{
    Q_OBJECT

public:
    explicit MainButton(QWidget* parent = nullptr);
};

/// For dark backgrounds.
class MainOnDarkButton : public AppButton
{
    Q_OBJECT

public:
    explicit MainOnDarkButton(QWidget* parent = nullptr);
};

/// Error-coloured text: a destructive action.
class DestroyButton : public AppButton
{
    Q_OBJECT

public:
    explicit DestroyButton(QWidget* parent = nullptr);
};

/// Error-coloured background: a destructive action that stands out.
class DestroyRedButton : public AppButton
{
    Q_OBJECT

public:
    explicit DestroyRedButton(QWidget* parent = nullptr);
};
