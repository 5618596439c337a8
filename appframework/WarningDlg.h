#pragma once
// The program's small question box: a centred, word-wrapped message above a
// grey line and a row of standard buttons, modal to its parent window.

#include "ui_WarningDlg.h"

#include <QDialog>

class QAbstractButton;

class WarningDlg : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDlg(QWidget* parent);

    void setMessage(const QString& message);

    /// Asks with Yes and No; returns QDialogButtonBox::Yes or No, or 0 when
    /// the box was closed without a button (Escape): 0 is no answer.
    static int MsgBox(QWidget* parent, const QString& message, const QString& title);
    /// The same with Yes, No and Cancel.
    static int MsgBoxAsk(QWidget* parent, const QString& message, const QString& title);

public slots:
    /// Ends the dialog with the standard-button code of `button`.
    void clickedButton(QAbstractButton* button);

private:
    static int ask(QWidget* parent, const QString& message, const QString& title,
                   QDialogButtonBox::StandardButtons buttons);

    Ui_WarningDlgClass ui;
};
