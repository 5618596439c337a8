#pragma once
// The one file dialog of the program: a folder's content in a list, a
// detail tree or thumbnails, a sidebar of places, a folder box with its
// history, a name field with completion and a box of name filters. The open
// and save dialogs configure it, run it through the modal point and read
// selectedFiles(). Its look (view, thumbnail size, columns, splitter,
// places, history, last folder, geometry) is kept between runs in a state
// record. GUI thread only; the thumbnail provider's worker meets it only
// through queued connections.

#include "fileformat/FileIconProvider.h"
#include "ui_TavilFileDialog.h"

#include <QDialog>
#include <QDir>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>
#include <QUrl>

class QAction;
class QFileSystemModel;

namespace Tavil::Document::FileFormat {

class FSCompletor;

class TavilFileDialog : public QDialog, public Ui::TavilFileDialogClass {
    Q_OBJECT

public:
    enum ViewMode { Detail = 0, List = 1, Thumbnail = 2 };
    enum AcceptMode { AcceptOpen = 0, AcceptSave = 1 };
    enum FileMode { AnyFile = 0, ExistingFile = 1, Directory = 2, ExistingFiles = 3, DirectoryOnly = 4 };
    enum Option {
        ShowDirsOnly = 0x01,
        DontResolveSymlinks = 0x02,
        DontConfirmOverwrite = 0x04,
        DontUseSheet = 0x08,
        DontUseNativeDialog = 0x10,
        ReadOnly = 0x20,
        HideNameFilterDetails = 0x40,
    };
    Q_DECLARE_FLAGS(Options, Option)

    /// The caption and folder are accepted and not applied: callers set the
    /// folder and the rest afterwards.
    explicit TavilFileDialog(QWidget* parent, const QString& caption = QString(), const QString& directory = QString());
    /// Stores the state record.
    ~TavilFileDialog() override;

    /// The save dialog using this dialog (null for an open dialog); kept for it.
    QObject* saveDialog = nullptr;

    // Modes and options.
    void setAcceptMode(AcceptMode mode);
    AcceptMode acceptMode() const { return m_acceptMode; }
    void setFileMode(FileMode mode);
    FileMode fileMode() const { return m_fileMode; }
    void setOptions(Options options);
    Options options() const { return m_options; }
    void setOption(Option option, bool on = true);
    bool testOption(Option option) const { return m_options.testFlag(option); }
    void setConfirmOverwrite(bool on) { setOption(DontConfirmOverwrite, !on); }
    bool confirmOverwrite() const { return !testOption(DontConfirmOverwrite); }
    void setNameFilterDetailsVisible(bool on) { setOption(HideNameFilterDetails, !on); }
    bool isNameFilterDetailsVisible() const { return !testOption(HideNameFilterDetails); }
    void setDefaultSuffix(const QString& suffix) { m_defaultSuffix = suffix; }
    QString defaultSuffix() const { return m_defaultSuffix; }

    // Views.
    void setViewMode(ViewMode mode);
    ViewMode viewMode() const;
    QAbstractItemView* currentView() const;
    void setSidebarUrls(const QList<QUrl>& urls);
    QList<QUrl> sidebarUrls() const;
    void setHistory(const QStringList& paths);
    QStringList history() const;
    QLineEdit* lineEdit() const;
    int ThumbnailSize() const;
    int MinThumbnailSize() const;
    int MaxThumbnailSize() const;
    QFileSystemModel* model() const { return m_model; }
    FileIconProvider& iconProvider() { return m_iconProvider; }

    // Navigation.
    void setDirectory(const QString& folder);
    QDir directory() const;
    /// One folder for the process, where the next dialog opens. GUI thread
    /// only, unlocked.
    static void setLastVisitedDirectory(const QString& folder);
    static QString lastVisitedDirectory();
    void setRootIndex(const QModelIndex& index);
    bool removeDirectory(const QString& path);
    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const;

    // Names and filters.
    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const { return m_nameFilters; }
    void selectNameFilter(const QString& filter);
    QDir::Filters filterForMode(QDir::Filters filters) const;
    void selectFile(const QString& name);
    QStringList selectedFiles() const;
    QStringList typedFiles() const;
    QStringList addDefaultSuffixToFiles(const QStringList& names) const;
    static QString getEnvironmentVariable(const QString& text);
    static int maxNameLength(const QString& folder);
    QModelIndex select(const QModelIndex& index) const;
    void emitFilesSelected(const QStringList& files);

    // State record.
    QByteArray saveState() const;
    bool restoreState(const QByteArray& state);

    /// Keys the views do not handle themselves; true when used.
    bool itemViewKeyboardEvent(QKeyEvent* event);

public slots:
    void accept() override;

signals:
    void fileSelected(const QString& file);
    void filterSelected(const QString& filter);
    void directoryEntered(const QString& folder);
    void currentChanged(const QString& path);
    void filesSelected(const QStringList& files);
    void pathChanged(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void _q_goHome();
    void _q_pathChanged(const QString& path);
    void _q_navigateBackward();
    void _q_navigateForward();
    void _q_navigateToParent();
    void _q_createDirectory();
    void _q_showListView();
    void _q_showDetailsView();
    void _q_showThumbView();
    void _q_showContextMenu(const QPoint& position);
    void _q_renameCurrent();
    void _q_deleteCurrent();
    void _q_showHidden();
    void _q_showHeader(QAction* action);
    void _q_updateOkButton();
    void _q_currentChanged(const QModelIndex& index);
    void _q_enterDirectory(const QModelIndex& index);
    void _q_goToDirectory(const QString& text);
    void _q_useNameFilter(int index);
    void _q_selectionChanged();
    void _q_goToUrl(const QUrl& url);
    void _q_autoCompleteFileName(const QString& text);
    void _q_fileRenamed(const QString& folder, const QString& oldName, const QString& newName);

private:
    void createWidgets();
    void createToolButtons();
    void fitSidebar();
    void createMenuActions();
    void connectView(QAbstractItemView* view);
    void showView(int page, QToolButton* button, QAbstractItemView* view);
    void retranslateTexts();
    QPushButton* acceptButton() const;
    QAbstractItemView* viewOfMode() const;
    /// The root item's file path: the current folder as the views show it.
    QString rootFilePath() const;
    /// Asks before removing the selected entries; true for Yes.
    bool confirmDelete(const QModelIndexList& rows);
    void updateOkButtonForAnyFile(const QStringList& names, const QString& text, QPushButton* button);

    // Built before the form, destroyed after the model that points to it.
    FileIconProvider m_iconProvider;
    QFileSystemModel* m_model = nullptr;
    FSCompletor* m_completer = nullptr;
    AcceptMode m_acceptMode = AcceptOpen;
    FileMode m_fileMode = AnyFile;
    QStringList m_nameFilters;
    QString m_defaultSuffix;
    QStringList m_backForward;
    int m_historyPosition = -1;
    QAction* m_showHiddenAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_newFolderAction = nullptr;
    Options m_options;
    QPoint m_position;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TavilFileDialog::Options)

} // namespace Tavil::Document::FileFormat
