#include "appframework/WarningDlg.h"

#include "appframework/GuiHelpers.h"
#include "appframework/ModalDialogRunner.h"

#include <QPalette>

WarningDlg::WarningDlg(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    // A sheet blocks only its parent window; Linux has no sheets, so the
    // dialog is window-modal instead.
    setWindowModality(Qt::WindowModal);
    ui.setupUi(this);
    QPalette palette = ui.line->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(160, 160, 160));
    ui.line->setPalette(palette);
    connect(ui.buttonBox, &QDialogButtonBox::clicked, this, &WarningDlg::clickedButton);
    Tavil::GUI::fixWindowIcon(this);
}

void WarningDlg::setMessage(const QString& message)
{
    ui.label->setText(message);
}

void WarningDlg::clickedButton(QAbstractButton* button)
{
    done(int(ui.buttonBox->standardButton(button)));
}

int WarningDlg::ask(QWidget* parent, const QString& message, const QString& title,
                    QDialogButtonBox::StandardButtons buttons)
{
    WarningDlg dialog(parent);
    dialog.ui.buttonBox->setStandardButtons(buttons);
    dialog.ui.buttonBox->setCenterButtons(true);
    dialog.setWindowTitle(title);
    dialog.setMessage(message);
    // The form's initial size holds one short line; without growing, a
    // longer message would wrap out of sight.
    const QSize initial = dialog.size();
    dialog.adjustSize();
    dialog.resize(dialog.size().expandedTo(initial));
    return Tavil::GUI::runModal(dialog);
}

int WarningDlg::MsgBox(QWidget* parent, const QString& message, const QString& title)
{
    return ask(parent, message, title, QDialogButtonBox::Yes | QDialogButtonBox::No);
}

int WarningDlg::MsgBoxAsk(QWidget* parent, const QString& message, const QString& title)
{
    return ask(parent, message, title, QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
}
