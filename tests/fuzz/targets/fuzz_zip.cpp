// Fuzz target: the texture library's ZIP reader: the end record, the
// central directory into the folder tree, and every listed picture decoded.

#include "tests/fuzz/targets/FuzzTarget.h"

#include "app/myListModel.h"
#include "app/myZipArchive.h"

#include <QImage>

int fuzzOne(const QString& path)
{
    myZipArchive archive;
    if (!archive.open(path) || !archive.readDir())
        return 0;
    for (int list = 0; list < archive.lists().size(); ++list)
        for (int item = 0; item < archive.lists()[list].size(); ++item) {
            QImage image;
            archive.listModel->loadImage(archive.lists()[list][item].headerOffset,
                                         archive.lists()[list][item].type, image);
        }
    return 0;
}
