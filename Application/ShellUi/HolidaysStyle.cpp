/*
 * Picks the holiday look for one date from a JSON file and keeps it for the shell and QML. The
 * constructors run init(), which goes from language to holiday to light or dark look and stores
 * the values of the first holiday that covers the date. When something on that way is missing, the
 * object stays invalid with empty values. The file is read once per object, so a later change of
 * date, language or look does not alter it.
 */
#include "Application/ShellUi/HolidaysStyle.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/OverlayWidget.h"
#include "Logging/Logger.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/PixmapManipulation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QToolButton>

namespace {

QMutex g_instanceMutex;
HolidaysStyle* g_instance = nullptr;

QColor colorFrom(const QString& text)
{
    QColor color;
    // An empty text gives an invalid QColor, which tells "not configured" from a real colour.
    if (!text.isEmpty()) {
        color.setNamedColor(text);
    }
    return color;
}

} // namespace

HolidaysStyle* HolidaysStyle::instance()
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance) {
        g_instance = new HolidaysStyle();
    }
    return g_instance;
}

HolidaysStyle::HolidaysStyle(QObject* parent)
    : HolidaysStyle(QDate::currentDate(), parent)
{
}

HolidaysStyle::HolidaysStyle(const QDate& today, QObject* parent)
    : QObject(parent)
{
    init(today);
}

QString HolidaysStyle::fullPath(const QString& path)
{
    const QString folder = QCoreApplication::applicationDirPath();
    // Paths with and without a leading slash give the same result: "/a.png" and "a.png" both
    // become the folder plus "/a.png".
    return path.startsWith(QLatin1Char('/')) ? QString(folder + path) : QString(folder + QLatin1Char('/') + path);
}

bool HolidaysStyle::isActivated() const
{
    // The setting is read at each call, so switching it takes effect without reading the file
    // again; if unset it counts as on.
    return m_valid && GuiApplicationSettings::instance()->value(QStringLiteral("HolidaysStyle"), true).toBool();
}

void HolidaysStyle::init(const QDate& today)
{
    // Seasonal looks are optional: a program without the file simply has none.
    const QString config = fullPath(QStringLiteral("Holidays/HolidaysConfigFile.json"));
    if (!QFileInfo::exists(config)) {
        return;
    }
    const QString text = AppUtils::FileSystem::textFileContent(config);
    if (text.isEmpty()) {
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        static const Kestrune::Logger logger;
        KLOG_CRITICAL(logger, "HolidaysConfigFile parser error {} offset {}", int(error.error), error.offset);
        return;
    }
    auto* settings = GuiApplicationSettings::instance();
    const QString language
        = settings->value(QStringLiteral("Language"), QLocale::languageToString(QLocale::system().language()))
              .toString();
    const QString look = settings->value(QStringLiteral("SettingsWidget/Style"), 0).toInt() != 0
        ? QStringLiteral("dark")
        : QStringLiteral("light");
    const QJsonObject languageObject = document.object().value(language).toObject();
    if (languageObject.isEmpty()) {
        return;
    }
    for (const QJsonValue& entry : languageObject.value(QStringLiteral("holidays")).toArray()) {
        const QJsonObject holiday = entry.toObject();
        const QDate first
            = QDate::fromString(holiday.value(QStringLiteral("date")).toString(), QStringLiteral("dd.MM.yyyy"));
        // The last day is included, so a duration of 3 from 30.12.2024 covers four days, up to
        // 02.01.2025. A missing duration counts as 0 and gives a single day.
        const QDate last = first.addDays(holiday.value(QStringLiteral("duration")).toInt());
        // Each entry overwrites the flag, so the loop must stop at the first match, or a later
        // entry would clear it. A date that cannot be read is invalid and never matches.
        m_valid = first.isValid() && first <= today && today <= last;
        if (!m_valid) {
            continue;
        }
        const QJsonObject looks = holiday.value(look).toObject();
        const auto path = [&looks](const char* key) {
            const QString value = looks.value(QLatin1String(key)).toString();
            // An empty value must stay empty, since fullPath() would turn it into the program's
            // folder.
            return value.isEmpty() ? QString() : fullPath(value);
        };
        m_splash = QPixmap(path("SplashScreen"));
        m_chatBackground = path("ChatBackground");
        m_chatTextColor = colorFrom(looks.value(QStringLiteral("ChatTextColor")).toString());
        m_sidebarColor = colorFrom(looks.value(QStringLiteral("SidebarColor")).toString());
        const QString icon = path("CardButtonIcon");
        // A null icon tells restyleCardButton() that there is none to show.
        m_cardButtonIcon = icon.isEmpty() ? QIcon() : QIcon(icon);
        m_cardButtonText = looks.value(QStringLiteral("CardButtonText")).toString();
        m_cardImage = QPixmap(path("CardImage"));
        break;
    }
}

void HolidaysStyle::restyleCardButton(QToolButton* button)
{
    if (!button) {
        return;
    }
    button->setVisible(isActivated() && (!m_cardButtonText.isEmpty() || !m_cardButtonIcon.isNull()));
    button->setText(m_cardButtonText);
    button->setIcon(m_cardButtonIcon);
    connect(button, &QToolButton::clicked, this, [this, button] {
        QWidget* window = button->window();
        // Scaling works on a copy, so each click starts again from the full picture.
        QPixmap picture = m_cardImage;
        if (picture.height() > window->height() || picture.width() > window->width()) {
            picture = PixmapManipulation::Scale(picture, window->size());
        }
        auto* label = new QLabel();
        label->setPixmap(picture);
        // A pixmap's size is in device pixels and a widget's is not: 800 by 600 at a ratio of 2
        // needs a label of 400 by 300.
        label->setFixedSize(picture.size() / picture.devicePixelRatio());
        auto* overlay = new OverlayWidget(label, window);
        overlay->setStretchWidth(false);
        overlay->setMarginsEnabled(false);
        overlay->show();
    });
}
