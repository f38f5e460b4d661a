#pragma once

// What the chat widget tests share: a fixed clock (Wednesday 11 March 2026, 15:00 UTC), an
// English locale in UTC, an account's bridge of no server (alice's session) with chats and
// messages built in a line, and the pixels of painted widgets.

#include "../ChatModelsTestSupport.h"

#include "ChatV2/Attachment.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/Utils/Utils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QImage>
#include <QLayout>
#include <QLocale>
#include <QTimeZone>
#include <QWidget>

namespace ChatWidgetsTest {

using namespace ChatModelsTest;

inline QDateTime now()
{
    return QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
}

/// English texts, the UTC zone and the fixed clock for the date texts.
inline void fixEnvironment()
{
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Utils::setCurrentDateTimeSource([] { return now(); });
    ThemeManager::instance();
    LibFontAwesome::InitializeResources();
}

inline QColor colour(ColorName role)
{
    return ThemeManager::instance()->color(role);
}

inline bool sameRgb(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

/// The widget painted into an image at its own size (device pixel ratio 1).
inline QImage render(QWidget& widget)
{
    widget.ensurePolished();
    if (QLayout* layout = widget.layout()) {
        layout->activate();
    }
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

inline ChatV2::Attachment file(const QString& name, const QString& type, qint64 size = 10, bool voice = false)
{
    ChatV2::Attachment attachment;
    attachment.name = name;
    attachment.fileId = name;
    attachment.type = type;
    attachment.size = size;
    if (voice) {
        attachment.audioMessage = true;
    }
    return attachment;
}

/// A link over the first character of its message's text (a link the text does not show is none).
inline ChatV2::TextObject link(const QString& address)
{
    ChatV2::TextObject object;
    object.type = ChatV2::TextObject::link;
    object.src = address;
    object.length = 1;
    return object;
}

} // namespace ChatWidgetsTest
