<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Seleccionar una imagen de textura</translation>
    </message>
</context>
</TS>
