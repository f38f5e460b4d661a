#pragma once

// The strip that replaces the message input while a voice message is recorded: a cancel
// button, a blinking red dot with the running duration, and a send button. Send hands the
// recorded file to the composer (startUploadFile); cancel deletes it (recordCanceled).

#include <QString>
#include <QWidget>

class AudioRecorder;
class DotBlinking;
class QFontIconButton;
class QFrame;
class QLabel;

/// GUI thread only.
class VoiceMessageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoiceMessageWidget(QWidget* parent = nullptr);
    ~VoiceMessageWidget() override;

    AudioRecorder* recorder() const { return m_recorder; }
    bool isRecording() const;
    QLabel* durationLabel() const { return m_labelDuration; }
    QFontIconButton* cancelButton() const { return m_buttonCancel; }
    QFontIconButton* sendButton() const { return m_buttonSend; }

    /// Deletes the recordings "voice-message-*.wav" left in the program's temporary folder.
    static void removeLeftoverRecordings();

public Q_SLOTS:
    void startRecord();
    /// Stops and hands the recorded file over (startUploadFile), or says that none was written.
    void stopRecord();
    /// Stops and deletes the recorded file; recordCanceled in any case.
    void cancelRecord();
    void onDurationChanged(qint64 milliseconds);
    void onError(const QString& text);

Q_SIGNALS:
    void startUploadFile(const QString& path);
    void recordCanceled();

protected:
    void changeEvent(QEvent* event) override;

private:
    void reset();
    void retranslate();
    /// The recorder has no recording running or being finished.
    bool recordingFinished() const;
    /// Hands the finished recording over for upload, or reports that it has no file.
    void sendRecording();

    AudioRecorder* m_recorder = nullptr;
    QString m_lastSent;
    bool m_sendWhenFinished = false; ///< Stop was pressed; the file goes once it is finished
    QFontIconButton* m_buttonCancel = nullptr;
    QFrame* m_frameMain = nullptr;
    DotBlinking* m_redDot = nullptr;
    QLabel* m_labelDuration = nullptr;
    QFontIconButton* m_buttonSend = nullptr;
};
