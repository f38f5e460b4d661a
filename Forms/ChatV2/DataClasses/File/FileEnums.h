#pragma once

// The value lists QML reads about attachments and sent messages: "State" and "Error" of
// "Kestrune.File", "Error" of "Kestrune.Message".

#include <QMetaType>
#include <QObject>

class FileState
{
    Q_GADGET

public:
    enum class Value : qint32 { Normal = 0, Upload = 1, Download = 2, Success = 3, Fail = 4 };
    Q_ENUM(Value)
};

class FileError
{
    Q_GADGET

public:
    enum class Value : qint32 {
        NoError = 0,
        LocalFileDoesNotExist = 1,
        RemoteFileDoesNotExist = 2,
        StorageFileDoesNotExist = 3,
        FileIsTooBig = 4,
        UnknownError = 5,
    };
    Q_ENUM(Value)
};

class MessageError
{
    Q_GADGET

public:
    enum class Value : qint32 {
        NoError = 0,
        FileDoesNotExists = 1,
        UnknownFileError = 2,
        OperationProhibited = 3,
        CharacterLimit = 4,
        UnknownError = 5,
    };
    Q_ENUM(Value)
};

Q_DECLARE_METATYPE(FileState::Value)
Q_DECLARE_METATYPE(FileError::Value)
Q_DECLARE_METATYPE(MessageError::Value)
