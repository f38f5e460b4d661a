#pragma once

// A plan of chat actions for the headless chat driver, one a line, fields separated by tabs:
//
//   send     <chat>  <text>
//   edit     <chat>  <body of the message>  <new text>
//   delete   <chat>  <body of the message>  [everyone]
//   forward  <chat>  <body of the message>  <target chat>
//   type     <chat>
//   group    <subject>  <user names, separated by commas>   (a new group)
//
// Messages are named by their body, as the user sees them. Empty lines and lines starting with
// "#" are skipped. The crash-consistency harness writes plans and reads them back to check what
// the server holds in the end.

#include <QList>
#include <QString>

#include <optional>

struct ChatPlan
{
    enum class Kind { Send, Edit, Delete, Forward, Type, Group };

    struct Action
    {
        Kind kind = Kind::Send;
        /// The chat; for a new group, its subject.
        QString chat;
        /// The text to send, or the body of the message acted on; for a new group, its users
        /// separated by commas.
        QString text;
        /// The new text of an edit, or the target chat of a forward.
        QString argument;
        /// A deletion for everyone.
        bool everyone = false;
    };

    QList<Action> actions;

    [[nodiscard]] static std::optional<ChatPlan> parse(const QString& text);
    [[nodiscard]] static std::optional<ChatPlan> load(const QString& path);
    QString toText() const;
};
