<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Selecionar uma imagem de textura</translation>
    </message>
</context>
</TS>
