<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>テクスチャ画像を選択</translation>
    </message>
</context>
</TS>
