/*
 * Fills the form with the build text taken at construction; showAboutDialog keeps the box on the
 * stack, so it ends with the call.
 */
#include "appframework/AboutDlg.h"

#include "appframework/AppVars.h"
#include "appframework/ModalDialogRunner.h"

#include <QFile>

AboutDlg::AboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), buildRev(Tavil::AppVars::applicationBuildRev())
{
    ui.setupUi(this);
    ui.txtVersion->setText(buildRev);
}

void AboutDlg::done(int result)
{
    QDialog::done(result);
}

// QDialog's close event also goes through reject(), so a window close request is ignored too.
void AboutDlg::reject() {}

void showAboutDialog(QWidget* parent)
{
    if (!QFile::exists(QStringLiteral(":/images/Resources/product_splash.png")))
        return;
    AboutDlg dialog(parent);
    Tavil::GUI::runModal(dialog);
}
