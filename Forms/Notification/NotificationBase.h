#pragma once

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <optional>

class ElidedLabel;
class QHBoxLayout;
class QLabel;
class QToolButton;

/// One pop-up card of the notification window: a 340 x 66 strip with an optional picture, a
/// one-line title, a two-line text and two optional buttons. It closes itself after its
/// duration (10 s unless told otherwise), pauses while the pointer rests on it, can stay up
/// until finished, and reports left clicks when asked to. Titles and texts are plain text.
class NotificationBase : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DefaultDurationSeconds = 10;

    NotificationBase(const QString& title, const QString& text, QWidget* parent = nullptr);
    explicit NotificationBase(QWidget* parent = nullptr);
    ~NotificationBase() override;

    void setTitle(const QString& title);
    void setText(const QString& text);
    QString title() const;
    QString text() const;
    void setPixmap(const QPixmap& pixmap);
    /// The text is laid out whole, on as many lines as it needs (a card shows two lines and
    /// cuts the rest otherwise): for a notice the user has to read to its end.
    void showWholeText();
    void setAcceptClicks(bool accept) { m_acceptClicks = accept; }
    bool acceptClicks() const { return m_acceptClicks; }

    QToolButton* topButton() const { return m_btnTop; }
    QToolButton* bottomButton() const { return m_btnBottom; }

    void displayWithDefaultTimer();
    void displayNotification(std::optional<int> seconds);
    void displayPermanently();
    void resetTimer();
    void finishNotification();

    /// The display time left in the card's timer (tests and the gallery read it).
    const QTimer& timer() const { return m_timer; }
    std::optional<int> duration() const { return m_duration; }

Q_SIGNALS:
    void finished();
    void clicked();

public Q_SLOTS:
    void onTimeout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();

    bool m_acceptClicks = false;
    QLabel* m_imgLbl = nullptr;
    ElidedLabel* m_titleLbl = nullptr;
    ElidedLabel* m_textLbl = nullptr;
    QToolButton* m_btnTop = nullptr;
    QToolButton* m_btnBottom = nullptr;
    std::optional<int> m_duration = DefaultDurationSeconds;
    QTimer m_timer;
};
