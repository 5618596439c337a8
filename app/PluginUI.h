#pragma once
// The program's one window: tool bar, tool column, image view with the
// before/after buttons, and the right panel with navigator, option pages,
// presets and hint panel. The form (PluginUI.ui) builds the widgets; this
// class gives them ranges, pictures, colours and texts, wires them, keeps
// the window's settings and asks before closing.
//
// GUI thread only. Installs itself as event filter of the application
// object for the keyboard shortcuts and the clicks into the image view.

#include "ui_PluginUI.h"

#include "app/ArtSign.h"
#include "app/ArtsignOption.h"
#include "app/BrushTool.h"
#include "app/TavilStyleOptionTab.h"
#include "app/myZipArchive.h"
#include "appframework/BasePreset.h"
#include "appframework/TavilStyledPushBTab.h"
#include "core/Point.h"
#include "drawing/DataUtils.h"
#include "drawing/FilterOptions.h"
#include "drawing/LumbraFilter.h"
#include "drawing/LumbraFilterThread.h"
#include "metadata/MetaData.h"
#include "view/PreviewRectTool.h"

#include <QButtonGroup>
#include <QDialog>
#include <QList>
#include <QString>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QMenuBar;
class QPrinter;
class QRect;
struct FilterRecord;

class PluginUI : public QDialog, public Ui::PluginUIClass
{
    Q_OBJECT
    friend struct PluginUIProbe; // the window's tests reach its state through it

public:
    /// The host record and result belong to the plug-in form of the window;
    /// they are neither read nor kept.
    explicit PluginUI(QWidget* parent = nullptr, FilterRecord* record = nullptr, short* result = nullptr);
    ~PluginUI() override;

    /// May the window close now? Asks to interrupt a run, or to save when
    /// work would be lost.
    bool closeQuest();
    /// A result not saved, or pencil marks changed since the last load or save.
    bool hasUnsavedWork() const;

    /// The language code last applied by setLang.
    const QString& appliedLanguage() const { return currentLanguage; }
    QMenu* languageActions() const { return languageMenu; }
    QMenuBar* windowMenuBar() const { return menuBar; }
    const TavilStyleOptionTab& optionTabStyle() const { return optionTab; }

    /// Where the constructor places a window of `size` on `available`:
    /// centred, with a left or top edge below 0 moved to 0.
    static QPoint centredTopLeft(const QSize& size, const QRect& available);
    /// The maker's web page with the referrer item; `address` is the
    /// setting's text (only http and https are opened, others give the default).
    static QUrl webPageUrl(const QString& address);

    // Opening, saving and printing (PluginUIFile.cpp).
    /// Opens an image; an empty name shows the open dialog.
    void loadImage(const QString& name);
    /// The printed image's resolution in dots per metre.
    void getImageResolution(int& x, int& y);
    /// True for exactly one local image file.
    bool shouldAcceptDrop(const QMimeData* mime) const;
    void processURLS(const QMimeData* mime);

    // Preview and options (PluginUIPreview.cpp).
    /// Retunes the records for colour strokes and the watercolor scale.
    void fixOptions(PreFilterOption& pre, FilterOption& filt);
    void setShowPreview(bool show);
    void turnShowPreview();
    void setBeforeInternal(bool before);

    // Tools, pens and the marks (PluginUITools.cpp).
    /// Brush size of the blue pen, the red (green) pen and the eraser; kept
    /// for the whole process, not per window.
    static inline int penSizes[3] = {20, 20, 80};

    // The drawing run (PluginUIRun.cpp).
    /// The after button's caption for the blur kind and surface of the last
    /// completed run, in the current language.
    QString afterCaption() const;

    /// Did the last run end on the cancel flag? Saving and printing read it
    /// right after they start a run.
    static inline bool runWasCancelled = false;

public slots:
    void setBefore(bool on = true);
    void setAfter(bool on = true);
    void changeBeforeAfter();
    void setLang(const QString& code);
    void showAbout();
    void showHelp();
    void showHintText(QString text);
    void PenMinValueChanged();
    void PenMaxValueChanged();
    void setBlurKind();
    void setBlurGrayed();
    void setBlurOrder();
    void setBlurMethod();
    void run();
    void exitCancel();
    void reject() override;
    void undo();
    void redo();
    void checkUndoRedo();
    void setToolMode1(bool checked = true);
    void setToolMode2(bool checked = true);
    void setToolMode3(bool checked = true);
    void setToolMode4(bool checked = true);
    void setShowStroke(bool isShow);
    void turnStroke();
    void setBrushSizes(int brushSize, int edgeSize, int maxSize);
    void configureMenu();
    void visitWWW();

private slots:
    void my_btnFileLoad_clicked();
    void my_btnFileSave_clicked();
    void my_btnPrint_clicked();
    void saveChanges();
    void my_comboPresets_changed(int index);
    void my_savePreset_clicked();
    void my_deletePreset_clicked();
    void my_resetParam_clicked();
    void my_tabWidget_activated(int index);
    void my_optionValueChanged();
    void my_surfaceValueChanged();
    void my_effectRectChanged(QRect rect);
    void interpolate();
    void my_buttonZoomIn_clicked();
    void my_buttonZoomOut_clicked();
    void zoomFitToView();
    void zoomScaleToOne();
    void recalcPreview();
    void faceTexture_Dbl_clicked();
    void on_btnLibExit_clicked();
    void on_btnLibLoad_clicked();
    void my_libList_activated(const QModelIndex& index);
    void recalcSign();
    void my_signApplyChanged();
    void my_signFontFamily_activated(int index);
    void my_signFontChanged();
    void my_signLocationChanged();
    void my_btnMove_1_clicked(bool checked);
    void my_btnMove_2_clicked(bool checked);
    void my_btnMove_3_clicked(bool checked);
    void my_btnMove_4_clicked(bool checked);
    void my_btnMove_6_clicked(bool checked);
    void my_btnMove_7_clicked(bool checked);
    void my_btnMove_8_clicked(bool checked);
    void my_btnMove_9_clicked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeOnScreen();
    /// No push button of the window is a default or auto-default button.
    void takeEnterFromButtons();
    void giveButtonPictures();
    void giveColours();
    void giveRanges();
    void giveStartValues();
    void buildLanguageMenu();
    void connectControls();
    void giveSmallType();
    void fillBlurCombos();
    void connectViews();
    void setStyleSheets();
    void setToolMode(int mode, bool checked);
    bool keyShortcut(QObject* watched, QKeyEvent* event);
    bool hasImage() const;
    bool isInMainView(QObject* watched) const;
    bool saveImage();
    /// Deletes the shared file dialog when this window holds it.
    void releaseFileDialog();
    /// Takes a freshly read image as the window's photo: shrinks it to the
    /// working size, makes the 8-bit RGBA source and resets what depends on
    /// the previous image. False (nothing changed, a message shown) when it
    /// would need a resampling its sample type lacks.
    bool adoptLoadedImage(Tavil::DataStorage::PixelPlane& plane,
                          const Tavil::Document::shared_ptr<Tavil::Document::MetaData>& metadata,
                          const QString& path);
    void shrinkForWork(Tavil::DataStorage::PixelPlane& plane, const Tavil::Detail::SizeT<int>& target);
    enum class PrintTo { Printer, PdfFile };
    /// Print's road: runs the drawing when there is no result, then prints
    /// it with the signature applied.
    void printResult(PrintTo destination);
    /// The File menu's choice of a PDF file when a printer exists.
    void printToPdfFile();
    /// The printer of that destination, made on first use.
    QPrinter& printerFor(PrintTo destination);
    /// Renders, flattens and shows the print preview; when accepted, asks
    /// for the PDF file's name (on that road) and prints.
    void printImage(const Tavil::DataStorage::DataPyramid& picture, PrintTo destination);
    /// The PDF file to write, proposed beside the last image; empty when cancelled.
    QString askPdfFileName();
    /// The path of the image last loaded or saved, from the settings.
    static QString currentLoadPath();
    /// `image` as a plane of loadedSize (enlarged when smaller); false with a
    /// message when its sample type cannot be resampled.
    bool planeAtLoadedSize(const Tavil::DataStorage::DataPyramid& image, Tavil::DataStorage::PixelPlane& plane);
    // Preview and options (PluginUIPreview.cpp).
    /// The drawing page's records as its controls set them, not yet retuned.
    PreFilterOption preFilterOptionFromControls() const;
    FilterOption filterOptionFromControls() const;
    // The drawing run (PluginUIRun.cpp).
    BluringOption bluringOptionFromControls() const;
    SurfaceOption surfaceOptionFromControls() const;
    /// Starts the worker for a rerun of the pipeline's tail and polls it
    /// every 10 ms without user input; true when it was not cancelled.
    bool rerunTail();
    /// While a run or a rerun polls its worker, the worker owns dataUtils:
    /// opening, saving, printing, another run, undo/redo and drops do nothing.
    bool workerBusy() const { return pollingWorker || filterThread.isRunning(); }

    // ---- presets (PluginUIPresets.cpp, PluginUIPresetTextureSign.cpp) ----
    /// Initial values of the controls, replaced at once by the preset that
    /// loadPresets applies; also the background page, which presets skip.
    void SetDefaultParam();
    /// Reads the user presets and the current choice from the settings
    /// store, fills the box and applies the current preset.
    void loadPresets();
    /// Stores the user presets and the current choice.
    void savePresets();
    /// Refills the box from `presets`; a current preset outside the list
    /// becomes `fallback`.
    void makeComboList(int fallback);
    /// After any option change: lets the user name and save the values.
    void presetEnterModified();
    /// Sets the controls from `preset`, missing keys from their fallbacks.
    void presetApplyValues(const Tavil::BasePreset& preset);
    /// Writes every control's value into preset `k` and selects it.
    void presetWriteInto(int k);
    /// Asks before a preset is overwritten or deleted; true for Yes.
    bool presetAskYes(const char* question);
    // The texture and signature entries: the texture button's choice and
    // the signature record.
    void presetApplyTexture(const Tavil::BasePreset& preset);
    void presetStoreTexture(Tavil::BasePreset& preset) const;
    void presetApplySignature(const Tavil::BasePreset& preset);
    void presetStoreSignature(Tavil::BasePreset& preset) const;

    QMenuBar* menuBar = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* runMenu = nullptr;
    QMenu* helpMenu = nullptr;
    TavilStyledPushBTab pushTabStyle;
    TavilStyleOptionTab optionTab;
    Tavil::DataView::PreviewRectTool previewTool;
    BrushTool brushTool;
    DataUtils dataUtils;
    QMenu* languageMenu = nullptr;
    QString currentLanguage;
    QPrinter* printer = nullptr;
    /// Prints kept as PDF files; made on first use like printer.
    QPrinter* pdfPrinter = nullptr;
    Tavil::Detail::SizeT<int> loadedSize;
    QString currentFileName;
    Tavil::Document::shared_ptr<Tavil::Document::MetaData> metaData{new Tavil::Document::MetaData};
    bool processed = false;
    bool saved = false;
    /// The marks' state id at the last load or save (0: none painted).
    int savedMarksState = 0;
    bool marksChangedSinceSave() const;
    bool previewSuppressed = false;
    QButtonGroup beforeAfterGroup;
    bool settingOptions = false;
    QList<Tavil::BasePreset> presets;
    int currentPreset = -1;
    PreFilterOption preFilterOption;
    FilterOption filterOption;
    BluringOption bluringOption;
    SurfaceOption surfaceOption;
    LumbraFilterThread filterThread;
    PreFilterOption lastPreFilterOption;
    FilterOption lastFilterOption;
    float lastColoration = -1.0f;
    float lastCharcoalScale = -1.0f;
    LumbraFilter previewFilter;
    /// The stage flags of the last preview computation; -1 before the first.
    int lastPreviewFlags = -1;
    bool pollingWorker = false;

    // ---- textures: the texture button and the library page (PluginUITexture.cpp) ----
    /// Opens the library page on the folder and entry of `button`'s texture,
    /// when the library is available.
    void my_texture_Dbl_clicked(TexturePrew* button, const char* defaultFolder);
    /// Puts the library entry `name` (or the first picture under
    /// `defaultFolder` when it is gone) into `button`.
    void loadLastFrame(const QString& defaultFolder, const QString& name, TexturePrew* button);
    /// Shows the folder holding `name` (else the first non-empty one under
    /// `defaultFolder`) in the list model; false when no folder could be
    /// shown. `entry` becomes the entry named `name`, else the first one.
    bool showLibraryFolder(const QString& defaultFolder, const QString& name, QModelIndex& entry);
    /// The run's texture fields from faceTexture_2.
    void fillTextureFields(SurfaceOption& surface) const;
    /// The user's texture path from the settings.
    void restoreTextureSettings();
    /// Tells the button whether the library can be used and puts the last
    /// library choice into it; after the library was opened.
    void restoreLibraryChoice();
    void storeTextureSettings() const;
    TexturePrew* textureTarget = nullptr;

    // ---- library: the texture library archive and its view (PluginUILibrary.cpp) ----
    /// Opens the texture library and shows its list in libList; on failure
    /// logs, shows the error box and goes on without it.
    void openTextureLibrary();
    /// Detaches libList and closes the archive, before the view goes away.
    void closeTextureLibrary();
    myZipArchive textureLibrary;
    /// Both the archive and its directory could be read.
    bool libraryAvailable = false;

    // Signature (PluginUISign.cpp).
public:
    /// Fills `option` from the signature page's controls.
    void signGetOption(ArtsignOption& option) const;
    /// Sets the signature page's controls from `option`.
    void signSetOption(const ArtsignOption& option);
    /// Renders and places the signature for the controls and the source
    /// image; shows it in the after view when applied.
    void signRemakeImage();

private:
    /// Gives the signature its viewport, overlay and the font families.
    void setUpSignature();
    void signSetLocation(int side, int alignment);
    void signGetLocation(int& side, int& alignment) const;
    void signSetStyle(const QString& family);
    /// The family box's entry for `family`, or for the font the system
    /// draws in its place when the box lacks it; -1 only for an empty box.
    int shownFamilyIndex(const QString& family) const;
    /// Shows the overlay exactly in the after view with the signature applied.
    void signShowDecoration();
    ArtSign sign;
    ArtsignOption artsignOption;
};

/// The exported entry an image-editor host would call in the plug-in form;
/// it does nothing here.
extern "C" void ENTRYPOINT();
