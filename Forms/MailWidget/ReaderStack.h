#pragma once

#include "MailViewForm/MailViewForm.h"

#include <QtWidgets/QStackedWidget>

/// The mail page's reading pane stack: the reading pane (a MailViewForm, made by the page when the
/// first message is shown) and the hot-key help the page opens on.
///
/// Until the pane is made the stack asks the splitters for the room the pane will ask, measured
/// without making it (MailViewForm::measureEmpty), so that the panes start as wide as they are
/// with it and its making moves no splitter. The measure is taken when first asked for and again
/// after a change of font or style.
class ReaderStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override;

    /// The least width at which the pane's header still holds its parts, made or not (the body
    /// wraps to any width). It follows the font and the style, not the message shown.
    int paneLeastWidth() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool hasPane() const;
    const MailViewForm::EmptySize& emptyPane() const;

    /// The measure of the pane; invalid until measured, or after a font or style change.
    mutable MailViewForm::EmptySize _emptyPane;
};
