#pragma once

// Stand-in of the row delegate of the columns layout until the list group provides it:
// sender (or recipients), date and subject of a message in two lines of plain text.

#include <QtWidgets/QStyledItemDelegate>

class MailsListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MailsListItemDelegate(QObject* parent = nullptr);

    /// Senders for an ordinary folder, recipients for the sent-mail and drafts folders.
    void setShowSender(bool show) { m_showSender = show; }
    bool showSender() const { return m_showSender; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    /// One line (subject after the correspondent) instead of two.
    bool m_compact = false;

private:
    bool m_showSender = true;
};
