<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Choisir une image de texture</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Interrompre le traitement de l&apos;image ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Image de texture (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Choisir une texture personnelle</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Remplacer ce préréglage ?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Supprimer ce préréglage ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra transforme une photo en dessin au crayon.&lt;br&gt;&lt;br&gt;1. Ouvrez une photo (double-clic dans la vue vide).&lt;br&gt;2. Réglez les options ; le rectangle montre un aperçu.&lt;br&gt;3. Exécuter dessine toute l&apos;image, que vous pouvez ensuite enregistrer ou imprimer.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Options&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Les pages d&apos;options du dessin. Survolez un élément pour lire son aide.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>Impossible d&apos;ouvrir cette image : son type d&apos;échantillons ne peut pas être redimensionné.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>Impossible de ramener le dessin à la taille de l&apos;image : son type d&apos;échantillons ne peut pas être redimensionné.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>Impossible d&apos;ouvrir l&apos;imprimante.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>Le fichier PDF n&apos;a pas pu être écrit :
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Imprimer dans un &amp;fichier PDF...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>Aucun navigateur web n&apos;a pu être lancé pour afficher l&apos;aide. Ouvrez ce fichier dans un navigateur web :
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Quitter TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>E&amp;xécuter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>&amp;Aide de Lumbra</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>Site web de TAVIL</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>À propos de &amp;Lumbra</translation>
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
        <translation>Ouvrir une image</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Enregistrer l&apos;image sous</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Afficher les traits</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>À propos du programme</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Choisir la langue</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Zone d&apos;effet</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Zone sans effet</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Crayon vert</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Taille du pinceau</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Taille du pinceau</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Charger votre texture dans TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Retour aux paramètres</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Choisir la texture</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Toile</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Effets</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Aquarelle</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Fusain</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Coloration</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Traits</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Crayon de couleur</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Long. min.</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Long. max.</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Intensité des tons moyens</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Hachures des tons moyens</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Ordre du flou :</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Méthode de flou :</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>Gaussien</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Mouvement</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Flou gaussien</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Rayon, pixels</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Flou de mouvement</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Angle, degrés</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Portée, pixels</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Flou radial</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Méthode :</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Utiliser le texte</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Souligné</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Largeur, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Halo</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Utiliser la toile</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Propriétés de la texture</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Texture</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Reflet</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Génération</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Application de la texture</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Visibilité de la texture</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Afficher les traits&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Affiche ou masque les marques de crayon sur l&apos;image.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Annuler&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Annule la dernière marque de crayon.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Rétablir&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Rétablit la dernière marque annulée.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Déplacer&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Faites glisser l&apos;image pour la déplacer dans la vue.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zone d&apos;effet&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Peignez les parties de l&apos;image que le dessin doit couvrir.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zone sans effet&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Peignez les parties de l&apos;image qui doivent rester intactes.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Zone de flou&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Peignez les parties de la photo qui doivent être floutées.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Gomme&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Efface les marques de crayon là où vous peignez.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Les réglages principaux du dessin : effets et traits.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Arrière-plan&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choisissez comment le dessin se combine à la photo et comment le fond est flouté.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ajoute une signature au dessin.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Toile&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pose le dessin sur une texture de papier ou de toile en relief.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Aquarelle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Adoucit les tons de la photo avant le dessin, comme une aquarelle.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Fusain&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dessine avec des traits plus larges et plus grossiers, comme au fusain.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Coloration&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Teinte le dessin avec les couleurs de la photo.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Crayon de couleur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Dessine les traits aux couleurs de la photo au lieu du graphite.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direction des hachures, en degrés.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;épaisseur des traits.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Long. min./Long. max.&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Fixe la longueur minimale et maximale des traits.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensité des tons moyens&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;intensité des hachures dans les tons moyens.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Hachures des tons moyens&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La part des tons moyens couverte de hachures.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Netteté&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Fait ressortir les détails fins et les contours de la photo.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Choisir le mode&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt; : sans arrière-plan.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt; : seules les zones marquées deviennent dessin.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt; : une partie de la photo est floutée.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Niveaux de gris&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Le dessin reste gris, la photo garde ses couleurs.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ordre du flou&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choisit ce qui est flouté : la photo sous le dessin, la photo ou le dessin.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Méthode de flou&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choisit comment le fond est flouté.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Flou gaussien&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Un flou doux et égal dans toutes les directions.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Rayon&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;intensité du flou, en pixels.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Flou de mouvement&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Floute dans une direction, comme si l&apos;appareil avait bougé.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Angle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La direction du mouvement, en degrés.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Portée&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La portée du mouvement, en pixels.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Flou radial&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Floute autour du centre de l&apos;image : en rotation ou en zoom.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Intensité&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;intensité du flou radial.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Choisir le mode&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Rotation floute le long de cercles, Zoom le long de rayons.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Utiliser le texte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Affiche la signature et l&apos;ajoute au résultat enregistré.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Le texte de la signature, 200 caractères au plus.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Police&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La police de la signature.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Famille de police&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choisissez la famille de police de la signature.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Italique&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Écrit la signature en italique.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Gras&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Écrit la signature en gras.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Taille&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La taille des lettres.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Largeur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Rend les lettres plus étroites ou plus larges, en pour cent.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Couleur&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Les couleurs du texte et de son contour.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texte&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La couleur des lettres. Cliquez pour la changer.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Contour&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La couleur du halo autour des lettres. Clic droit pour l&apos;enlever.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Halo&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La largeur du halo autour des lettres.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Position&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;emplacement de la signature : un côté et un coin.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Utiliser la toile&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Pose le dessin sur la texture choisie ci-dessous.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La texture choisie. Double-cliquez pour en choisir une autre.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Échelle&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La taille de la texture, en pour cent.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Répétition&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Répète la texture côte à côte.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Reflet&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Répète la texture en miroir, sans raccords visibles.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Génération&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Crée une nouvelle texture à partir de morceaux, sans répétition visible.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Source de lumière&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Faites glisser le point pour choisir d&apos;où vient la lumière.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Luminosité&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La luminosité de la texture.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Relief&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;L&apos;importance du relief de la texture.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Visibilité de la texture&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Combien la texture transparaît dans le dessin.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Distorsion&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Combien le relief déforme les traits.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Taille du pinceau&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;La taille du crayon, en pixels.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Liste des préréglages&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Choisissez un préréglage : un ensemble d&apos;options enregistré.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Enregistrer le préréglage&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Enregistre les options actuelles comme préréglage.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Supprimer le préréglage&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Supprime le préréglage choisi.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Réinitialiser le préréglage&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Remet toutes les options au préréglage choisi.</translation>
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
        <translation>Lumbra &amp; Flou</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Dessin sur flou</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Flouter la photo</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Flouter le dessin</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>Le motif doit être au format JPEG, BMP, TIFF ou PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Erreur lors du chargement de l'image de texture</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>La texture sera effacée. Êtes-vous sûr ?</translation>
    </message>
</context>
</TS>
