#pragma once

#include "Types/Contacts/Peer.h"

#include <QMap>
#include <QSharedPointer>
#include <QWidget>

class QAction;
class QFontIconButton;
class QLabel;
class QLineEdit;

/// One key of the dial pad: its digit and its letters. Acts on press: holding it gives
/// one character.
class DialerButton : public QWidget
{
    Q_OBJECT

public:
    explicit DialerButton(QWidget* parent = nullptr);
    void setText(const QString& text, const QString& subText);
    QString text() const;

Q_SIGNALS:
    void clicked(DialerButton* button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setState(const char* name, bool on);

    QLabel* m_top = nullptr;
    QLabel* m_bottom = nullptr;
};

/// A telephone keypad shown as a frameless pop-over: a number field and twelve keys. On the
/// call history page it starts calls to what was keyed in; in the call window (its call
/// buttons hidden) every key becomes a DTMF tone of the current call.
class DialerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DialerWidget(QWidget* parent = nullptr);
    ~DialerWidget() override;

    void showPopover(const QPoint& globalTopLeft);
    void hideCallBtns();
    void setVideoCallVisible(bool visible);
    void attachTextToDialer(const QString& text);
    void removeSymbol();

    QLineEdit* lineEdit() const { return m_line; }
    DialerButton* key(QChar character) const;
    QFontIconButton* audioCallButton() const { return m_audio; }
    QFontIconButton* videoCallButton() const { return m_video; }
    QFontIconButton* removeButton() const { return m_remove; }
    QAction* backspaceAction() const { return m_backspace; }

Q_SIGNALS:
    void audioCallRequested(const QSharedPointer<Peer>& peer);
    void videoCallRequested(const QSharedPointer<Peer>& peer);
    void DTMFButtonClicked(QChar character);

public Q_SLOTS:
    void onButtonClicked(DialerButton* button);
    void dialer_backspace_action_triggered(bool checked);
    void onReturnPressed();
    void onAudioCallClicked();
    void onVideoCallClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void requestCall(bool video);

    QLineEdit* m_line = nullptr;
    QAction* m_backspace = nullptr;
    QFontIconButton* m_audio = nullptr;
    QFontIconButton* m_video = nullptr;
    QFontIconButton* m_remove = nullptr;
    QMap<DialerButton*, QChar> m_keys;
};
