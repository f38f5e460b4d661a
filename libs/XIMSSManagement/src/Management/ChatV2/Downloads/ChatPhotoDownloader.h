#pragma once

// A group chat's photo from the chat helper page ("getChatPhoto").

#include "Agent/Connection/IHttpApi.h"

#include <QPixmap>

namespace ChatV2 {

class ChatPhotoDownloader : public IHttpApi
{
    Q_OBJECT

public:
    ChatPhotoDownloader(const XIMSSConnectionInfo& info, const QString& chatName);

    /// The largest photo decoded; larger data give a null pixmap.
    static constexpr qint64 MaxPhotoBytes = 16 * 1024 * 1024;
    /// The longest side a photo is decoded at; a larger one is decoded scaled down to it.
    static constexpr int MaxDecodedSide = 1024;

    bool hasPixmap() const { return !pixmap().isNull(); }
    /// The downloaded image at the display's pixel ratio; null when the data do not decode.
    QPixmap pixmap() const;
    /// @p data decoded as an image of any format Qt reads, after a size check, with no side above
    /// MaxDecodedSide (before @p ratio is applied), at @p ratio.
    static QPixmap decode(const QByteArray& data, double ratio, bool scale);

protected:
    QString operation() const override { return QStringLiteral("getChatPhoto"); }
    QJsonObject params() const override;

private:
    QString m_chatName;
};

} // namespace ChatV2
