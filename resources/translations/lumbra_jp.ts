<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>テクスチャ画像を選択</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>画像処理を中断しますか?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>テクスチャ画像 (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>ユーザーテクスチャを選択</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>このプリセットを上書きしますか?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>このプリセットを削除しますか?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra は写真を鉛筆画に変えます。&lt;br&gt;&lt;br&gt;1. 写真を開きます (空のビューをダブルクリック)。&lt;br&gt;2. 設定を調整します。四角形の中にプレビューが表示されます。&lt;br&gt;3. 「実行」で画像全体を描き、保存または印刷します。</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;オプション&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画の設定ページです。項目を指すとここに説明が表示されます。</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>この画像を開けません：サンプル形式をリサイズできません。</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>描画を画像の元のサイズに戻せません：サンプル形式をリサイズできません。</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>プリンターを開けませんでした。</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>PDF ファイルを書き込めませんでした:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>PDF ファイルに印刷(&amp;F)...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>ヘルプを表示するための Web ブラウザーを起動できませんでした。このファイルを Web ブラウザーで開いてください:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開く(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>印刷(&amp;P)</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>TAVIL Lumbra を終了</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>実行(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>Lumbra ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>TAVIL のウェブサイト</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>Lumbra について(&amp;L)</translation>
    </message>
</context>
<context>
    <name>PluginUIClass</name>
    <message>
        <source>PluginUI</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Load image from file</source>
        <translation>画像を開く</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>名前を付けて画像を保存</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>ストロークを表示</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>このプログラムについて</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>言語を選択</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>終了</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>効果範囲ツール</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>効果なし範囲ツール</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>緑の鉛筆</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>後</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>ブラシのサイズ</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>ブラシのサイズ</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>独自のテクスチャを TAVIL Lumbra に読み込む</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>パラメーターに戻る</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>テクスチャを選択</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>キャンバス</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>効果</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>水彩</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>木炭</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>ストローク</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>色鉛筆</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>最短</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>最長</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>中間調の濃さ</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>中間調のハッチング</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>シャープ</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>モード:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>ぼかしの順序:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>ぼかしの方法:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>ガウス</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>モーション</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>放射状</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>ガウスぼかし</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>半径 (ピクセル)</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>モーションぼかし</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>角度 (度)</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>距離 (ピクセル)</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>放射状ぼかし</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>量</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>方法:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>テキストを使う</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下線</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>幅 (%)</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>縁取り</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>光彩</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>キャンバスを使う</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>テクスチャのプロパティ</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>テクスチャ</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>スケール</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>繰り返し</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>テクスチャの適用</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>浮き彫り</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>テクスチャの表れ方</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>ゆがみ</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ストロークを表示&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;画像の上に描いた鉛筆の印を表示または非表示にします。</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;元に戻す&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;最後の鉛筆の印を取り消します。</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;やり直し&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;最後に取り消した印を元に戻します。</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;移動&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;画像をドラッグして表示位置を動かします。</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;効果範囲ツール&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画にしたい部分をなぞって塗ります。</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;効果なし範囲ツール&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;そのまま残したい部分をなぞって塗ります。</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ぼかし範囲ツール&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ぼかしたい部分をなぞって塗ります。</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;消しゴム&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;なぞった部分の鉛筆の印を消します。</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;鉛筆画の主な設定: 効果とストローク。</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;背景&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画と写真の組み合わせ方と背景のぼかし方を選びます。</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テキスト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画に署名を加えます。</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;キャンバス&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画を紙やキャンバスの質感の上に浮き彫りで重ねます。</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;水彩&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描く前に写真の階調をなめらかにし、水彩のような柔らかさを出します。</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;木炭&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;木炭のように太く粗いストロークで描きます。</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;彩色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;写真の色で描画に色を付けます。</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;色鉛筆&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;黒鉛の代わりに写真の色でストロークを描きます。</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;角度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ハッチングの向き (度)。</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ストロークの太さ。</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;最短/最長&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ストロークの長さの範囲を決めます。</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;中間調の濃さ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;中間調のハッチングの濃さ。</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;中間調のハッチング&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;中間調をどれだけハッチングで覆うか。</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;シャープ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;写真の細部と輪郭を際立たせます。</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;モードの選択&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: 背景の設定は使いません。&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: 指定した部分だけを描画にします。&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: 写真の一部をぼかします。</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;グレースケール&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画はグレーのまま、周りの写真は色を保ちます。</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ぼかしの順序&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ぼかす対象を選びます: 描画の下の写真、写真、描画。</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ぼかしの方法&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;背景のぼかし方を選びます。</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ガウスぼかし&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;全方向に均一な柔らかいぼかし。</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;半径&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;ぼかしの強さ (ピクセル)。</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;モーションぼかし&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;カメラが動いたように一方向にぼかします。</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;角度&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;動きの向き (度)。</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;距離&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;動きの距離 (ピクセル)。</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;放射状ぼかし&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;画像の中心の周りを回転またはズームでぼかします。</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;量&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;放射状ぼかしの強さ。</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;モードの選択&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;回転は円に沿って、ズームは中心からの線に沿ってぼかします。</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テキストを使う&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名を表示し、保存や印刷の結果に加えます。</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テキスト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名の文字列 (200 文字まで)。</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;フォント&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名のフォント。</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;フォントファミリー&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名のフォントファミリーを選びます。</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;斜体&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名を斜体にします。</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;太字&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名を太字にします。</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;サイズ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字の大きさ。</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;幅&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字の幅をパーセントで変えます。</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;色&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字と縁取りの色。</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テキスト&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字の色。クリックして選びます。</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;縁取り&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字の周りの光彩の色。右クリックで消します。</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;光彩&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;文字の周りの光彩の幅。</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;位置&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;署名の位置: 辺と角を選びます。</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;キャンバスを使う&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;下で選んだテクスチャの上に描画を重ねます。</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テクスチャ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;選んだテクスチャ。ダブルクリックで別のものを選びます。</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;スケール&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;テクスチャの大きさ (%)。</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;繰り返し&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;テクスチャを並べて繰り返します。</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;反転&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;継ぎ目が見えないよう反転して繰り返します。</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;生成&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;選んだテクスチャの断片から繰り返しの見えない新しいテクスチャを作ります。</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;光源&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;点をドラッグして光の来る方向を決めます。</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;明るさ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;テクスチャの明るさ。</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;浮き彫り&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;テクスチャの凹凸の強さ。</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;テクスチャの表れ方&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;描画を通してテクスチャがどれだけ見えるか。</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ゆがみ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;凹凸によってストロークがどれだけ曲がるか。</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;ブラシのサイズ&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;鉛筆の大きさ (ピクセル)。</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;プリセット一覧&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;保存した設定の組を選びます。</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;プリセットを保存&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;現在の設定をプリセットとして保存します。</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;プリセットを削除&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;選んだプリセットを削除します。</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;プリセットに戻す&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;すべての設定を選んだプリセットに戻します。</translation>
    </message>
</context>
<context>
    <name>comboBlurKind</name>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Lumbra &amp; Photo</source>
        <translation>Lumbra &amp; 写真</translation>
    </message>
    <message>
        <source>Lumbra &amp; Blur</source>
        <translation>Lumbra &amp; ぼかし</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>ぼかしの上に描画</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>写真をぼかす</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>描画をぼかす</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>パターンは JPEG、BMP、TIFF、PNG のいずれかのみです</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>テクスチャ画像を読み込めません</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>テクスチャを消去します。よろしいですか？</translation>
    </message>
</context>
</TS>
