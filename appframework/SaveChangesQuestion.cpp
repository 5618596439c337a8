// The save question of Tavil::GUI::askSaveChanges, for one document and as a
// checkable list for several.

#include "appframework/GuiHelpers.h"
#include "appframework/ModalDialogRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Tavil::GUI {

namespace {

// Looks the text up under the fixed context "QuitDialog"; a text absent from the installed
// catalogues under that context comes back in the source language.
QString tr(const char* text)
{
    return QCoreApplication::translate("QuitDialog", text);
}

// The dialog with its message and the row "Don't save", space, stretch,
// "Cancel", "Save"; the caller adds the list (if any) and the row.
struct Question
{
    // Each button ends the dialog with a QMessageBox code rather than accepted or rejected, which
    // lets ask() tell a real answer from a mere closing. The lambdas hold this object's address,
    // so it must stay where it was built while the dialog runs.
    explicit Question(QWidget* parent, const QString& message) : dialog(parent)
    {
        dialog.setModal(true);
        dialog.setWindowTitle(tr("Attention"));
        auto* dontSave = new QPushButton(tr("&Don't save"), &dialog);
        auto* save = new QPushButton(tr("&Save"), &dialog);
        auto* cancel = new QPushButton(tr("Cancel"), &dialog);
        buttons = new QHBoxLayout;
        buttons->addWidget(dontSave);
        buttons->addSpacing(20);
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        label = new QLabel(message, &dialog);
        layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        save->setFocus();
        save->setDefault(true);
        QObject::connect(dontSave, &QPushButton::clicked, &dialog, [this] { dialog.done(QMessageBox::Discard); });
        QObject::connect(save, &QPushButton::clicked, &dialog, [this] { dialog.done(QMessageBox::Save); });
        QObject::connect(cancel, &QPushButton::clicked, &dialog, [this] { dialog.done(QMessageBox::Cancel); });
    }

    int ask()
    {
        // Added last so that the buttons stand below whatever the caller put into the layout; for
        // the same reason ask() is meant for a single call per object.
        layout->addLayout(buttons);
        const int code = runModal(dialog);
        // Escape or the window's close button: no decision, so Cancel.
        if (code != QMessageBox::Save && code != QMessageBox::Discard)
            return QMessageBox::Cancel;
        return code;
    }

    QDialog dialog;
    QLabel* label;
    QVBoxLayout* layout;
    // Has no owner until ask() puts it into the layout, which belongs to the dialog.
    QHBoxLayout* buttons;
};

} // namespace

int askSaveChanges(QWidget* parent, const QString& name)
{
    const QString message =
        name.isEmpty() ? tr("Do you want to save the changes?") : tr("Do you want to save the changes to %1?").arg(name);
    Question question(parent, message);
    return question.ask();
}

// With two or more documents, Save leaves in the vector just the ticked ones, in list order,
// possibly none; the other answers leave it as it was. With fewer than two the vector is not
// touched, even on Save.
int askSaveChanges(QWidget* parent, std::vector<NamedDocument>& documents)
{
    if (documents.size() < 2)
        return askSaveChanges(parent, documents.empty() ? QString() : documents.back().first);

    Question question(parent, tr("Do you want to save the changes?"));
    auto* list = new QListWidget(&question.dialog);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (size_t i = 0; i < documents.size(); ++i) {
        auto* row = new QListWidgetItem(documents[i].first, list);
        // Sorting moves the rows, so each keeps its index in the vector: names b, a give row 0 the
        // text a with index 1.
        row->setData(Qt::UserRole, qulonglong(i));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
    }
    list->setSortingEnabled(true);
    list->sortItems(Qt::AscendingOrder);

    // At most ten rows show at once, with half a row to spare.
    const int w = list->sizeHintForColumn(0);
    const int h = list->sizeHintForRow(0);
    // With rows 16 pixels high, 30 rows give at most 16 * 10 + 8 = 168 pixels and 3 rows give 56.
    list->setMaximumSize(w + w / 10, h * std::min(list->count(), 10) + h / 2);
    question.layout->addWidget(list);

    const int code = question.ask();
    if (code == QMessageBox::Save) {
        std::vector<NamedDocument> checked;
        for (int r = 0; r < list->count(); ++r) {
            const QListWidgetItem* row = list->item(r);
            if (row->checkState() == Qt::Checked)
                checked.push_back(documents[size_t(row->data(Qt::UserRole).toULongLong())]);
        }
        documents.swap(checked);
    }
    return code;
}

} // namespace Tavil::GUI
