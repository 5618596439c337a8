<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Select a texture image</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrupt image processing?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Select user texture</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Overwrite this preset?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Delete this preset?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra turns a photograph into a pencil drawing.&lt;br&gt;&lt;br&gt;1. Open a photo: the Open button, or a double click into the empty view.&lt;br&gt;2. Tune the options; the rectangle in the view shows a preview of its area.&lt;br&gt;3. Press Run to draw the whole image, then save or print the result.&lt;br&gt;&lt;br&gt;Point at a control to read its help here.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Options&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The option pages of the drawing. Point at a control to read its help here.</translation>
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
        <translation>This image cannot be opened: its sample type cannot be resized.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>The printer could not be opened.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>The PDF file could not be written:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Print to PDF &amp;File...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>No web browser could be started to show the help. Open this file in a web browser:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Quit TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>Lumbra &amp;Help</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>TAVIL web-site</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>About &amp;Lumbra</translation>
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
        <translation>Open image</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Save image as</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Show Strokes</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Select language</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Effect Area Tool</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>No Effect Area Tool</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Green Pencil</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>After</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Brush Size</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Brush Size</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Load your texture into TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Return to the parameter panel</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Select texture</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Canvas</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Watercolor</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Charcoal</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Coloration</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Strokes</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Color Pencil</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Min Length</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Max Length</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Midtones Intensity</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Midtones Hatching</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Blur Order:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Blur Method:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gaussian</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Gaussian Blur</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Radius, pixels</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Motion Blur</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Angle, degree</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Reach, pixels</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Radial Blur</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Spin</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Use Text</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Italic Style</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Bold Style</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Size</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Stretch, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Outline</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Use Canvas </translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Texture Properties</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Repetition</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Texture Application Parameters</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Embossment</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Reveal Texture</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Show Strokes&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Shows or hides the pencil marks drawn over the image. Hidden marks still take effect.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Undo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Takes back the last pencil mark.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Redo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Restores the pencil mark that was taken back last.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Move&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Drag the image to move it in the view. The mouse wheel zooms.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Effect Area Tool&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Paint over the parts of the image that the drawing should cover.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;No Effect Area Tool&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Paint over the parts of the image that should stay as they are.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Blur Area Tool&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Paint over the parts of the photo that should be blurred.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Eraser&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Removes the pencil marks where you paint.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The main settings of the pencil drawing: effects and strokes.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Background&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choose how the drawing is combined with the photo and how the background is blurred.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Adds a text signature to the drawing.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Canvas&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lays the drawing on a paper or canvas texture with relief lighting.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Watercolor&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Smooths the tones of the photo before drawing, for the soft look of watercolor. Higher values smooth more.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Charcoal&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Draws with broader, coarser strokes, like charcoal. Higher values give coarser strokes.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Coloration&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Tints the drawing with the colours of the photo. At 0 the drawing stays gray.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Color Pencil&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Draws the strokes in the colours of the photo instead of graphite.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The direction of the hatching strokes, in degrees.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The thickness of the strokes. Higher values give finer strokes.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Min Length/Max Length&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The parameter sets the range of admissible stroke lengths. The strokes that are shorter or longer than the set minimum and maximum will not be shown on the picture. You can manipulate the parameter to create interesting effects.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Midtones Intensity&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How dark the hatching of the midtones is drawn.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Midtones Hatching&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How much of the midtones is covered with hatching.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Sharpen&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Brings out the fine details and edges of the photo. Higher values show more detail.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Select Mode&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Select a mode:&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: the Background tab has no influence on the image.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: only the parts of the image you define become a drawing, blended with the photo.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: a part of the photo is blurred.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Grayscale&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Keeps the drawing gray while the photo around it keeps its colours.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Blur Order&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Chooses what is blurred: the photo under the drawing, the photo alone or the drawing.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Blur Method&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Chooses how the background is blurred.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Gaussian Blur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;A soft, even blur in all directions.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radius&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The strength of the blur, in pixels.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Motion Blur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Blurs along one direction, as if the camera moved.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The direction of the motion, in degrees.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reach&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How far the motion reaches, in pixels.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Radial Blur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Blurs around the centre of the image: spinning around it or zooming into it.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Amount&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The strength of the radial blur.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Select Mode&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Spin blurs along circles around the centre; Zoom blurs along lines from the centre.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Use Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Shows the text signature on the drawing and adds it to the saved and printed result.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The text of the signature, up to 200 characters.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Font&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The font of the signature.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Font Family&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choose the font family of the signature.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Italic Style&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Writes the signature in italics.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Bold Style&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Writes the signature in bold.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Size&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The size of the letters.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Stretch&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Makes the letters narrower or wider, in percent.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Color&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The colours of the text and of its outline.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Text&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The colour of the letters. Click to choose another.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Outline&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The colour of the glow around the letters. Right-click to remove the glow.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Glow&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The width of the glow around the letters.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Location&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Where the signature is placed: choose a side and a corner.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Use Canvas&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lays the drawing on the texture chosen below.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The chosen texture. Double-click to pick another one from the library or from a file.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Scale&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The size of the texture, in percent.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Repetition&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repeats the texture side by side.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reflection&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Repeats the texture mirrored, so that no seams show.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Alignment&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Grows a new texture from pieces of the chosen one, without visible repetition.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Light Source&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Drag the point to set where the light on the relief comes from.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Brightness&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The brightness of the texture.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Embossment&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How strongly the relief of the texture stands out.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reveal Texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How much the texture shows through the drawing.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Distortion&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;How much the relief bends the strokes of the drawing.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Brush Size&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;The size of the pencil, in pixels.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Preset List&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choose a preset: a stored set of all options.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Save Preset&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Stores the present options as a preset.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Delete Preset&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Deletes the chosen preset.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reset Preset&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Sets every option back to the chosen preset.</translation>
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
        <translation>Lumbra &amp; Photo</translation>
    </message>
    <message>
        <source>Lumbra &amp; Blur</source>
        <translation>Lumbra &amp; Blur</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Drawing on Blur</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Blur Photo</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Blur Lumbra</translation>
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
        <translation>The pattern must be only:  JPEG, BMP, TIFF or PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Error loading texture image</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Texture will be clean, you certain?</translation>
    </message>
</context>
</TS>
