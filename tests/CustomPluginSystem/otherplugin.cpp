// A Qt plug-in of some other program: its root object is not a custom plug-in.

#include <QObject>
#include <QtPlugin>

class OtherPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.SomethingElse")
};

#include "otherplugin.moc"
