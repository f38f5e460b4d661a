<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст</translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation>Имя файла зарезервировано</translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation>Путь к файлу содержит недопустимые символы</translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибки</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Путь пуст</translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation>Размер меньше 0</translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation>Путь недействителен</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>Недостаточно свободного места</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Information title '%1' and text '%2'</source>
        <translation>Информация: заголовок '%1' и текст '%2'</translation>
    </message>
</context>
</TS>
