<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>PathValidator</name>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст (app)</translation>
    </message>
</context>
</TS>
