#pragma once
// The file dialog under test: offscreen, in a fresh home, over a temporary
// folder of the test's files, without a stored state record. Waits for the
// file-system model's directoryLoaded, never sleeps.

#include "FileFormatTestSupport.h"
#include "TestHome.h"

#include "fileformat/FileDialogStateStore.h"
#include "fileformat/TavilFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace FileFormatTest {

class FileDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        storeDialogState({});
        TavilFileDialog::setLastVisitedDirectory(QString());
        parent = std::make_unique<QWidget>();
        parent->setGeometry(120, 90, 900, 600);
    }

    void TearDown() override
    {
        dialogObject.reset();
        parent.reset();
        storeDialogState({});
    }

    TavilFileDialog& dialog()
    {
        if (!dialogObject)
            dialogObject = std::make_unique<TavilFileDialog>(parent.get());
        return *dialogObject;
    }

    /// The path of `name` in the test's folder.
    QString path(const QString& name) const { return folder.filePath(name); }

    QString makeFile(const QString& name, const QByteArray& bytes = "x")
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
        file.write(bytes);
        return file.fileName();
    }

    QString makeFolder(const QString& name)
    {
        EXPECT_TRUE(QDir(folder.path()).mkpath(name));
        return path(name);
    }

    /// Opens `where` (the test's folder by default) and waits until the
    /// model has listed it.
    void openFolder(const QString& where = QString())
    {
        const QString target = where.isEmpty() ? folder.path() : where;
        QSignalSpy loaded(dialog().model(), &QFileSystemModel::directoryLoaded);
        dialog().setDirectory(target);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QList<QVariant>& arguments : loaded)
                if (arguments.at(0).toString() == QDir::cleanPath(target))
                    return true;
            return false;
        })) << "not listed: " << qPrintable(target);
    }

    QModelIndex indexOf(const QString& name) { return dialog().model()->index(path(name)); }

    TestHome home;
    QTemporaryDir folder;
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<TavilFileDialog> dialogObject;
};

} // namespace FileFormatTest
