#pragma once

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QWidget>

namespace Kestrune::Mail {
class EMail;
}
class Ui_MailsTableItemSubjectDelegateForm;

/// The hidden form of a subject cell: reply, forward, scheduled and invitation
/// icons and the tag chips, then the subject as plain text.
class MailsTableItemSubjectDelegateForm : public QWidget
{
    Q_OBJECT

public:
    static const QSize DefaultSize;

    explicit MailsTableItemSubjectDelegateForm(QWidget* parent = nullptr);
    ~MailsTableItemSubjectDelegateForm() override;

    /// Fills the cell; a null message draws one loading bar.
    void setEmail(QSharedPointer<Kestrune::Mail::EMail> mail, const QStyleOptionViewItem& option);

    QString formStyleSheet(bool selected) const;
    QString subjectStyleSheet(QSharedPointer<Kestrune::Mail::EMail> mail, bool selected) const;

    QPixmap replyPixmap(bool selected) const;
    QPixmap forwardedPixmap(bool selected) const;
    QPixmap sheduledPixmap(bool selected) const;
    QPixmap calendarPixmap(bool selected) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ui_MailsTableItemSubjectDelegateForm* ui;
};
