// The file dialog's construction, modes, options, views and menus. Moving
// between folders is in TavilFileDialogNavigation.cpp, names and acceptance
// in TavilFileDialogNames.cpp, the state record in TavilFileDialogState.cpp.

#include "fileformat/TavilFileDialog.h"

#include "appframework/AppVars.h"
#include "appframework/Locations.h"
#include "fileformat/FSCompletor.h"
#include "fileformat/FileDialogMenus.h"
#include "fileformat/FileDialogStateStore.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/FileSideBar.h"
#include "fileformat/FileUrlModel.h"
#include "fileformat/HeaderWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>

namespace Tavil::Document::FileFormat {

// Builds the widgets, then the menu actions, and reads the stored state last, when all of them
// exist. The dialog's place is kept in m_position because showEvent moves there each time the
// dialog appears. The two string parameters are ignored.
TavilFileDialog::TavilFileDialog(QWidget* parent, const QString&, const QString&) : QDialog(parent)
{
    setupUi(this);
    buttonBox->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    // Enabled once there is something to open.
    buttonBox->button(QDialogButtonBox::Open)->setEnabled(false);
    createWidgets();
    createMenuActions();
    if (restoreState(readStoredDialogState())) {
        // Keeps the place found after a successful restore, so the first showEvent goes there.
        m_position = pos();
    } else {
        fitSidebar();
        if (parent)
            m_position = parent->geometry().topLeft();
    }
}

// Without a stored splitter the places would get only their first entry's
// width and show their names cut; give them their widest name.
void TavilFileDialog::fitSidebar()
{
    const int frame = 2 * sidebar->frameWidth();
    // With a widest name of 150 pixels and a frame width of 1, this gives 150 + 2 + 8 = 160,
    // unless the side bar's own hint is larger.
    const int side = std::max(sidebar->sizeHintForColumn(0) + frame + 8, sidebar->sizeHint().width());
    // In a dialog 800 wide, 160 for the places leaves 640 for the files. In a very narrow one the
    // files still get as much as the places.
    splitter->setSizes({side, std::max(width() - side, side)});
}

TavilFileDialog::~TavilFileDialog()
{
    // Saved first, while the views and the model are still there to be read.
    storeDialogState(saveState());
    // The views and places point to the model: they let go of it first.
    listView->setModel(nullptr);
    treeView->setModel(nullptr);
    thumbView->setModel(nullptr);
    // Deleted here although it is a child of the dialog: children go only after the members, and
    // the model points to m_iconProvider, which is a member.
    delete m_model;
    m_model = nullptr;
}

// The order matters. The model comes first because the side bar, the completer and the views take
// it, and the list view comes before the other two because they adopt its selection model.
void TavilFileDialog::createWidgets()
{
    m_model = new QFileSystemModel(this);
    m_model->setIconProvider(&m_iconProvider);
    m_model->setObjectName(QStringLiteral("tavil_filesystem_model"));
    // Files that do not match the name filter are shown greyed out instead of being left out.
    m_model->setNameFilterDisables(true);
    // QFileSystemModel starts read-only, which would rule out renaming in place.
    m_model->setReadOnly(false);
    connect(m_model, &QFileSystemModel::fileRenamed, this, &TavilFileDialog::_q_fileRenamed);
    connect(m_model, &QFileSystemModel::rootPathChanged, this, &TavilFileDialog::_q_pathChanged);

    const QList<QUrl> places{FileUrlModel::ComputerUrl(), QUrl::fromLocalFile(Locations::userDocumentsFolder()),
                             QUrl::fromLocalFile(Locations::userPicturesFolder()),
                             QUrl::fromLocalFile(QDir::homePath()),
                             QUrl::fromLocalFile(Locations::userDesktopFolder())};
    sidebar->init(m_model, places);
    connect(sidebar, &FileSideBar::goToUrl, this, &TavilFileDialog::_q_goToUrl);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &TavilFileDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &TavilFileDialog::reject);

    lookInCombo->init(this);
    connect(lookInCombo, &QComboBox::textActivated, this, &TavilFileDialog::_q_goToDirectory);
    // Text typed into the folder box must not become an entry by itself.
    lookInCombo->setInsertPolicy(QComboBox::NoInsert);
    lookInCombo->setDuplicatesEnabled(false);

    fileNameEdit->setDialog(this);
    fileNameLabel->setBuddy(fileNameEdit);
    m_completer = new FSCompletor(m_model, this);
    fileNameEdit->setCompleter(m_completer);
    // Both slots run at each change of the text, in this order: completion first, then the state
    // of the accept button.
    connect(fileNameEdit, &QLineEdit::textChanged, this, &TavilFileDialog::_q_autoCompleteFileName);
    connect(fileNameEdit, &QLineEdit::textChanged, this, &TavilFileDialog::_q_updateOkButton);
    connect(fileNameEdit, &QLineEdit::returnPressed, this, &TavilFileDialog::accept);

    fileTypeCombo->setDuplicatesEnabled(false);
    fileTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // These signals come only from a choice by the user, so setting the current filter in code
    // does not run _q_useNameFilter.
    connect(fileTypeCombo, qOverload<int>(&QComboBox::activated), this, &TavilFileDialog::_q_useNameFilter);
    connect(fileTypeCombo, &QComboBox::textActivated, this, &TavilFileDialog::filterSelected);

    listView->init(this);
    listView->setModel(m_model);
    connectView(listView);

    treeView->init(this);
    treeView->setModel(m_model);
    QHeaderView* header = treeView->header();
    const QFontMetrics metrics(font());
    // The model writes dates in the locale's short form, often longer than
    // the sample; the column takes the wider of the two so dates are not cut.
    const QString localDate =
        QLocale::system().toString(QDateTime(QDate(1981, 10, 29), QTime(14, 2)), QLocale::ShortFormat);
    // One sample for each column of the file system model, in the order name, size, type and date.
    // They are measured in the dialog's font, so the widths follow it.
    const QString samples[] = {QStringLiteral("wwwwwwwwwwwwwwwwwwwwwwwwww"), QStringLiteral("128.88 GB"),
                               QStringLiteral("mp3Folder"), QStringLiteral("10/29/81 02:02PM")};
    for (int section = 0; section < 4; ++section)
        header->resizeSection(section, metrics.horizontalAdvance(samples[section]));
    // Room for the cell's own margins on both sides.
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('w'));
    // If the sample date takes 110 pixels, the local one 120 and a "w" 9, the column becomes 120 +
    // 18 = 138 wide.
    header->resizeSection(3, std::max(header->sectionSize(3), metrics.horizontalAdvance(localDate) + margin));
    header->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* columns = new QActionGroup(this);
    // An exclusive group would let only one column stay checked.
    columns->setExclusive(false);
    // Starts at 1, so the name column gets no action and cannot be hidden from this menu. Action 0
    // thus stands for column 1, an offset _q_showHeader relies on.
    for (int column = 1; column < m_model->columnCount(); ++column) {
        auto* action = columns->addAction(QString());
        action->setCheckable(true);
        action->setChecked(true);
        header->addAction(action);
    }
    connect(columns, &QActionGroup::triggered, this, &TavilFileDialog::_q_showHeader);
    // setModel gave the tree its own selection model. Taking over the list's one makes a selection
    // carry over from view to view. setSelectionModel does not delete the replaced one, so that is
    // done here.
    QItemSelectionModel* ownSelection = treeView->selectionModel();
    treeView->setSelectionModel(listView->selectionModel());
    delete ownSelection;
    connectView(treeView);

    thumbView->init(this);
    thumbView->setModel(m_model);
    // The same exchange as for the tree view; it works because the views show the same model.
    ownSelection = thumbView->selectionModel();
    thumbView->setSelectionModel(listView->selectionModel());
    delete ownSelection;
    connectView(thumbView);

    // Queued, so the provider hears of the new folder only after the code that emitted pathChanged
    // has returned to the event loop.
    connect(this, &TavilFileDialog::pathChanged, &m_iconProvider, &FileIconProvider::OnChangePath,
            Qt::QueuedConnection);
    // Direct, so the provider has taken the indexes before the view's emit returns.
    connect(thumbView, &FileDialogThumbView::SendIndexes, &m_iconProvider, &FileIconProvider::OnGetIndexes,
            Qt::DirectConnection);
    // Queued, so the view updates from its own event loop and not from inside the provider's emit.
    connect(&m_iconProvider, &FileIconProvider::UpdateIndex, thumbView,
            qOverload<const QModelIndex&>(&QAbstractItemView::update), Qt::QueuedConnection);

    // Connected once for all three views, since they share this selection model. Connecting per
    // view would run each slot three times for one change.
    QItemSelectionModel* selection = listView->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &TavilFileDialog::_q_selectionChanged);
    connect(selection, &QItemSelectionModel::currentChanged, this, &TavilFileDialog::_q_currentChanged);

    splitter->setStretchFactor(1, 7);
    createToolButtons();
}

void TavilFileDialog::connectView(QAbstractItemView* view)
{
    connect(view, &QAbstractItemView::activated, this, &TavilFileDialog::_q_enterDirectory);
    connect(view, &QWidget::customContextMenuRequested, this, &TavilFileDialog::_q_showContextMenu);
    // The shortcut works only while the view itself has the focus, so the Delete key still edits
    // text in the name field.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), view, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &TavilFileDialog::_q_deleteCurrent);
}

void TavilFileDialog::createToolButtons()
{
    struct Button {
        QToolButton* button;
        QStyle::StandardPixmap icon;
        void (TavilFileDialog::*slot)();
    };
    const Button buttons[] = {
        {backButton, QStyle::SP_ArrowBack, &TavilFileDialog::_q_navigateBackward},
        {forwardButton, QStyle::SP_ArrowForward, &TavilFileDialog::_q_navigateForward},
        {toParentButton, QStyle::SP_FileDialogToParent, &TavilFileDialog::_q_navigateToParent},
        {newFolderButton, QStyle::SP_FileDialogNewFolder, &TavilFileDialog::_q_createDirectory},
        {listModeButton, QStyle::SP_FileDialogListView, &TavilFileDialog::_q_showListView},
        {detailModeButton, QStyle::SP_FileDialogDetailedView, &TavilFileDialog::_q_showDetailsView},
        {thumbModeButton, QStyle::SP_FileDialogContentsView, &TavilFileDialog::_q_showThumbView},
    };
    // The name field's height gives the buttons their square size, so they line up with the text
    // fields.
    const int side = fileNameEdit->sizeHint().height();
    for (const Button& entry : buttons) {
        entry.button->setIcon(style()->standardIcon(entry.icon, nullptr, this));
        entry.button->setAutoRaise(true);
        connect(entry.button, &QToolButton::clicked, this, entry.slot);
        // The application's own style draws its tool buttons flat at their own size.
        if (!AppVars::usingTavilStyle)
            entry.button->setFixedSize(side, side);
    }
    // No folder has been visited yet, so navigation and folder creation start disabled.
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
    toParentButton->setEnabled(false);
    newFolderButton->setEnabled(false);
    // Only draws the button as pressed, as showView does; it does not switch the view.
    thumbModeButton->setDown(true);
}

// The actions get no text here; retranslateTexts fills in the visible ones at each showing. The
// first two are added to the dialog itself, which makes their shortcuts work, while the others
// appear through the context menu.
void TavilFileDialog::createMenuActions()
{
    auto* goHome = new QAction(this);
    goHome->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    connect(goHome, &QAction::triggered, this, &TavilFileDialog::_q_goHome);
    addAction(goHome);

    auto* goToParent = new QAction(this);
    goToParent->setObjectName(QStringLiteral("qt_goto_parent_action"));
    goToParent->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    connect(goToParent, &QAction::triggered, this, &TavilFileDialog::_q_navigateToParent);
    addAction(goToParent);

    m_renameAction = new QAction(this);
    m_renameAction->setObjectName(QStringLiteral("qt_rename_action"));
    // Stays off until the context menu finds out whether the item's folder can be written.
    m_renameAction->setEnabled(false);
    connect(m_renameAction, &QAction::triggered, this, &TavilFileDialog::_q_renameCurrent);

    m_deleteAction = new QAction(this);
    m_deleteAction->setObjectName(QStringLiteral("qt_delete_action"));
    m_deleteAction->setEnabled(false);
    connect(m_deleteAction, &QAction::triggered, this, &TavilFileDialog::_q_deleteCurrent);

    m_showHiddenAction = new QAction(this);
    m_showHiddenAction->setObjectName(QStringLiteral("qt_show_hidden_action"));
    m_showHiddenAction->setCheckable(true);
    connect(m_showHiddenAction, &QAction::triggered, this, &TavilFileDialog::_q_showHidden);

    m_newFolderAction = new QAction(this);
    m_newFolderAction->setObjectName(QStringLiteral("qt_new_folder_action"));
    connect(m_newFolderAction, &QAction::triggered, this, &TavilFileDialog::_q_createDirectory);
}

void TavilFileDialog::setAcceptMode(AcceptMode mode)
{
    m_acceptMode = mode;
    const auto accept = mode == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    // Replaces the whole set of buttons. Pointers to former buttons must not be kept, and the new
    // ones get their translated texts at the next showEvent.
    buttonBox->setStandardButtons(accept | QDialogButtonBox::Cancel);
    // A new button starts enabled, so it is switched off here. _q_updateOkButton, which
    // setFileMode runs, then decides; for that, call setAcceptMode before setFileMode.
    buttonBox->button(accept)->setEnabled(false);
    if (mode == AcceptSave)
        lookInCombo->setEditable(false);
}

void TavilFileDialog::setFileMode(FileMode mode)
{
    m_fileMode = mode;
    const auto selection =
        mode == ExistingFiles ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    // The views share a selection, but the selection mode belongs to each view and has to be set
    // on all three.
    listView->setSelectionMode(selection);
    treeView->setSelectionMode(selection);
    thumbView->setSelectionMode(selection);
    m_model->setFilter(filterForMode(m_model->filter()));
    fileTypeCombo->setEnabled(mode != DirectoryOnly);
    _q_updateOkButton();
}

void TavilFileDialog::setOption(Option option, bool on)
{
    // The option is known to differ here, so the XOR flips just this bit and leaves the others
    // alone.
    if (testOption(option) != on)
        setOptions(m_options ^ option);
}

void TavilFileDialog::setOptions(Options options)
{
    // Holds just the bits that differ, and only their effects are applied. Going from no options
    // to ReadOnly touches the model, the new-folder button and two actions, but not the name
    // filters.
    const Options changed = options ^ m_options;
    if (!changed)
        return;
    m_options = options;
    if (changed & DontResolveSymlinks)
        m_model->setResolveSymlinks(!(options & DontResolveSymlinks));
    if (changed & ReadOnly) {
        const bool readOnly = options & ReadOnly;
        m_model->setReadOnly(readOnly);
        newFolderButton->setEnabled(!readOnly);
        m_renameAction->setEnabled(!readOnly);
        m_deleteAction->setEnabled(!readOnly);
    }
    // The filters themselves are unchanged; they are set again so that the entries can follow the
    // option.
    if (changed & HideNameFilterDetails)
        setNameFilters(m_nameFilters);
}

void TavilFileDialog::setSidebarUrls(const QList<QUrl>& urls)
{
    {
        // Replacing the entries moves the side bar's current entry, which
        // would otherwise send the dialog to whatever place it lands on.
        const QSignalBlocker quiet(sidebar);
        sidebar->urlModel->setUrls(urls);
    }
    // Runs after the blocker's scope has ended, so the side bar's signals work again when the
    // current folder is selected.
    sidebar->selectUrl(QUrl::fromLocalFile(m_model->rootPath()));
}

QList<QUrl> TavilFileDialog::sidebarUrls() const
{
    return sidebar->urlModel->urls();
}

void TavilFileDialog::setHistory(const QStringList& paths)
{
    lookInCombo->setHistory(paths);
}

QLineEdit* TavilFileDialog::lineEdit() const
{
    return fileNameEdit;
}

int TavilFileDialog::ThumbnailSize() const
{
    // The slider in the thumbnail view's header holds the size; there is no second copy in the
    // dialog to keep in step.
    return thumbView->header()->slider->value();
}

int TavilFileDialog::MinThumbnailSize() const
{
    return thumbView->header()->slider->minimum();
}

int TavilFileDialog::MaxThumbnailSize() const
{
    return thumbView->header()->slider->maximum();
}

void TavilFileDialog::showEvent(QShowEvent* event)
{
    // Puts back the form's own texts, so retranslateTexts has to come after it. Doing both at each
    // showing picks up a mode or language changed since the last one.
    retranslateUi(this);
    // Placed before it becomes visible, at the spot hideEvent noted or the constructor chose.
    move(m_position);
    retranslateTexts();
    QDialog::showEvent(event);
}

void TavilFileDialog::hideEvent(QHideEvent* event)
{
    // The completer's list is a window of its own: it would stay over the
    // main window after the dialog is gone.
    if (QWidget* popup = m_completer ? m_completer->popup() : nullptr)
        popup->hide();
    // The dialog can be shown again after hiding, and showEvent then returns it to where the user
    // left it.
    m_position = pos();
    QDialog::hideEvent(event);
}

void TavilFileDialog::retranslateTexts()
{
    // The folder box's label names what the dialog is for.
    lookInLabel->setText(FileFormatText(m_acceptMode == AcceptSave ? "LookIn" : "Look in"));
    const bool folders = m_fileMode == Directory || m_fileMode == DirectoryOnly;
    fileNameLabel->setText(FileFormatText(folders ? "Directory" : "FileName"));
    fileTypeLabel->setText(FileFormatText("FileType"));
    // button() returns null for a button not in the current set, so only the accept button of the
    // present mode gets its text.
    if (QPushButton* open = buttonBox->button(QDialogButtonBox::Open))
        open->setText(FileFormatText("AcceptOpen"));
    if (QPushButton* save = buttonBox->button(QDialogButtonBox::Save))
        save->setText(FileFormatText("AcceptSave"));
    if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(FileFormatText("Reject"));
    // When opening, only the two modes for existing files set a title here; the folder modes and
    // AnyFile do not.
    if (m_acceptMode == AcceptSave)
        setWindowTitle(FileFormatText("Save as"));
    else if (m_fileMode == ExistingFile)
        setWindowTitle(FileFormatText("Select file to open"));
    else if (m_fileMode == ExistingFiles)
        setWindowTitle(FileFormatText("Select one or more files to open"));
    m_renameAction->setText(FileFormatText("&Rename"));
    m_deleteAction->setText(FileFormatText("&Delete"));
    m_showHiddenAction->setText(FileFormatText("Show &hidden files"));
    m_newFolderAction->setText(FileFormatText("&New Folder"));
}

void TavilFileDialog::setViewMode(ViewMode mode)
{
    if (mode == Detail)
        _q_showDetailsView();
    else if (mode == List)
        _q_showListView();
    else
        _q_showThumbView();
}

TavilFileDialog::ViewMode TavilFileDialog::viewMode() const
{
    QWidget* page = stackedWidget->currentWidget();
    // The local variable hides the form's member of the same name, so the list page has to be
    // written as this->page.
    if (page == this->page)
        return List;
    if (page == page_2)
        return Detail;
    return Thumbnail;
}

QAbstractItemView* TavilFileDialog::currentView() const
{
    if (!stackedWidget)
        return nullptr;
    QWidget* page = stackedWidget->currentWidget();
    if (page == this->page)
        return listView;
    if (page == page_2)
        return treeView;
    return thumbView;
}

QAbstractItemView* TavilFileDialog::viewOfMode() const
{
    return currentView();
}

// The common path of the three view slots, and through them of setViewMode. The page index must
// match the form's page order, because viewMode and currentView work out the mode from the page
// that is showing.
void TavilFileDialog::showView(int pageIndex, QToolButton* button, QAbstractItemView* view)
{
    for (QToolButton* mode : {listModeButton, detailModeButton, thumbModeButton})
        mode->setDown(mode == button);
    for (QAbstractItemView* other : {static_cast<QAbstractItemView*>(listView),
                                     static_cast<QAbstractItemView*>(treeView),
                                     static_cast<QAbstractItemView*>(thumbView)}) {
        if (other != view)
            other->hide();
    }
    view->show();
    stackedWidget->setCurrentIndex(pageIndex);
    // Lays the items out at once instead of leaving it to the view's delayed layout.
    view->doItemsLayout();
}

void TavilFileDialog::_q_showListView()
{
    showView(0, listModeButton, listView);
}

void TavilFileDialog::_q_showDetailsView()
{
    showView(1, detailModeButton, treeView);
}

void TavilFileDialog::_q_showThumbView()
{
    showView(2, thumbModeButton, thumbView);
}

void TavilFileDialog::_q_showHeader(QAction* action)
{
    // The group is found through sender(), so this works only as a slot; a direct call returns
    // without effect.
    auto* group = qobject_cast<QActionGroup*>(sender());
    if (!group)
        return;
    const int position = group->actions().indexOf(action);
    // The name column has no action, hence the shift by one: the first action, position 0, shows
    // or hides column 1.
    if (position >= 0)
        treeView->header()->setSectionHidden(position + 1, !action->isChecked());
}

void TavilFileDialog::_q_showContextMenu(const QPoint& position)
{
    QAbstractItemView* view = viewOfMode();
    // Moves to column 0 of the clicked row, so a click on a date in the details view still means
    // the file. Over empty space the index is invalid, and the menu offers only the general
    // entries.
    const QModelIndex index = view->indexAt(position).sibling(view->indexAt(position).row(), 0);
    // Lives only for this call. The actions belong to the dialog, so they survive the menu.
    QMenu menu(view);
    if (index.isValid()) {
        // Whether an item can be renamed or deleted is judged by its folder's permissions, not by
        // the item's own.
        const QFileInfo folder(m_model->filePath(index.parent()));
        const bool writable = folder.isWritable() && !m_model->isReadOnly();
        m_renameAction->setEnabled(writable);
        m_deleteAction->setEnabled(writable);
        menu.addAction(m_renameAction);
        menu.addAction(m_deleteAction);
        menu.addSeparator();
    }
    menu.addAction(m_showHiddenAction);
    // A hidden new-folder button takes the menu entry away too; a disabled one leaves it visible
    // but greyed out.
    if (newFolderButton->isVisible()) {
        m_newFolderAction->setEnabled(newFolderButton->isEnabled());
        menu.addAction(m_newFolderAction);
    }
    // The position is in the viewport's coordinates, not the view's, so the viewport has to map
    // it.
    runContextMenu(menu, view->viewport()->mapToGlobal(position));
}

// Returns true when the key has been dealt with here, and false when the caller should let the
// view handle it.
bool TavilFileDialog::itemViewKeyboardEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        _q_navigateToParent();
        return true;
    case Qt::Key_Back:
        _q_navigateBackward();
        return true;
    case Qt::Key_Left:
        // Alt must be the only modifier held. A plain Left key stays with the view, which uses it
        // to move the current item.
        if (event->modifiers() == Qt::AltModifier) {
            _q_navigateBackward();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // Hiding a QDialog also ends its exec loop, and the result stays Rejected, so Escape in a
        // view acts as a cancel.
        hide();
        return true;
    default:
        return false;
    }
}

QPushButton* TavilFileDialog::acceptButton() const
{
    // The choice has to match the one in setAcceptMode; asking for the other mode's button would
    // give null.
    return buttonBox->button(m_acceptMode == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

} // namespace Tavil::Document::FileFormat

// Compiled here rather than with the library's other meta-object code, so
// that using any other class of the library never pulls in the provider and
// with it the program's codecs.
#include "moc_TavilFileDialog.cpp"
