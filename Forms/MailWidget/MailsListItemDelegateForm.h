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
class Ui_MailsListItemDelegateForm;

/// The hidden form that draws one row of the "Columns" layout: unread dot and
/// indicator icons on the left; sender (or recipients), state icon, flags and
/// date; subject; two lines of preview; attachment chips and tag strip. Every
/// text from the message is shown as plain text.
class MailsListItemDelegateForm : public QWidget
{
    Q_OBJECT

public:
    static const QSize FlagDefaultSize;

    explicit MailsListItemDelegateForm(QWidget* parent = nullptr);
    ~MailsListItemDelegateForm() override;

    /// Fills the form for one row; a null message draws the row as still loading.
    void setEmail(const QStyleOptionViewItem& option, QSharedPointer<Kestrune::Mail::EMail> mail, bool showSender);
    /// The geometry of the favourite star within its frame.
    QRect favoriteRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Adds an attachment chip by the fitting rule; returns whether it was hidden.
    bool placeChip(QWidget* chip, const QStyleOptionViewItem& option, bool hasTags, bool widthTest);

    Ui_MailsListItemDelegateForm* ui;
    ThemeManager* _theme;
    MailRowParts::RowIcon _favorite;
    MailRowParts::RowIcon _replied;
    MailRowParts::RowIcon _forwarded;
    MailRowParts::RowIcon _calendar;
    MailRowParts::RowIcon _important;
    MailRowParts::RowIcon _sheduled;
};
