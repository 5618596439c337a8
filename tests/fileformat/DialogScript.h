#pragma once
// Drives the shared file dialog instead of running it: each modal run of
// the file dialog takes the next step (pick a filter, look around, type a
// name, accept or reject); message boxes are recorded and answered Yes (or
// Ok). With no step left the dialog is rejected, so a loop can never hang.

#include "FileFormatTestSupport.h"
#include "TestHome.h"

#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileOptionsStore.h"
#include "fileformat/TavilFileDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace FileFormatTest {

struct DialogStep {
    QString name;           ///< typed into the name field
    QString filter;         ///< filter picked first; empty keeps the shown one
    bool accept = true;
    std::function<void(TavilFileDialog&)> look; ///< runs after the filter, before the name
    bool typeName = true; ///< false: accept the name the field shows after look
};

class DialogScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(folder.isValid());
        settings = std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat);
        SetFileOptionsStore(settings.get());
        previous = Tavil::GUI::setModalDialogRunner([this](QDialog& dialog) { return run(dialog); });
    }

    void TearDown() override
    {
        Tavil::GUI::setModalDialogRunner(previous);
        SetFileOptionsStore(nullptr);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    int run(QDialog& dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes.append(box->text());
            return box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        }
        auto* files = qobject_cast<TavilFileDialog*>(&dialog);
        if (!files)
            return QDialog::Rejected;
        ++fileDialogRuns;
        if (steps.empty()) {
            files->reject();
            return files->result();
        }
        const DialogStep step = steps.front();
        steps.pop_front();
        if (!step.filter.isEmpty()) {
            QComboBox* combo = files->fileTypeCombo;
            const int index = combo->findText(step.filter);
            EXPECT_GE(index, 0) << qPrintable(step.filter);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
            emit combo->textActivated(step.filter);
            // The save dialog follows the filter through a queued call.
            QCoreApplication::processEvents();
        }
        if (step.look)
            step.look(*files);
        if (!step.accept) {
            files->reject();
            return files->result();
        }
        if (step.typeName)
            files->lineEdit()->setText(step.name);
        files->accept();
        return files->result();
    }

    TestHome home;
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::deque<DialogStep> steps;
    QStringList boxes;
    int fileDialogRuns = 0;

private:
    Tavil::GUI::ModalDialogRunner previous;
};

} // namespace FileFormatTest
