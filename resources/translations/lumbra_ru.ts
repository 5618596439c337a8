<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>Lumbra</name>
    <message>
        <source>Select a texture image</source>
        <translation>Выберите изображение текстуры</translation>
    </message>
    <message>
        <source>Interrupt image processing?</source>
        <translation>Прервать обработку изображения?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Texture image (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</source>
        <translation>Изображение текстуры (*.bmp *.png *.jpg *.jpeg *.tif *.tiff)</translation>
    </message>
    <message>
        <source>Select user texture</source>
        <translation>Выбрать свою текстуру</translation>
    </message>
</context>
<context>
    <name>PluginUI</name>
    <message>
        <source>Overwrite this preset?</source>
        <translation>Перезаписать этот набор?</translation>
    </message>
    <message>
        <source>Delete this preset?</source>
        <translation>Удалить этот набор?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>startTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;TAVIL Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Lumbra превращает фотографию в карандашный рисунок.&lt;br&gt;&lt;br&gt;1. Откройте фотографию (двойной щелчок по пустому окну).&lt;br&gt;2. Настройте параметры; прямоугольник показывает предпросмотр.&lt;br&gt;3. «Выполнить» рисует всё изображение; затем сохраните или напечатайте его.</translation>
    </message>
    <message>
        <source>Hint_Lumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Параметры&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Страницы параметров рисунка. Наведите указатель на элемент, чтобы прочитать справку.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>This image cannot be opened: its sample type cannot be resized.</source>
        <translation>Невозможно открыть изображение: его тип данных нельзя масштабировать.</translation>
    </message>
    <message>
        <source>The drawing cannot be brought back to the image&apos;s size: its sample type cannot be resized.</source>
        <translation>Невозможно вернуть рисунок к размеру изображения: его тип данных нельзя масштабировать.</translation>
    </message>
    <message>
        <source>The printer could not be opened.</source>
        <translation>Не удалось открыть принтер.</translation>
    </message>
    <message>
        <source>The PDF file could not be written:
%1</source>
        <translation>Не удалось записать файл PDF:
%1</translation>
    </message>
    <message>
        <source>Print to PDF &amp;File...</source>
        <translation>Печать в &amp;файл PDF...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>No web browser could be started to show the help. Open this file in a web browser:
%1</source>
        <translation>Не удалось запустить веб-браузер, чтобы показать справку. Откройте этот файл в веб-браузере:
%1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Печать</translation>
    </message>
    <message>
        <source>Quit TAVIL Lumbra</source>
        <translation>Выйти из TAVIL Lumbra</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Выполнить</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Lumbra &amp;Help</source>
        <translation>&amp;Справка Lumbra</translation>
    </message>
    <message>
        <source>TAVIL web-site</source>
        <translation>Сайт TAVIL</translation>
    </message>
    <message>
        <source>About &amp;Lumbra</source>
        <translation>О &amp;Lumbra</translation>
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
        <translation>Открыть изображение</translation>
    </message>
    <message>
        <source>Save result image into file</source>
        <translation>Сохранить изображение как</translation>
    </message>
    <message>
        <source>Print result image on printer</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>Show Stroke</source>
        <translation>Показать штрихи</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Выполнить</translation>
    </message>
    <message>
        <source>Apply the result to the image</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>About the program</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Select language</source>
        <translation>Выбрать язык</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>tooltip for red button :)</comment>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Move Tool</source>
        <translation>Перемещение</translation>
    </message>
    <message>
        <source>Included Stroke</source>
        <translation>Область эффекта</translation>
    </message>
    <message>
        <source>Excluded Stroke</source>
        <translation>Область без эффекта</translation>
    </message>
    <message>
        <source>Stroke Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>Green Pencil</source>
        <translation>Зелёный карандаш</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>До</translation>
    </message>
    <message>
        <source>After</source>
        <translation>После</translation>
    </message>
    <message>
        <source>Tool&apos;s size</source>
        <translation>Размер кисти</translation>
    </message>
    <message>
        <source>Pen Size</source>
        <translation>Размер кисти</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Наборы</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Load user texture</source>
        <translation>Загрузить свою текстуру в TAVIL Lumbra</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Библиотека</translation>
    </message>
    <message>
        <source>Return to Frame parameter panel</source>
        <translation>Вернуться к параметрам</translation>
    </message>
    <message>
        <source>Select textute</source>
        <translation>Выбрать текстуру</translation>
    </message>
    <message>
        <source>Lumbra</source>
        <translation>Lumbra</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Холст</translation>
    </message>
    <message>
        <source>Effects</source>
        <translation>Эффекты</translation>
    </message>
    <message>
        <source>Watercolor</source>
        <translation>Акварель</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Уголь</translation>
    </message>
    <message>
        <source>Coloration</source>
        <translation>Окраска</translation>
    </message>
    <message>
        <source>Strokes</source>
        <translation>Штрихи</translation>
    </message>
    <message>
        <source>Color Strokes</source>
        <translation>Цветной карандаш</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Угол</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Strokes</comment>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Min Length</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <source>Max Length</source>
        <translation>Макс.</translation>
    </message>
    <message>
        <source>Midtones Intensity</source>
        <translation>Интенсивность полутонов</translation>
    </message>
    <message>
        <source>Midtones Hatching</source>
        <translation>Штриховка полутонов</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Режим:</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Оттенки серого</translation>
    </message>
    <message>
        <source>Blur order:</source>
        <translation>Порядок размытия:</translation>
    </message>
    <message>
        <source>Blur method:</source>
        <translation>Метод размытия:</translation>
    </message>
    <message>
        <source>Gaussian</source>
        <translation>По Гауссу</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Движение</translation>
    </message>
    <message>
        <source>Radial</source>
        <translation>Радиальное</translation>
    </message>
    <message>
        <source>Gaussian blur</source>
        <translation>Размытие по Гауссу</translation>
    </message>
    <message>
        <source>Radius, pixels</source>
        <translation>Радиус, пикс.</translation>
    </message>
    <message>
        <source>Motion blur</source>
        <translation>Размытие в движении</translation>
    </message>
    <message>
        <source>Angle, degree</source>
        <translation>Угол, град.</translation>
    </message>
    <message>
        <source>Distance, pixels</source>
        <translation>Длина, пикс.</translation>
    </message>
    <message>
        <source>Radial blur</source>
        <translation>Радиальное размытие</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сила</translation>
    </message>
    <message>
        <source>Method:</source>
        <translation>Метод:</translation>
    </message>
    <message>
        <source>Spin</source>
        <translation>Вращение</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Наезд</translation>
    </message>
    <message>
        <source>Use Text</source>
        <translation>Добавить текст</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Italic Style</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Bold Style</source>
        <translation>Полужирный</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Подчёркнутый</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>Font</comment>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Stretch, %</source>
        <translation>Ширина, %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>Контур</translation>
    </message>
    <message>
        <source>Glow</source>
        <translation>Свечение</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Положение</translation>
    </message>
    <message>
        <source>Texture apply</source>
        <translation>Использовать холст</translation>
    </message>
    <message>
        <source>Texture Area</source>
        <translation>Свойства текстуры</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Текстура</translation>
    </message>
    <message>
        <source>Texture Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Simple Mosaic</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Mirror Mosaic</source>
        <translation>Отражение</translation>
    </message>
    <message>
        <source>Texture Generation</source>
        <translation>Генерация</translation>
    </message>
    <message>
        <source>Underlayer</source>
        <translation>Наложение текстуры</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Рельеф</translation>
    </message>
    <message>
        <source>Contrast Degree</source>
        <translation>Проявление текстуры</translation>
    </message>
    <message>
        <source>Distortian</source>
        <translation>Искажение</translation>
    </message>
    <message>
        <source>BTN_SHOWSTROKES_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Показать штрихи&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Показывает или скрывает пометки карандашом поверх изображения.</translation>
    </message>
    <message>
        <source>BTN_UNDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Отменить&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Отменяет последнюю пометку карандашом.</translation>
    </message>
    <message>
        <source>BTN_REDO_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Повторить&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Возвращает последнюю отменённую пометку.</translation>
    </message>
    <message>
        <source>BTN_MOVETOOL_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Перемещение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Перетаскивайте изображение, чтобы сдвинуть его в окне.</translation>
    </message>
    <message>
        <source>BTN_MASK_BLUEPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Область эффекта&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Закрасьте части изображения, которые должны стать рисунком.</translation>
    </message>
    <message>
        <source>BTN_MASK_REDPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Область без эффекта&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Закрасьте части изображения, которые должны остаться без изменений.</translation>
    </message>
    <message>
        <source>BTN_MASK_GREENPEN_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Область размытия&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Закрасьте части фотографии, которые нужно размыть.</translation>
    </message>
    <message>
        <source>BTN_MASK_ERASER_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ластик&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Стирает пометки карандашом там, где вы ведёте.</translation>
    </message>
    <message>
        <source>HINT_LumbraTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Lumbra&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Основные настройки рисунка: эффекты и штрихи.</translation>
    </message>
    <message>
        <source>HINT_BackgroundTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Фон&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выберите, как рисунок сочетается с фотографией и как размывается фон.</translation>
    </message>
    <message>
        <source>HINT_SignTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Текст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Добавляет к рисунку подпись.</translation>
    </message>
    <message>
        <source>HINT_SurfaceTab</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Холст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Накладывает рисунок на фактуру бумаги или холста с рельефом.</translation>
    </message>
    <message>
        <source>WatercolorTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Акварель&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Смягчает тона фотографии перед рисованием, как в акварели.</translation>
    </message>
    <message>
        <source>CharcoalTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Уголь&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Рисует более широкими и грубыми штрихами, как углём.</translation>
    </message>
    <message>
        <source>ColorationTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Окраска&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Окрашивает рисунок цветами фотографии.</translation>
    </message>
    <message>
        <source>HINT_ColorStrokes</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Цветной карандаш&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Рисует штрихи цветами фотографии вместо графита.</translation>
    </message>
    <message>
        <source>AngleTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Угол&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Направление штриховки в градусах.</translation>
    </message>
    <message>
        <source>SizeTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Толщина штрихов.</translation>
    </message>
    <message>
        <source>LengthTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Мин./макс. длина&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Задаёт допустимую длину штрихов.</translation>
    </message>
    <message>
        <source>ContrastTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Интенсивность полутонов&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Насколько тёмной будет штриховка полутонов.</translation>
    </message>
    <message>
        <source>MidtonesTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Штриховка полутонов&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Какая часть полутонов покрывается штриховкой.</translation>
    </message>
    <message>
        <source>SharpenTEXT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Резкость&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Подчёркивает мелкие детали и контуры фотографии.</translation>
    </message>
    <message>
        <source>HINT_blurKind</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Выбор режима&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;&lt;b&gt;Lumbra&lt;/b&gt;: без фона.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Photo&lt;/b&gt;: рисунком становятся только отмеченные части.&lt;br&gt;&lt;b&gt;Lumbra &amp;amp; Blur&lt;/b&gt;: часть фотографии размывается.</translation>
    </message>
    <message>
        <source>HINT_blurGrayLumbra</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Оттенки серого&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Рисунок остаётся серым, фотография сохраняет цвета.</translation>
    </message>
    <message>
        <source>HINT_blurOrder</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Порядок размытия&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выбирает, что размывается: фото под рисунком, фото или рисунок.</translation>
    </message>
    <message>
        <source>HINT_blurMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Метод размытия&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выбирает способ размытия фона.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Размытие по Гауссу&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Мягкое равномерное размытие во все стороны.</translation>
    </message>
    <message>
        <source>HINT_blurGaussianRadius</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Радиус&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Сила размытия в пикселях.</translation>
    </message>
    <message>
        <source>HINT_blurMotionBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Размытие в движении&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Размывает в одном направлении, будто камера двигалась.</translation>
    </message>
    <message>
        <source>HINT_blurMotionAngle</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Угол&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Направление движения в градусах.</translation>
    </message>
    <message>
        <source>HINT_blurMotionDistance</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Длина&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Длина движения в пикселях.</translation>
    </message>
    <message>
        <source>HINT_blurRadialBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Радиальное размытие&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Размывает вокруг центра: вращением или наездом.</translation>
    </message>
    <message>
        <source>HINT_blurRadialAmount</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Сила&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Сила радиального размытия.</translation>
    </message>
    <message>
        <source>HINT_blurRadialMethod</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Выбор режима&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Вращение размывает по кругам, наезд — по лучам от центра.</translation>
    </message>
    <message>
        <source>HINT_useText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Добавить текст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Показывает подпись и добавляет её к результату.</translation>
    </message>
    <message>
        <source>HINT_signTextBody</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Текст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Текст подписи, не более 200 символов.</translation>
    </message>
    <message>
        <source>HINT_signFontBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Шрифт&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Шрифт подписи.</translation>
    </message>
    <message>
        <source>HINT_signFontName</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Гарнитура&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выберите гарнитуру подписи.</translation>
    </message>
    <message>
        <source>HINT_signFontItalic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Курсив&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Пишет подпись курсивом.</translation>
    </message>
    <message>
        <source>HINT_signFontBold</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Полужирный&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Пишет подпись полужирным.</translation>
    </message>
    <message>
        <source>HINT_signFontSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Размер&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Размер букв.</translation>
    </message>
    <message>
        <source>HINT_signFontStretch</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Ширина&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Сужает или расширяет буквы, в процентах.</translation>
    </message>
    <message>
        <source>HINT_signColorBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Цвет&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Цвета текста и его контура.</translation>
    </message>
    <message>
        <source>HINT_signColorText</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Текст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Цвет букв. Щёлкните, чтобы выбрать другой.</translation>
    </message>
    <message>
        <source>HINT_signColorOutline</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Контур&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Цвет свечения вокруг букв. Правый щелчок убирает его.</translation>
    </message>
    <message>
        <source>HINT_signGlowSize</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Свечение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Ширина свечения вокруг букв.</translation>
    </message>
    <message>
        <source>HINT_signLocationBox</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Положение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Где стоит подпись: выберите сторону и угол.</translation>
    </message>
    <message>
        <source>page_Face Texture apply</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Использовать холст&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Накладывает рисунок на выбранную ниже текстуру.</translation>
    </message>
    <message>
        <source>page_Face Texture Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Текстура&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выбранная текстура. Дважды щёлкните, чтобы выбрать другую.</translation>
    </message>
    <message>
        <source>page_Face Texture Scale Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Масштаб&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Размер текстуры в процентах.</translation>
    </message>
    <message>
        <source>page_Face Simple Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Повтор&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Повторяет текстуру рядом.</translation>
    </message>
    <message>
        <source>page_Face Mirror Mosaic</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Отражение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Повторяет текстуру зеркально, без заметных швов.</translation>
    </message>
    <message>
        <source>page_Face Texture Generation</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Генерация&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Создаёт новую текстуру из кусочков выбранной, без заметных повторов.</translation>
    </message>
    <message>
        <source>page_Face facePointS hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Источник света&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Перетащите точку, чтобы задать направление света.</translation>
    </message>
    <message>
        <source>page_Face Brightness Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Яркость&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Яркость текстуры.</translation>
    </message>
    <message>
        <source>page_Face Contrast Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Рельеф&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Насколько выражен рельеф текстуры.</translation>
    </message>
    <message>
        <source>page_Face Contrast Degree Hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Проявление текстуры&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Насколько текстура проступает сквозь рисунок.</translation>
    </message>
    <message>
        <source>faceDistortian_2_HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Искажение&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Насколько рельеф изгибает штрихи.</translation>
    </message>
    <message>
        <source>PenSize HINT</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Размер кисти&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Размер карандаша в пикселях.</translation>
    </message>
    <message>
        <source>button preset list TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Список наборов&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Выберите набор сохранённых настроек.</translation>
    </message>
    <message>
        <source>button save preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Сохранить набор&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Сохраняет текущие настройки как набор.</translation>
    </message>
    <message>
        <source>button delete preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Удалить набор&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Удаляет выбранный набор.</translation>
    </message>
    <message>
        <source>button reset preset TEXT hint</source>
        <translation>&lt;font color=&quot;#18115A&quot;&gt;&lt;b&gt;Сбросить набор&lt;/b&gt;&lt;/font&gt;&lt;br&gt;&lt;br&gt;Возвращает все настройки к выбранному набору.</translation>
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
        <translation>Lumbra &amp; Фото</translation>
    </message>
    <message>
        <source>Lumbra &amp; Blur</source>
        <translation>Lumbra &amp; Размытие</translation>
    </message>
</context>
<context>
    <name>comboBlurOrder</name>
    <message>
        <source>Drawing on Blur</source>
        <translation>Рисунок на размытии</translation>
    </message>
    <message>
        <source>Blur Photo</source>
        <translation>Размыть фото</translation>
    </message>
    <message>
        <source>Blur Lumbra</source>
        <translation>Размыть рисунок</translation>
    </message>
</context>
<context>
    <name>TexturePrew</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>The pattern must be only:  JPEG, BMP, TIFF or PNG</source>
        <translation>Образец должен быть только в формате JPEG, BMP, TIFF или PNG</translation>
    </message>
    <message>
        <source>Error loading texture image</source>
        <translation>Ошибка загрузки изображения текстуры</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>Corvane</name>
    <message>
        <source>Texture will be clean, you certain?</source>
        <translation>Текстура будет удалена. Вы уверены?</translation>
    </message>
</context>
</TS>
