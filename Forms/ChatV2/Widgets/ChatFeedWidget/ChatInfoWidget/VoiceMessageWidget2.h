#pragma once

// One voice message of the information panel's voice page, played in place: a round play or
// pause button, the sender's name, a thin seek bar and a status line with the message's date
// while idle and the position while it plays. All rows play through the one VoicePlayer, so
// starting a row stops the row that was playing; the row's state follows the player.

#include "ChatV2/Attachment.h"
#include "ChatV2/Ids.h"

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QWidget>

#include <functional>

class ChatItem;
class QLabel;
class QToolButton;

/// The seek bar: a 2 px track, its filled part and a 2 x 10 px handle. A press jumps to the
/// pointer; a drag moves the slider position; the wheel is left to the enclosing widgets.
class Slider : public QAbstractSlider
{
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;

    QColor baseTrack() const { return m_baseTrack; }
    void setBaseTrack(const QColor& color) { m_baseTrack = color; }
    QColor fillTrack() const { return m_fillTrack; }
    void setFillTrack(const QColor& color) { m_fillTrack = color; }
    QColor handle() const { return m_handle; }
    void setHandle(const QColor& color) { m_handle = color; }
    QColor disabledColor() const { return m_disabled; }
    void setDisabledColor(const QColor& color) { m_disabled = color; }

    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawTrack(QPainter* painter);
    void drawFill(QPainter* painter);
    void drawHandle(QPainter* painter);
    float ratio() const;
    int valueAt(int x) const;

    QColor m_baseTrack;
    QColor m_fillTrack;
    QColor m_handle;
    QColor m_disabled;
};

class VoiceMessageWidget2 : public QWidget
{
    Q_OBJECT

public:
    /// @p chat is where the attachment is downloaded from (not owned).
    VoiceMessageWidget2(const QString& name, const QDateTime& dateTime, ChatItem* chat,
        const ChatV2::Attachment& attachment, ChatV2::MessageId messageId, QWidget* parent = nullptr);
    ~VoiceMessageWidget2() override;

    /// The context menu (right button) of the row; none when unset.
    void setMenu(std::function<void()> menu) { m_menu = std::move(menu); }

    QToolButton* button() const { return m_button; }
    Slider* slider() const { return m_slider; }
    QLabel* statusLine() const { return m_status; }
    /// Whether the shared player holds this row's message.
    bool isSameSource() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void makeConnections();
    void resolveButton();
    void reset();
    void onButtonClicked();
    void onStateChanged();
    void onPositionChanged(qint64 position);
    void onSliderPressed();
    void onSliderMoved(qint64 value);
    void onSliderReleased();
    void setStatusStyle(bool active);
    void dropConnections();

    QToolButton* m_button = nullptr;
    Slider* m_slider = nullptr;
    QLabel* m_status = nullptr;
    QString m_name;
    QDateTime m_dateTime;
    QPointer<ChatItem> m_chat;
    ChatV2::Attachment m_attachment;
    ChatV2::MessageId m_messageId = 0;
    std::function<void()> m_menu;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QObject> m_statusStyle;
};

namespace internal {
/// The round button picture (theme's accent) with @p glyph in the selection colour.
QPixmap DrawControlImage(LibFontAwesome::Glyph glyph);
QPixmap DefaultControl();
QPixmap PlayControl();
QPixmap PauseControl();
/// @p ms as "mm:ss".
QString DurationToString(qint64 ms);
} // namespace internal
