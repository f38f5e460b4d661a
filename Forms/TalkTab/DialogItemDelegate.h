#pragma once

// The rows of the talk page's dialog list: one shared form, refilled for every painted row
// (avatar with presence, title, time, two lines of the last message, file glyph, counter and,
// for a room not joined or a history-only dialog, the connection glyph and a dimmed counter).

#include "Forms/UtilityClasses/WidgetItemDelegate.h"

#include <LibFontAwesome/Glyph.h>

#include <QDateTime>
#include <QPixmap>
#include <QWidget>

class ElidedLabel;
class QFontIconLabel;
class QLabel;
class QStyleOptionViewItem;

class DialogItemDelegateForm : public QWidget
{
    Q_OBJECT

public:
    explicit DialogItemDelegateForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setTime(const QString& time);
    /// Hidden at 0; "99+" from 100 on.
    void setCounter(unsigned int n);
    void setFileExtensionVisible(bool visible);
    void setFileExtensionIcon(const QStyleOptionViewItem& option, LibFontAwesome::Glyph glyph, const QColor& color);
    void setAvatar(QPixmap pixmap, int status);
    /// The colours of the row's selection state; @p inactive dims the counter and shows the
    /// connection glyph.
    void setStyleOption(const QStyleOptionViewItem& option, bool inactive);

    QString title() const;
    QString subtitle() const;
    QString time() const;
    QLabel* counter() const { return m_counter; }
    QFontIconLabel* connection() const { return m_connection; }
    QFontIconLabel* fileExtension() const { return m_fileExt; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_avatar = nullptr;
    ElidedLabel* m_title = nullptr;
    QFontIconLabel* m_connection = nullptr;
    QLabel* m_dateTime = nullptr;
    QFontIconLabel* m_fileExt = nullptr;
    ElidedLabel* m_subtitle = nullptr;
    QLabel* m_counter = nullptr;
    QString m_titleText;
    QString m_subtitleText;
};

class DialogItemDelegate : public WidgetItemDelegate
{
    Q_OBJECT

public:
    explicit DialogItemDelegate(QObject* parent = nullptr);

    QWidget* createWidget(const QModelIndex& index) const override;
    void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    /// The preview line of a room's message: "You: " for the user's own, else the sender's
    /// first word (at most 10 characters, then "..: ") and ": ".
    static QString roomSubtitle(bool fromMe, const QString& sender, const QString& preview);
    /// "HH:mm" today, "dd.MM.yy" on another day.
    static QString timeText(const QDateTime& time, const QDate& today);
};
