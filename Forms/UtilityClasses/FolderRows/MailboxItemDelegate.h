#pragma once

#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

#include <QPixmap>
#include <QWidget>

class QFontIconLabel;
class QLineEdit;
class ElidedLabel;
class QStyleOptionViewItem;

/// The rows of mail folder trees: the special folders' own glyphs, the shared badge and
/// the unseen counter, on the shared folder-row painting.
class MailboxItemDelegate : public FolderDelegate
{
    Q_OBJECT

public:
    explicit MailboxItemDelegate(QObject* parent = nullptr);

    /// The row's unseen count (0 for rows without a mail folder).
    int counterValue(const QModelIndex& index) const override;
    int paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const override;

    /// The glyph of a row: the special folders' own, a plain folder otherwise, the inbox
    /// when the row has no rank.
    static LibFontAwesome::Glyph glyphFor(const QModelIndex& index);
};

/// An input line with an icon, where a new folder name is typed (folder picker).
class MailboxItemDelegateEditor : public QWidget
{
    Q_OBJECT

public:
    explicit MailboxItemDelegateEditor(QWidget* parent = nullptr);

    void setIcon(QPixmap pixmap);
    void setText(const QString& text);
    QString text() const;
    QLineEdit* lineEdit() const { return m_input; }

private:
    QFontIconLabel* m_icon = nullptr;
    QLineEdit* m_input = nullptr;
};

/// A header row with an elided title.
class MailboxItemDelegateHeaderForm : public QWidget
{
    Q_OBJECT

public:
    explicit MailboxItemDelegateHeaderForm(QWidget* parent = nullptr);

    void setText(const QString& text);
    /// Accent background and selected text for a selected option, transparent otherwise.
    void setStyle(const QStyleOptionViewItem& option);
    bool isLabelElided() const;

private:
    ElidedLabel* m_header = nullptr;
};
