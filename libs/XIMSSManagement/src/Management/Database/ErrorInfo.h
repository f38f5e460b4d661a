#pragma once

#include <QDebug>
#include <QSqlError>
#include <QString>

/// A database error with a fixed one-line text, as logs and notifications show it.
class DBErrorInfo
{
public:
    explicit DBErrorInfo(const QSqlError& error = QSqlError());

    QSqlError error() const { return _error; }
    /// Replaces the error, but only with a valid one; otherwise warns and keeps it.
    void setError(const QSqlError& error);
    /// "Error type: '…'; Database text: '…'; Driver text: '…'; Native error code: '…'; Text: '…'"
    QString toQString() const;
    bool isValid() const { return _error.isValid(); }
    bool isEmpty() const { return _error.type() == QSqlError::NoError; }

private:
    QSqlError _error;
};

/// A plain-text error that widgets hand to the notification layer.
class GenericErrorInfo
{
public:
    explicit GenericErrorInfo(const QString& text = QString());

    QString text() const { return _text; }
    /// Replaces the text, but only with a non-empty one; otherwise warns and keeps it.
    void setText(const QString& text);
    /// "Error text: '…'"
    QString toQString() const;
    bool isEmpty() const { return _text.isEmpty(); }

private:
    QString _text;
};

QDebug operator<<(QDebug debug, const DBErrorInfo& error);
