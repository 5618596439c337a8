<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Выберите изображение текстуры</translation>
    </message>
</context>
</TS>
