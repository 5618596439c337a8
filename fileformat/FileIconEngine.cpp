/*
 * Paints a file icon from whatever its shared request holds at that moment, so a thumbnail that
 * arrives later appears at the next paint without a new icon. The longer side of the target
 * rectangle decides the source; the picture is then shrunk if too large, centred and framed.
 * Clones share the same request, so one loaded thumbnail serves them all.
 */
#include "fileformat/FileIconEngine.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace Tavil::Document::FileFormat {

namespace {

constexpr int kSmallSize = 96;
const QColor kLightGrey(0xC0, 0xC0, 0xC0);

// Keeps the proportions: 200 × 100 with side 96 becomes 96 × 48. It would also enlarge a smaller
// pixmap, so callers compare the larger side first.
QPixmap fitted(const QPixmap& pixmap, int side)
{
    return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
}

int largerSide(const QPixmap& pixmap)
{
    return std::max(pixmap.width(), pixmap.height());
}

} // namespace

const QBrush& ChequerBrush()
{
    // An image texture, not a pixmap: the brush outlives the application object.
    static const QBrush brush = [] {
        QImage tile(4, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                tile.setPixel(x, y, ((x < 2) == (y < 2)) ? kLightGrey.rgb() : qRgb(255, 255, 255));
        return QBrush(tile);
    }();
    return brush;
}

FileIconEngine::FileIconEngine(PIconPropertyes request) : props(std::move(request)) {}

FileIconEngine::~FileIconEngine() = default;

void FileIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const int w = rect.width();
    const int h = rect.height();
    const int s = std::max(w, h);
    // Small icons get neither chequer nor frame. The longer side counts, so a 64 × 96 rectangle
    // already goes on to the thumbnails.
    if (s < kSmallSize) {
        painter->drawPixmap(rect, props->Icon().pixmap(QSize(w, h), mode, state));
        return;
    }
    QPixmap picture;
    bool thumbnail = true;
    if (s == kSmallSize && props->hasSmall) {
        picture = props->smallThumbnail;
    } else if (s == kSmallSize && props->hasLarge) {
        picture = largerSide(props->largeThumbnail) > kSmallSize ? fitted(props->largeThumbnail, kSmallSize)
                                                                 : props->largeThumbnail;
    } else if (s > kSmallSize && props->hasLarge) {
        // With s = 256, a 512 × 256 thumbnail shrinks to 256 × 128, while a 200 × 100 one is drawn
        // as it is.
        picture = largerSide(props->largeThumbnail) >= s ? fitted(props->largeThumbnail, s) : props->largeThumbnail;
    } else if (s > kSmallSize && props->hasSmall) {
        picture = props->smallThumbnail;
    } else {
        picture = props->Icon().pixmap(QSize(w, h), mode, state);
        thumbnail = false;
    }
    const QRect place(rect.left() + (w - picture.width()) / 2, rect.top() + (h - picture.height()) / 2,
                      picture.width(), picture.height());
    // The chequer covers only the picture's own area and shows through where a thumbnail is
    // transparent; the toolkit's icon goes without it.
    if (thumbnail)
        painter->fillRect(place, ChequerBrush());
    painter->drawPixmap(place.topLeft(), picture);

    QPen frame(kLightGrey, 1, Qt::SolidLine);
    // A cosmetic pen stays one pixel wide even when the painter is scaled.
    frame.setCosmetic(true);
    painter->save();
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    // The outline runs on the rectangle's own edge pixels.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QPixmap FileIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return props->Icon().pixmap(size, mode, state);
}

QIconEngine* FileIconEngine::clone() const
{
    return new FileIconEngine(props);
}

QString FileIconEngine::key() const
{
    return QStringLiteral("FileIconEngine");
}

} // namespace Tavil::Document::FileFormat
