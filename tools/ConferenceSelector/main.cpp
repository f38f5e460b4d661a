// The conference's pre-join device selector on its own, with the test-pattern camera when no
// other camera is asked for: for trying it by hand and for its pictures.
//
// Usage: ConferenceSelector [--theme <name>] [--join] [--screenshot <file>]
//   --theme       a theme by name ("Light", "Space"); the current one otherwise
//   --join        the join form (a conference of three, started 65 minutes ago)
//   --screenshot  turns the camera on once the devices are loaded, waits for the preview and
//                 writes a picture of the window to the file, then ends

#include "AV/Camera/TestPatternCamera.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"
#include "Conference/Widgets/MediaDeviceSelector.h"
#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption themeOption(
        QStringLiteral("theme"), QStringLiteral("Theme name."), QStringLiteral("name"));
    const QCommandLineOption joinOption(QStringLiteral("join"), QStringLiteral("The join form."));
    const QCommandLineOption shotOption(
        QStringLiteral("screenshot"), QStringLiteral("Write a picture and end."), QStringLiteral("file"));
    parser.addOptions({ themeOption, joinOption, shotOption });
    parser.process(app);

    LibFontAwesome::InitializeResources();
    ThemeManager::registerResources();
    if (qEnvironmentVariableIsEmpty(AV::TestPatternCamera::EnvironmentVariable)) {
        qputenv(AV::TestPatternCamera::EnvironmentVariable, "1");
    }
    AV::installWebRtcVideoPlatform();

    ThemeManager* themes = ThemeManager::instance();
    if (parser.isSet(themeOption)) {
        const auto schemes = themes->themes();
        for (int i = 0; i < schemes.size(); ++i) {
            if (schemes.at(i).name().compare(parser.value(themeOption), Qt::CaseInsensitive) == 0) {
                themes->setCurrentTheme(i);
            }
        }
    }
    app.setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();

    ChatGlobalContext context;
    std::unique_ptr<ChatItem> chat;
    MediaDeviceSelector* selector = nullptr;
    if (parser.isSet(joinOption)) {
        ChatV2::ChatInfo info;
        info.setNPeers(3);
        info.setConferenceData(
            { QStringLiteral("Weekly planning"), QDateTime::currentDateTimeUtc().addSecs(-65 * 60) });
        chat = std::make_unique<ChatItem>(info, context);
        selector = MediaDeviceSelector::forJoin(chat.get(), nullptr);
    } else {
        selector = MediaDeviceSelector::forCreate(nullptr);
    }
    selector->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(selector, &MediaDeviceSelector::cancelClicked, &app, &QApplication::quit);
    QObject::connect(selector, &MediaDeviceSelector::continueClicked, &app,
        [](const AudioDeviceInfo& microphone, const CameraInfo& camera, const ScreenInfo& screen) {
            qInfo() << "Continue:" << microphone << camera.description << screen.title;
            QApplication::quit();
        });
    selector->show();

    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        QObject::connect(selector, &MediaDeviceSelector::devicesLoaded, selector, [selector, file] {
            QTimer::singleShot(0, selector, [selector, file] {
                if (auto* camera = selector->findChild<QAbstractButton*>(QStringLiteral("tbCamera"));
                    camera && camera->isEnabled()) {
                    camera->click();
                }
                // The test camera's first frames, then the picture.
                QTimer::singleShot(1500, selector, [selector, file] {
                    selector->grab().save(file);
                    QApplication::quit();
                });
            });
        });
    }
    const int result = app.exec();
    delete selector;
    return result;
}
