<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AboutDlg</name>
    <message>
        <source>Continue</source>
        <translation>続行</translation>
    </message>
</context>
<context>
    <name>QuitDialog</name>
    <message>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>&amp;Don't save</source>
        <translation>保存しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>%1 への変更を保存しますか?</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>変更を保存しますか?</translation>
    </message>
</context>
<context>
    <name>WarningDlgClass</name>
    <message>
        <source>WarningDlg</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Question, Warning or Message</source>
        <translation>質問、警告、またはメッセージ</translation>
    </message>
</context>
<context>
    <name>FileFormat</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Can't load file</source>
        <translation>ファイルを読み込めません</translation>
    </message>
    <message>
        <source>Can't save file</source>
        <translation>ファイルを保存できません</translation>
    </message>
    <message>
        <source>Can't open file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Can't create file</source>
        <translation>ファイルを作成できません</translation>
    </message>
    <message>
        <source>Bad File Format</source>
        <translation>ファイル形式が正しくありません</translation>
    </message>
    <message>
        <source>Canceled by user</source>
        <translation>ユーザーによって取り消されました</translation>
    </message>
    <message>
        <source>Unknown exception</source>
        <translation>不明な例外</translation>
    </message>
    <message>
        <source>Read error!</source>
        <translation>読み込みエラー！</translation>
    </message>
    <message>
        <source>Write error!</source>
        <translation>書き込みエラー！</translation>
    </message>
    <message>
        <source>Seek error!</source>
        <translation>シークエラー！</translation>
    </message>
    <message>
        <source>Bad image size!</source>
        <translation>画像サイズが正しくありません！</translation>
    </message>
    <message>
        <source>Image is too large!</source>
        <translation>画像が大きすぎます！</translation>
    </message>
    <message>
        <source>Unsupported color space!</source>
        <translation>サポートされていない色空間です！</translation>
    </message>
    <message>
        <source>Can not create JpegFileStruct!</source>
        <translation>JpegFileStruct を作成できません!</translation>
    </message>
    <message>
        <source>The colour profile is too large for a JPEG file!</source>
        <translation>カラープロファイルが大きすぎて JPEG ファイルに保存できません!</translation>
    </message>
</context>
<context>
    <name>TavilParamClass</name>
    <message>
        <source>TavilParam</source>
        <translation>TavilParam</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>TavilParamDoubleClass</name>
    <message>
        <source>TavilParamDouble</source>
        <translation>TavilParamDouble</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>PrintDlgClass</name>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>用紙の向き</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>横</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>縦</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>ページに合わせる</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>倍率</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Printer Setup</source>
        <translation>プリンタの設定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>ParamClass</name>
    <message>
        <source>TextLabel</source>
        <translation>ラベル</translation>
    </message>
</context>
<context>
    <name>ParamDblClass</name>
    <message>
        <source>TextLabel</source>
        <translation>ラベル</translation>
    </message>
</context>
</TS>
