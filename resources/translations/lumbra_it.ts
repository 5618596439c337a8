<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Seleziona un'immagine di texture</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompere l&apos;elaborazione dell&apos;immagine?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Immagine della texture (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Seleziona texture personale</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Sovrascrivere questa impostazione?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Eliminare questa impostazione?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra trasforma una foto in un disegno a matita.&lt;br&gt;&lt;br&gt;1. Apri una foto (doppio clic nella vista vuota).&lt;br&gt;2. Regola le opzioni; il rettangolo mostra un&apos;anteprima.&lt;br&gt;3. Esegui disegna tutta l&apos;immagine; poi salvala o stampala.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Opzioni&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Le pagine di opzioni del disegno. Punta un controllo per leggerne la guida.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>Impossibile aprire questa immagine: il suo tipo di campioni non può essere ridimensionato.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>Impossibile riportare il disegno alle dimensioni dell&apos;immagine: il suo tipo di campioni non può essere ridimensionato.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>Impossibile aprire la stampante.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>Impossibile scrivere il file PDF:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Stampa su &amp;file PDF...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>Non è stato possibile avviare un browser web per mostrare la guida. Apri questo file in un browser web:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>S&amp;tampa</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Esci da TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Esegui</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>&amp;Guida di Lumbra</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>Sito web di TAVIL</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>Informazioni su &amp;Lumbra</translation>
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
        <translation>Apri immagine</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Salva immagine con nome</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Mostra tratti</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Esegui</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Informazioni sul programma</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Scegli la lingua</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Sposta</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Area dell&apos;effetto</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Area senza effetto</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Matita verde</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Dimensione pennello</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Dimensione pennello</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preimpostazioni</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Carica la tua texture in TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Libreria</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Torna ai parametri</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Scegli la texture</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Tela</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effetti</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Acquerello</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Carboncino</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Colorazione</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Tratti</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Matita colorata</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angolo</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Lungh. min.</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Lungh. max.</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Intensità dei mezzitoni</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Tratteggio dei mezzitoni</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Modalità:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Scala di grigi</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Ordine sfocatura:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Metodo di sfocatura:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gaussiana</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Movimento</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radiale</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Sfocatura gaussiana</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Raggio, pixel</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Sfocatura di movimento</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Angolo, gradi</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Portata, pixel</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Sfocatura radiale</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensità</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Metodo:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Rotazione</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Usa il testo</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Corsivo</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Grassetto</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Sottolineato</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Larghezza, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contorno</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Alone</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Usa la tela</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Proprietà della texture</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Ripetizione</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Riflessione</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Generazione</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Applicazione della texture</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Rilievo</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Visibilità della texture</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Distorsione</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mostra tratti&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Mostra o nasconde i segni di matita sull&apos;immagine.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Annulla&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Annulla l&apos;ultimo segno di matita.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ripeti&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ripristina l&apos;ultimo segno annullato.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sposta&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Trascina l&apos;immagine per spostarla nella vista.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Area dell&apos;effetto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dipingi le parti dell&apos;immagine che il disegno deve coprire.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Area senza effetto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dipingi le parti dell&apos;immagine che devono restare intatte.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Area di sfocatura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dipingi le parti della foto da sfocare.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Gomma&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Cancella i segni di matita dove dipingi.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Le impostazioni principali del disegno: effetti e tratti.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sfondo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Scegli come il disegno si unisce alla foto e come si sfoca lo sfondo.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Testo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Aggiunge una firma al disegno.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Posa il disegno su una texture di carta o tela in rilievo.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Acquerello&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ammorbidisce i toni della foto prima del disegno, come un acquerello.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Carboncino&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Disegna con tratti più larghi e grossi, come il carboncino.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Colorazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Colora il disegno con i colori della foto.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Matita colorata&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Disegna i tratti con i colori della foto invece della grafite.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angolo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direzione del tratteggio, in gradi.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lo spessore dei tratti.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lungh. min./Lungh. max.&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Stabilisce la lunghezza minima e massima dei tratti.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensità dei mezzitoni&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto è scuro il tratteggio dei mezzitoni.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Tratteggio dei mezzitoni&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanta parte dei mezzitoni viene tratteggiata.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Nitidezza&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Fa risaltare i dettagli fini e i contorni della foto.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Scegli la modalità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: senza sfondo.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: solo le parti segnate diventano disegno.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: una parte della foto viene sfocata.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Scala di grigi&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il disegno resta grigio, la foto mantiene i colori.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ordine sfocatura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sceglie cosa sfocare: la foto sotto il disegno, la foto o il disegno.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Metodo di sfocatura&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sceglie come sfocare lo sfondo.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sfocatura gaussiana&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Una sfocatura morbida e uniforme in ogni direzione.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Raggio&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;intensità della sfocatura, in pixel.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sfocatura di movimento&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sfoca in una direzione, come se la fotocamera si fosse mossa.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angolo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direzione del movimento, in gradi.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Portata&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto si estende il movimento, in pixel.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sfocatura radiale&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sfoca attorno al centro: in rotazione o in zoom.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;intensità della sfocatura radiale.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Scegli la modalità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Rotazione sfoca lungo cerchi, Zoom lungo raggi.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usa il testo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Mostra la firma e la aggiunge al risultato salvato.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Testo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il testo della firma, fino a 200 caratteri.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Carattere&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il carattere della firma.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Famiglia di caratteri&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Scegli la famiglia di caratteri della firma.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Corsivo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Scrive la firma in corsivo.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Grassetto&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Scrive la firma in grassetto.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Dimensione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dimensione delle lettere.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Larghezza&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Rende le lettere più strette o più larghe, in percentuale.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Colore&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;I colori del testo e del suo contorno.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Testo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il colore delle lettere. Fai clic per cambiarlo.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Contorno&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Il colore dell&apos;alone delle lettere. Clic destro per toglierlo.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Alone&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La larghezza dell&apos;alone attorno alle lettere.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Posizione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dove va la firma: scegli un lato e un angolo.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Usa la tela&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Posa il disegno sulla texture scelta sotto.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La texture scelta. Fai doppio clic per sceglierne un&apos;altra.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Scala&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dimensione della texture, in percentuale.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ripetizione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ripete la texture affiancata.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Riflessione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ripete la texture a specchio, senza giunture visibili.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Generazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Crea una nuova texture da pezzi di quella scelta, senza ripetizioni visibili.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sorgente di luce&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Trascina il punto per scegliere da dove arriva la luce.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Luminosità&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La luminosità della texture.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Rilievo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto risalta il rilievo della texture.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Visibilità della texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto la texture traspare dal disegno.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Distorsione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Quanto il rilievo deforma i tratti.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Dimensione pennello&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La dimensione della matita, in pixel.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Elenco preimpostazioni&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Scegli una preimpostazione: un insieme di opzioni salvato.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Salva preimpostazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Salva le opzioni attuali come preimpostazione.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Elimina preimpostazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Elimina la preimpostazione scelta.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ripristina preimpostazione&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Riporta tutte le opzioni alla preimpostazione scelta.</translation>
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
        <translation>Lumbra &amp; Sfocatura</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Disegno su sfocatura</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Sfoca la foto</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Sfoca il disegno</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>Il motivo può essere solo JPEG, BMP, TIFF o PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Errore nel caricamento dell'immagine della texture</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>La texture verrà rimossa. Sei sicuro?</translation>
    </message>
</context>
</TS>
