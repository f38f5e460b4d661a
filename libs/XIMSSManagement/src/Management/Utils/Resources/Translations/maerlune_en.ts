<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>PathValidator</name>
    <message>
        <source>No Error</source>
        <translation>No Error</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Path is empty</translation>
    </message>
    <message>
        <source>File name is reserved</source>
        <translation>File name is reserved</translation>
    </message>
    <message>
        <source>File path contains illegal symbols</source>
        <translation>File path contains illegal symbols</translation>
    </message>
</context>
<context>
    <name>FileSizeValidator</name>
    <message>
        <source>No Error</source>
        <translation>No Error</translation>
    </message>
    <message>
        <source>Path is empty</source>
        <translation>Path is empty</translation>
    </message>
    <message>
        <source>Available size is less than 0</source>
        <translation>Available size is less than 0</translation>
    </message>
    <message>
        <source>Path is not valid</source>
        <translation>Path is not valid</translation>
    </message>
    <message>
        <source>No space available</source>
        <translation>No space available</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Information title '%1' and text '%2'</source>
        <translation>Information title '%1' and text '%2'</translation>
    </message>
</context>
<context>
    <name>TaskWidget</name>
    <message>
        <source>Копилка</source>
        <translation>Taskbox</translation>
    </message>
</context>
<context>
    <name>ContactsWidget</name>
    <message numerus="yes">
        <source>Displaying %n peers</source>
        <translation>
            <numerusform>Displaying %n peer</numerusform>
            <numerusform>Displaying %n peers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %n peers</source>
        <translation>
            <numerusform>Found %n peer</numerusform>
            <numerusform>Found %n peers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Found %1 out of %n peers</source>
        <translation>
            <numerusform>Found %1 out of %n peer</numerusform>
            <numerusform>Found %1 out of %n peers</numerusform>
        </translation>
    </message>
</context>
</TS>
