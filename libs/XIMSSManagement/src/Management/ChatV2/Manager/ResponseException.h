#pragma once

// The failures a chat operation's future carries.

#include <QException>
#include <QString>

namespace ChatV2 {

/// The service refused the command, or its transport failed: one text, "Unknown Error" unless
/// another is given.
class ResponseException : public QException
{
public:
    ResponseException() = default;
    explicit ResponseException(QString text)
        : m_text(std::move(text))
    {
    }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    void raise() const override { throw *this; }
    ResponseException* clone() const override { return new ResponseException(*this); }

private:
    QString m_text = QStringLiteral("Unknown Error");
};

/// The command got no answer from the service: its transport failed on every attempt, so
/// whether it arrived is unknown. A ResponseException, so that handlers of refusals see it; those
/// that tell a passing failure from a refusal catch this type first.
class TransportException : public ResponseException
{
public:
    using ResponseException::ResponseException;
    void raise() const override { throw *this; }
    TransportException* clone() const override { return new TransportException(*this); }
};

/// The fetch worked but gave no image that can be shown.
class NullPhotoException : public QException
{
public:
    void raise() const override { throw *this; }
    NullPhotoException* clone() const override { return new NullPhotoException(*this); }
};

} // namespace ChatV2
