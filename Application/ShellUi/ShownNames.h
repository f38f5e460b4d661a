#pragma once

// Names from others for the client's QML ("Kestrune.Names" Names 1.0, a singleton of each
// engine): drawn as the widgets draw them (WithoutBidiControls()), so that a name's bidirectional
// formatting characters cannot make it read as something else ("Carol" U+202E "fdp.exe" read
// "Carol exe.pdf").

#include <QObject>
#include <QString>

class ShownNames : public QObject
{
    Q_OBJECT

public:
    explicit ShownNames(QObject* parent = nullptr);

    /// Makes "Kestrune.Names" known to QML, once (GUI thread): the shell's registration does it,
    /// and so does every view that loads a file importing it, so that such a view works also
    /// where the shell's registration has not run (a module embedded on its own).
    static void registerType();

    /// @p name as it is drawn; the name itself (for links, cards and searches) stays as it came.
    Q_INVOKABLE QString shown(const QString& name) const;
};
