<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>Path is not valid</source>
        <translation>Путь недействителен (qt)</translation>
    </message>
</context>
</TS>
