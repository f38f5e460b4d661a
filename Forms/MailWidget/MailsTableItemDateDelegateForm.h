#pragma once

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QWidget>

namespace Kestrune::Mail {
class EMail;
}
class Ui_MailsTableItemDateDelegateForm;

/// The hidden form of a date cell: the synchronisation state icon and the date.
class MailsTableItemDateDelegateForm : public QWidget
{
    Q_OBJECT

public:
    static const QSize DefaultSize;

    explicit MailsTableItemDateDelegateForm(QWidget* parent = nullptr);
    ~MailsTableItemDateDelegateForm() override;

    /// Fills the cell; a null message leaves it empty.
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> mail, const QStyleOptionViewItem& option);

    QString formStyleSheet(bool selected, bool unseen) const;
    QPixmap errorPixmap(bool selected) const;
    QPixmap syncPixmap(bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_MailsTableItemDateDelegateForm* ui;
};
