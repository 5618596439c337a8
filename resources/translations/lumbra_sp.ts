<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Seleccionar una imagen de textura</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>¿Interrumpir el procesamiento de la imagen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Imagen de textura (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Seleccionar textura propia</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>¿Sobrescribir este ajuste?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>¿Eliminar este ajuste?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra convierte una foto en un dibujo a lápiz.&lt;br&gt;&lt;br&gt;1. Abra una foto (doble clic en la vista vacía).&lt;br&gt;2. Ajuste las opciones; el rectángulo muestra una vista previa.&lt;br&gt;3. Ejecutar dibuja toda la imagen; después guárdela o imprímala.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Opciones&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Las páginas de opciones del dibujo. Señale un control para leer su ayuda.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>No se puede abrir esta imagen: su tipo de muestras no se puede redimensionar.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>No se puede devolver el dibujo al tamaño de la imagen: su tipo de muestras no se puede redimensionar.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>No se pudo abrir la impresora.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>No se pudo escribir el archivo PDF:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Imprimir en un archivo &amp;PDF...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>No se pudo iniciar ningún navegador web para mostrar la ayuda. Abra este archivo en un navegador web:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Abrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Salir de TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;jecutar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>A&amp;yuda de Lumbra</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>Sitio web de TAVIL</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>Acerca de &amp;Lumbra</translation>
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
        <translation>Abrir imagen</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Guardar imagen como</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostrar trazos</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Acerca del programa</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Elegir idioma</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Zona de efecto</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Zona sin efecto</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Lápiz verde</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Tamaño del pincel</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Tamaño del pincel</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Cargar su textura en TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Volver a los parámetros</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Elegir textura</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Lienzo</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Efectos</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Acuarela</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Carboncillo</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Coloración</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Trazos</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Lápiz de color</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Ángulo</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Long. mín.</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Long. máx.</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Intensidad de medios tonos</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Sombreado de medios tonos</translation>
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
        <translation>Escala de grises</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Orden del desenfoque:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Método de desenfoque:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gaussiano</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Movimiento</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Desenfoque gaussiano</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Radio, píxeles</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Desenfoque de movimiento</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Ángulo, grados</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Alcance, píxeles</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Desenfoque radial</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantidad</translation>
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
        <translation>Fuente</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Cursiva</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Negrita</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Subrayado</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Anchura, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Halo</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Usar lienzo</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Propiedades de la textura</translation>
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
        <translation>Repetición</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Reflejo</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Generación</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Aplicación de la textura</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Relieve</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Visibilidad de la textura</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Distorsión</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mostrar trazos&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Muestra u oculta las marcas de lápiz sobre la imagen.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Deshacer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Deshace la última marca de lápiz.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Rehacer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Restaura la última marca deshecha.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mover&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Arrastre la imagen para moverla en la vista.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zona de efecto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte las partes de la imagen que debe cubrir el dibujo.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zona sin efecto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte las partes de la imagen que deben quedar intactas.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zona de desenfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pinte las partes de la foto que deben desenfocarse.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Borrador&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Borra las marcas de lápiz donde pinta.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Los ajustes principales del dibujo: efectos y trazos.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fondo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elija cómo se combina el dibujo con la foto y cómo se desenfoca el fondo.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Añade una firma al dibujo.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lienzo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Coloca el dibujo sobre una textura de papel o lienzo con relieve.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Acuarela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Suaviza los tonos de la foto antes de dibujar, como una acuarela.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Carboncillo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dibuja con trazos más anchos y gruesos, como el carboncillo.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Coloración&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Tiñe el dibujo con los colores de la foto.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lápiz de color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dibuja los trazos con los colores de la foto en lugar de grafito.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ángulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dirección de los trazos del sombreado, en grados.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El grosor de los trazos.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Long. mín./Long. máx.&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Fija la longitud mínima y máxima de los trazos.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensidad de medios tonos&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lo oscuro que se dibuja el sombreado de los medios tonos.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sombreado de medios tonos&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cuánto de los medios tonos se cubre con sombreado.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Nitidez&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Resalta los detalles finos y los bordes de la foto.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Elegir modo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: sin fondo.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: solo las zonas marcadas se dibujan.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: una parte de la foto se desenfoca.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Escala de grises&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El dibujo queda gris y la foto conserva sus colores.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Orden del desenfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elige qué se desenfoca: la foto bajo el dibujo, la foto o el dibujo.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Método de desenfoque&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elige cómo se desenfoca el fondo.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desenfoque gaussiano&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Un desenfoque suave y uniforme en todas direcciones.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radio&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La intensidad del desenfoque, en píxeles.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desenfoque de movimiento&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desenfoca en una dirección, como si la cámara se moviera.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ángulo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dirección del movimiento, en grados.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Alcance&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Hasta dónde llega el movimiento, en píxeles.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Desenfoque radial&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Desenfoca alrededor del centro: en giro o en zoom.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Cantidad&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La intensidad del desenfoque radial.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Elegir modo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Giro desenfoca en círculos; Zoom, en líneas desde el centro.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usar texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Muestra la firma y la añade al resultado guardado.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El texto de la firma, hasta 200 caracteres.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fuente&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La fuente de la firma.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Familia de fuente&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elija la familia de fuente de la firma.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Cursiva&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escribe la firma en cursiva.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Negrita&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Escribe la firma en negrita.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamaño&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El tamaño de las letras.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Anchura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Hace las letras más estrechas o más anchas, en porcentaje.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Los colores del texto y de su contorno.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El color de las letras. Haga clic para cambiarlo.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Contorno&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El color del halo de las letras. Clic derecho para quitarlo.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Halo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La anchura del halo alrededor de las letras.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Posición&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dónde va la firma: elija un lado y una esquina.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usar lienzo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Coloca el dibujo sobre la textura elegida abajo.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Textura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La textura elegida. Haga doble clic para elegir otra.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Escala&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El tamaño de la textura, en porcentaje.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Repetición&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repite la textura una junto a otra.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reflejo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repite la textura reflejada, sin costuras visibles.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Generación&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Crea una textura nueva a partir de trozos, sin repetición visible.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fuente de luz&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Arrastre el punto para elegir de dónde viene la luz.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Brillo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El brillo de la textura.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Relieve&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cuánto resalta el relieve de la textura.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Visibilidad de la textura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cuánto se ve la textura a través del dibujo.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Distorsión&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cuánto deforma el relieve los trazos.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tamaño del pincel&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;El tamaño del lápiz, en píxeles.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lista de ajustes&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elija un ajuste: un conjunto de opciones guardado.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Guardar ajuste&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Guarda las opciones actuales como ajuste.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Eliminar ajuste&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elimina el ajuste elegido.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Restablecer ajuste&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Devuelve todas las opciones al ajuste elegido.</translation>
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
        <translation>Lumbra &amp; Desenfoque</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Dibujo sobre desenfoque</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Desenfocar foto</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Desenfocar dibujo</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>El patrón solo puede ser JPEG, BMP, TIFF o PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Error al cargar la imagen de textura</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Se quitará la textura. ¿Está seguro?</translation>
    </message>
</context>
</TS>
