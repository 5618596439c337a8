#pragma once
// Installs a modal-dialog runner for one test: the dialog is shown, the
// test's driver presses keys or clicks, and the runner returns the dialog's
// result code without any modal loop. The previous runner comes back after.

#include "appframework/ModalDialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>

class DialogDriver
{
public:
    explicit DialogDriver(std::function<void(QDialog&)> drive)
    {
        m_previous = Tavil::GUI::setModalDialogRunner([this, drive](QDialog& dialog) {
            ++runs;
            dialog.show();
            dialog.activateWindow();
            [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&dialog);
            drive(dialog);
            return dialog.result();
        });
    }
    ~DialogDriver() { Tavil::GUI::setModalDialogRunner(std::move(m_previous)); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    /// Presses a key where the keyboard focus is (the dialog when none has it).
    static void press(QDialog& dialog, Qt::Key key)
    {
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, key);
    }

    int runs = 0;

private:
    Tavil::GUI::ModalDialogRunner m_previous;
};
