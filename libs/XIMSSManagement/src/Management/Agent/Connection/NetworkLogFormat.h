/*
 * Lets fmt print two enums by name: each formatter looks up the key through Qt's meta-object, puts
 * the scope in front and hands the text to the string_view formatter it inherits from.
 */
#pragma once

// How network values print in log records: as Qt's debug stream names them.

#include "Agent/Connection/XIMSSNetworkManager.h"

#include <QMetaEnum>
#include <QNetworkReply>

#include <fmt/format.h>

template <>
struct fmt::formatter<QNetworkReply::NetworkError> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(QNetworkReply::NetworkError value, FormatContext& ctx) const
    {
        const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(int(value));
        // valueToKey() returns null for a number that is no enumerator; 7777 would print as
        // "QNetworkReply::NetworkError(7777)".
        const std::string text = key ? std::string("QNetworkReply::") + key
                                     : "QNetworkReply::NetworkError(" + std::to_string(int(value)) + ")";
        return fmt::formatter<std::string_view>::format(text, ctx);
    }
};

template <>
struct fmt::formatter<XIMSSNetworkManager::AuthMethod> : fmt::formatter<std::string_view>
{
    template <typename FormatContext>
    auto format(XIMSSNetworkManager::AuthMethod value, FormatContext& ctx) const
    {
        const char* key = QMetaEnum::fromType<XIMSSNetworkManager::AuthMethod>().valueToKey(int(value));
        // A value without a key ends in "?", so its number does not show.
        const std::string text = std::string("XIMSSNetworkManager::AuthMethod::") + (key ? key : "?");
        return fmt::formatter<std::string_view>::format(text, ctx);
    }
};
