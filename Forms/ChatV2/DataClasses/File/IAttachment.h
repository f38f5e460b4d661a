#pragma once

// The transfer object behind an attachment: its state, error, progress and the local path of
// its running or last transfer. Shared by the AttachmentItem values that show it; GUI thread.

#include "Forms/ChatV2/DataClasses/File/FileEnums.h"

#include <QObject>
#include <QSize>
#include <QString>

class IAttachment : public QObject
{
    Q_OBJECT

public:
    using State = FileState::Value;

    IAttachment();
    ~IAttachment() override;

    State state() const { return m_state; }
    FileError::Value error() const { return m_error; }
    qint64 progress() const { return m_progress; }

    virtual QString name() const { return QString(); }
    virtual qint64 size() const { return 0; }
    virtual QString id() const { return QString(); }
    virtual QString path() const { return QString(); }
    virtual QString type() const { return QString(); }
    virtual QSize resolution() const { return QSize(); }
    virtual bool isVoiceMessage() const { return false; }
    virtual void start(const QString& path) { Q_UNUSED(path) }
    virtual void retry() { }
    virtual void stop() { }
    virtual bool isNull() const { return true; }

    /// The send action's mark on a file it could not send: Fail, then the error.
    void markFailed(FileError::Value error);

Q_SIGNALS:
    void progressChanged(qint64 value);
    void stateChanged(IAttachment::State value);
    void success();
    void fail();

protected:
    /// Emits stateChanged also when the value stays.
    void setState(State state);
    void setError(FileError::Value error) { m_error = error; }
    void setProgress(qint64 progress);

    QString m_transferPath;

private:
    State m_state = State::Normal;
    FileError::Value m_error = FileError::Value::NoError;
    qint64 m_progress = 0;
};
