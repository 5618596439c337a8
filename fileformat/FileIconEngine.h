#pragma once
// Draws a file's icon at paint time from its shared thumbnail request: the
// best thumbnail known then, fitted (never enlarged) and centred over a
// chequer with a light grey frame, or the toolkit's icon while none is
// loaded and at sizes below 96 pixels. GUI thread.

#include "fileformat/IconPropertyes.h"

#include <QIconEngine>

namespace Tavil::Document::FileFormat {

class FileIconEngine : public QIconEngine {
public:
    explicit FileIconEngine(PIconPropertyes request);
    ~FileIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    /// The default icon's pixmap: thumbnails are drawn only through paint.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

    const PIconPropertyes& Request() const { return props; }

private:
    PIconPropertyes props;
};

/// The program-wide chequer behind thumbnails: 2 × 2 squares, #C0C0C0 at
/// the top left and bottom right of each 4 × 4 tile, white elsewhere.
const QBrush& ChequerBrush();

} // namespace Tavil::Document::FileFormat
