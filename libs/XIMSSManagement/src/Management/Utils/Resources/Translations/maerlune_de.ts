<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Pfad ist leer</translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation>Dateiname ist reserviert</translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation>Dateipfad enthält unzulässige Zeichen</translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Pfad ist leer</translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation>Größe ist kleiner als 0</translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation>Pfad ist ungültig</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Kein Speicherplatz verfügbar</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Information title '%1' and text '%2'</source>
        <translation>Informationstitel '%1' und Text '%2'</translation>
    </message>
</context>
</TS>
