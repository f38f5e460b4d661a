#pragma once

#include "Forms/MailWidget/MailRowParts.h"

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QWidget>

namespace Kestrune::Mail {
class EMail;
}
class ThemeManager;
class Ui_MailsCompactItemDelegateForm;

/// The hidden form that draws one row of the "Compact" layout: unread dot and
/// importance on the left; sender (or recipients), reply and forward icons and
/// date; subject with tag dots and attachment, invitation and favourite icons.
/// Every text from the message is shown as plain text.
class MailsCompactItemDelegateForm : public QWidget
{
    Q_OBJECT

public:
    static const QSize FlagDefaultSize;
    static const QSize FlagSmallerSize;

    explicit MailsCompactItemDelegateForm(QWidget* parent = nullptr);
    ~MailsCompactItemDelegateForm() override;

    /// Fills the form for one row; a null message draws the row as still loading.
    void setEmail(const QStyleOptionViewItem& option, QSharedPointer<Kestrune::Mail::EMail> mail, bool showSender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap loadingPixmap(int width, bool selected) const;

    Ui_MailsCompactItemDelegateForm* ui;
    ThemeManager* _theme;
    MailRowParts::RowIcon _favorite;
    MailRowParts::RowIcon _reply;
    MailRowParts::RowIcon _forward;
    MailRowParts::RowIcon _calendar;
    MailRowParts::RowIcon _important;
    MailRowParts::RowIcon _attachment;
};
