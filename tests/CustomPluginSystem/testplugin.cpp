// A custom plug-in as an installation would ship it; built twice under two names.

#include "ICustomPlugin.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

// The plug-in object hands out a label page, made on first request, and a settings object it holds
// by value, which callers must not delete. PLUGIN_NAME supplies the texts, and WITH_SETTINGS
// decides whether the settings are offered or null is returned.
class TestSettings : public ICustomSettingsPlugin
{
public:
    QString name() const override { return QStringLiteral(PLUGIN_NAME " settings"); }
    QString description() const override { return {}; }
    QIcon icon() const override { return {}; }
    QWidget* widget() override { return nullptr; }
    void loadSettings() override { }
    void saveSettings() override { }
};

class TestPlugin : public QObject, public ICustomPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ICustomPlugin_iid)
    Q_INTERFACES(ICustomPlugin)

public:
    QString name() const override { return QStringLiteral(PLUGIN_NAME); }
    QString description() const override { return QStringLiteral("The " PLUGIN_NAME " page"); }
    QIcon icon() const override { return {}; }
    QWidget* widget() override
    {
        // The QPointer turns null when a caller deletes the page, so the next call makes a new
        // label instead of returning a dangling pointer.
        if (!m_page) {
            m_page = new QLabel(name());
        }
        return m_page;
    }
    ICustomSettingsPlugin* settingsPlugin() override { return WITH_SETTINGS ? &m_settings : nullptr; }

private:
    QPointer<QLabel> m_page;
    TestSettings m_settings;
};

#include "testplugin.moc"
