<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Selecionar uma imagem de textura</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interromper o processamento da imagem?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Imagem de textura (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Selecionar textura própria</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Substituir esta predefinição?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Excluir esta predefinição?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra transforma uma foto em um desenho a lápis.&lt;br&gt;&lt;br&gt;1. Abra uma foto (clique duas vezes na vista vazia).&lt;br&gt;2. Ajuste as opções; o retângulo mostra uma prévia.&lt;br&gt;3. Executar desenha a imagem inteira; depois salve ou imprima.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Opções&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;As páginas de opções do desenho. Aponte para um controle para ler a ajuda.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>Não é possível abrir esta imagem: o seu tipo de amostras não pode ser redimensionado.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>Não é possível repor o desenho no tamanho da imagem: o seu tipo de amostras não pode ser redimensionado.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>Não foi possível abrir a impressora.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>Não foi possível gravar o arquivo PDF:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Imprimir em arquivo &amp;PDF...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>Não foi possível iniciar um navegador da web para mostrar a ajuda. Abra este arquivo em um navegador da web:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salvar</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Sair do TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;xecutar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>Aj&amp;uda do Lumbra</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>Site da TAVIL</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>Sobre o &amp;Lumbra</translation>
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
        <translation>Abrir imagem</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salvar imagem como</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostrar traços</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Sobre o programa</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Escolher idioma</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Área do efeito</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Área sem efeito</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Borracha</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Lápis verde</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Depois</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Tamanho do pincel</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Tamanho do pincel</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carregar sua textura no TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Voltar aos parâmetros</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Escolher textura</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fundo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efeitos</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Aquarela</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Carvão</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Coloração</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Traços</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Lápis de cor</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ângulo</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Compr. mín.</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Compr. máx.</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Intensidade dos meios-tons</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Hachura dos meios-tons</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Modo:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Tons de cinza</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Ordem do desfoque:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Método de desfoque:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gaussiano</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Movimento</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Desfoque gaussiano</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Raio, pixels</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Desfoque de movimento</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Ângulo, graus</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Alcance, pixels</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Desfoque radial</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensidade</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Método:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Giro</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Usar texto</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Itálico</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Negrito</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sublinhado</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Largura, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Cor</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Usar tela</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Propriedades da textura</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textura</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Repetição</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Reflexo</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Geração</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Aplicação da textura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brilho</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Relevo</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Visibilidade da textura</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Distorção</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mostrar traços&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Mostra ou oculta as marcas de lápis sobre a imagem.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desfazer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desfaz a última marca de lápis.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Refazer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Restaura a última marca desfeita.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mover&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Arraste a imagem para movê-la na vista.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Área do efeito&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte as partes da imagem que o desenho deve cobrir.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Área sem efeito&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte as partes da imagem que devem ficar intactas.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Área de desfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte as partes da foto que devem ser desfocadas.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Borracha&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Apaga as marcas de lápis onde você pinta.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;As configurações principais do desenho: efeitos e traços.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fundo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escolha como o desenho se combina com a foto e como o fundo é desfocado.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Adiciona uma assinatura ao desenho.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Coloca o desenho sobre uma textura de papel ou tela com relevo.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Aquarela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Suaviza os tons da foto antes de desenhar, como uma aquarela.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Carvão&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desenha com traços mais largos e grossos, como carvão.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Coloração&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Tinge o desenho com as cores da foto.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lápis de cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desenha os traços com as cores da foto em vez de grafite.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ângulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A direção da hachura, em graus.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A espessura dos traços.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Compr. mín./Compr. máx.&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Define o comprimento mínimo e máximo dos traços.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensidade dos meios-tons&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O quanto a hachura dos meios-tons é escura.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Hachura dos meios-tons&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto dos meios-tons recebe hachura.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Nitidez&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Realça os detalhes finos e os contornos da foto.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Escolher modo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: sem fundo.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: só as partes marcadas viram desenho.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: uma parte da foto é desfocada.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tons de cinza&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O desenho fica cinza e a foto mantém as cores.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ordem do desfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escolhe o que é desfocado: a foto sob o desenho, a foto ou o desenho.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Método de desfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escolhe como o fundo é desfocado.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desfoque gaussiano&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Um desfoque suave e uniforme em todas as direções.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Raio&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A intensidade do desfoque, em pixels.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desfoque de movimento&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desfoca em uma direção, como se a câmera se movesse.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ângulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A direção do movimento, em graus.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Alcance&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Até onde vai o movimento, em pixels.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desfoque radial&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desfoca em torno do centro: em giro ou em zoom.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensidade&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A intensidade do desfoque radial.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Escolher modo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Giro desfoca em círculos; Zoom, em linhas a partir do centro.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usar texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Mostra a assinatura e a adiciona ao resultado salvo.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O texto da assinatura, até 200 caracteres.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fonte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A fonte da assinatura.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Família da fonte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escolha a família da fonte da assinatura.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Itálico&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escreve a assinatura em itálico.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Negrito&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escreve a assinatura em negrito.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamanho&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O tamanho das letras.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Largura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Deixa as letras mais estreitas ou mais largas, em porcentagem.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Cor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;As cores do texto e do contorno.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A cor das letras. Clique para mudar.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Contorno&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A cor do brilho em volta das letras. Clique direito para removê-lo.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Brilho&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A largura do brilho em volta das letras.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Posição&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Onde fica a assinatura: escolha um lado e um canto.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usar tela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Coloca o desenho sobre a textura escolhida abaixo.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Textura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A textura escolhida. Clique duas vezes para escolher outra.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Escala&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O tamanho da textura, em porcentagem.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Repetição&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repete a textura lado a lado.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reflexo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repete a textura espelhada, sem emendas visíveis.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Geração&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cria uma nova textura a partir de pedaços, sem repetição visível.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fonte de luz&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Arraste o ponto para escolher de onde vem a luz.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Brilho&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O brilho da textura.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Relevo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O quanto o relevo da textura se destaca.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Visibilidade da textura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O quanto a textura aparece através do desenho.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Distorção&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O quanto o relevo deforma os traços.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamanho do pincel&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;O tamanho do lápis, em pixels.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lista de predefinições&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escolha uma predefinição: um conjunto de opções salvo.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Salvar predefinição&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Salva as opções atuais como predefinição.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Excluir predefinição&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Exclui a predefinição escolhida.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Redefinir predefinição&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Volta todas as opções à predefinição escolhida.</translation>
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
        <translation>Lumbra &amp; Foto</translation>
    </message>
    <message>
        <source>Lumbra &amp; Blur</source>
        <translation>Lumbra &amp; Desfoque</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Desenho sobre desfoque</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Desfocar foto</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Desfocar desenho</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>O padrão só pode ser JPEG, BMP, TIFF ou PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Erro ao carregar a imagem de textura</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>A textura será removida. Tem certeza?</translation>
    </message>
</context>
</TS>
