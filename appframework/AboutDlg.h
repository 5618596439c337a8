#pragma once
// The About box: product splash, product name, build text and application
// icon, without a window frame. Escape does nothing; "Continue" is the only
// way out.

#include "ui_AboutDlg.h"

#include <QDialog>
#include <QString>

class AboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDlg(QWidget* parent);

    void done(int result) override;
    /// Does nothing, so Escape keeps the box open.
    void reject() override;

private:
    Ui_AboutDlg ui;
    QString buildRev;
};

/// Shows the About box modally as a child of `parent` (when the product
/// bundle holds its splash picture) and destroys it after "Continue".
void showAboutDialog(QWidget* parent);
