#pragma once

// The composer's voice recorder page: records from the configured microphone into a
// temporary WAV file while a red dot blinks and the time counts up; after stopping, the
// recording plays in RecordPlayerWidget and can be sent or cancelled (which deletes it).

#include <QMediaPlayer>
#include <QWidget>

class AudioRecorder;
class DotBlinking;
class QFontIconButton;
class QLabel;
class QSlider;
class QStackedWidget;

class RecordPlayerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPlayerWidget(QWidget* parent = nullptr);

    void setPath(const QString& path);

    QMediaPlayer* player() const { return m_player; }
    QSlider* slider() const { return m_slider; }
    QLabel* timeLabel() const { return m_time; }
    QFontIconButton* playButton() const { return m_play; }
    QFontIconButton* pauseButton() const { return m_pause; }

public Q_SLOTS:
    void onPlayClicked();
    void onPauseClicked();
    void onPositionChanged(qint64 position);
    void onStateChanged(QMediaPlayer::State state);
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveButtons();

    QFontIconButton* m_play = nullptr;
    QFontIconButton* m_pause = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_time = nullptr;
    QMediaPlayer* m_player = nullptr;
    bool m_newMedia = true;
};

class RecordWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecordWidget(QWidget* parent = nullptr);

    bool isRecording() const;

    /// "mm:ss", or "hh:mm:ss" from one hour on; a null string when less than a second has
    /// passed or the time is unknown (the label then keeps its text).
    static QString durationText(qint64 milliseconds);

    AudioRecorder* recorder() const { return m_recorder; }
    RecordPlayerWidget* player() const { return m_player; }
    QStackedWidget* stack() const { return m_stack; }
    QLabel* durationLabel() const { return m_duration; }
    QFontIconButton* stopButton() const { return m_stop; }
    QFontIconButton* sendButton() const { return m_send; }
    QFontIconButton* cancelButton() const { return m_cancel; }
    QString recordedPath() const { return m_path; }

public Q_SLOTS:
    void startRecord();
    void stopRecord();
    void cancelRecord();
    void onDurationChanged(qint64 milliseconds);
    void onError(const QString& text);

Q_SIGNALS:
    void recordCanceled();
    void sendRecord(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void resolveButtonStates();
    void retranslateUi();

    AudioRecorder* m_recorder = nullptr;
    QString m_path;
    QFontIconButton* m_cancel = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pageRecord = nullptr;
    QWidget* m_pagePlayer = nullptr;
    DotBlinking* m_dot = nullptr;
    QLabel* m_duration = nullptr;
    RecordPlayerWidget* m_player = nullptr;
    QFontIconButton* m_stop = nullptr;
    QFontIconButton* m_send = nullptr;
};
