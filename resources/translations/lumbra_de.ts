<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Texturbild auswählen</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Bildbearbeitung abbrechen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Texturbild (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Eigene Textur auswählen</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Diese Vorgabe überschreiben?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Diese Vorgabe löschen?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra macht aus einem Foto eine Bleistiftzeichnung.&lt;br&gt;&lt;br&gt;1. Öffnen Sie ein Foto (Doppelklick in die leere Ansicht).&lt;br&gt;2. Passen Sie die Einstellungen an; das Rechteck zeigt eine Vorschau.&lt;br&gt;3. Mit Ausführen zeichnen Sie das ganze Bild und speichern oder drucken es dann.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Einstellungen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Einstellungen der Zeichnung. Zeigen Sie auf ein Element, um seine Hilfe zu lesen.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>Dieses Bild kann nicht geöffnet werden: Sein Datentyp lässt sich nicht skalieren.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>Die Zeichnung kann nicht auf die Bildgröße zurückgebracht werden: Ihr Datentyp lässt sich nicht skalieren.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>Der Drucker konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>Die PDF-Datei konnte nicht geschrieben werden:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>In &amp;PDF-Datei drucken...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>Es konnte kein Webbrowser gestartet werden, um die Hilfe zu zeigen. Öffnen Sie diese Datei in einem Webbrowser:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>TAVIL Lumbra beenden</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>Lumbra-&amp;Hilfe</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>TAVIL-Website</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>Über &amp;Lumbra</translation>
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
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Striche zeigen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Sprache wählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Effektbereich</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Bereich ohne Effekt</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Grüner Stift</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorher</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nachher</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Eigene Textur in TAVIL Lumbra laden</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Zurück zu den Einstellungen</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Textur wählen</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Leinwand</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effekte</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Aquarell</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Kohle</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Färbung</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Striche</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Farbstift</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Min. Länge</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Max. Länge</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Mitteltonstärke</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Mitteltonschraffur</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Graustufen</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Unschärfefolge:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Unschärfeart:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gauß</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Bewegung</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Gaußsche Unschärfe</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Radius, Pixel</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Bewegungsunschärfe</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Winkel, Grad</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Weite, Pixel</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Radiale Unschärfe</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Kreisen</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Text verwenden</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Breite, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Umriss</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Schein</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Leinwand verwenden</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Textureigenschaften</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Spiegelung</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Neu erzeugen</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Auftrag der Textur</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Prägung</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Texturstärke</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Striche zeigen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Zeigt oder verbirgt die Stiftmarkierungen über dem Bild.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Rückgängig&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Nimmt die letzte Stiftmarkierung zurück.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Wiederholen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Stellt die zuletzt zurückgenommene Markierung wieder her.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Verschieben&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie das Bild, um es in der Ansicht zu verschieben.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Effektbereich&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Malen Sie über die Teile des Bildes, die zur Zeichnung werden sollen.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Bereich ohne Effekt&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Malen Sie über die Teile des Bildes, die unverändert bleiben sollen.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Unschärfebereich&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Malen Sie über die Teile des Fotos, die unscharf werden sollen.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radierer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Entfernt die Stiftmarkierungen, wo Sie malen.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die wichtigsten Einstellungen der Zeichnung: Effekte und Striche.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Hintergrund&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wählen Sie, wie Zeichnung und Foto zusammenkommen und wie der Hintergrund verschwimmt.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Fügt der Zeichnung eine Signatur hinzu.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Leinwand&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Legt die Zeichnung auf eine Papier- oder Leinwandstruktur mit Relief.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Aquarell&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Glättet die Töne des Fotos vor dem Zeichnen wie bei einem Aquarell.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Kohle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Zeichnet mit breiteren, gröberen Strichen wie mit Kohle.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Färbung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Färbt die Zeichnung mit den Farben des Fotos.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Farbstift&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Zeichnet die Striche in den Farben des Fotos statt in Graphit.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Winkel&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Richtung der Schraffurstriche in Grad.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Stärke der Striche.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Min. Länge/Max. Länge&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Legt fest, wie kurz und wie lang die Striche sein dürfen.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mitteltonstärke&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie dunkel die Schraffur der Mitteltöne wird.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Mitteltonschraffur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie viel der Mitteltöne schraffiert wird.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Schärfen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Hebt feine Details und Kanten des Fotos hervor.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Modus wählen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: ohne Hintergrund.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: nur markierte Teile werden Zeichnung.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: ein Teil des Fotos wird unscharf.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Graustufen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Zeichnung bleibt grau, das Foto behält seine Farben.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Unschärfefolge&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wählt, was unscharf wird: Foto unter der Zeichnung, Foto oder Zeichnung.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Unschärfeart&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wählt, wie der Hintergrund unscharf wird.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Gaußsche Unschärfe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Eine weiche, gleichmäßige Unschärfe in alle Richtungen.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Stärke der Unschärfe in Pixeln.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Bewegungsunschärfe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Verwischt in eine Richtung, als hätte sich die Kamera bewegt.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Winkel&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Richtung der Bewegung in Grad.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Weite&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie weit die Bewegung reicht, in Pixeln.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radiale Unschärfe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Verwischt um die Bildmitte: kreisend oder zoomend.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Stärke&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Stärke der radialen Unschärfe.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Modus wählen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Kreisen verwischt entlang von Kreisen, Zoom entlang von Strahlen.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text verwenden&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Zeigt die Signatur und fügt sie dem gespeicherten Ergebnis hinzu.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Der Text der Signatur, bis zu 200 Zeichen.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Schrift&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Schrift der Signatur.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Schriftart&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wählen Sie die Schriftart der Signatur.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Kursiv&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Schreibt die Signatur kursiv.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fett&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Schreibt die Signatur fett.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Größe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Größe der Buchstaben.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Breite&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Macht die Buchstaben schmaler oder breiter, in Prozent.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Farbe&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Farben des Textes und seines Umrisses.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Farbe der Buchstaben. Klicken Sie, um sie zu ändern.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Umriss&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Farbe des Scheins um die Buchstaben. Rechtsklick entfernt ihn.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Schein&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Breite des Scheins um die Buchstaben.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Position&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wo die Signatur steht: wählen Sie eine Seite und eine Ecke.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Leinwand verwenden&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Legt die Zeichnung auf die unten gewählte Textur.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Textur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die gewählte Textur. Doppelklicken Sie, um eine andere zu wählen.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Maßstab&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Größe der Textur in Prozent.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Wiederholung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wiederholt die Textur nebeneinander.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Spiegelung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wiederholt die Textur gespiegelt, ohne sichtbare Nähte.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Neu erzeugen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Erzeugt aus Stücken der Textur eine neue ohne sichtbare Wiederholung.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lichtquelle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ziehen Sie den Punkt, um die Richtung des Lichts festzulegen.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Helligkeit&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Helligkeit der Textur.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Prägung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie stark das Relief der Textur hervortritt.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texturstärke&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie stark die Textur durch die Zeichnung scheint.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Verzerrung&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wie stark das Relief die Striche verbiegt.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Pinselgröße&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Die Größe des Stifts in Pixeln.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Vorgabenliste&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Wählen Sie eine Vorgabe: gespeicherte Einstellungen.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Vorgabe speichern&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Speichert die aktuellen Einstellungen als Vorgabe.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Vorgabe löschen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Löscht die gewählte Vorgabe.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Vorgabe zurücksetzen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Setzt alle Einstellungen auf die gewählte Vorgabe zurück.</translation>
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
        <translation>Lumbra &amp; Unschärfe</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Zeichnung auf Unschärfe</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Foto unscharf</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Zeichnung unscharf</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>Das Muster muss JPEG, BMP, TIFF oder PNG sein</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Fehler beim Laden des Texturbildes</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Die Textur wird entfernt. Sind Sie sicher?</translation>
    </message>
</context>
</TS>
