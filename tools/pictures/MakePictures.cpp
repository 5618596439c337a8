// Writes the application's pictures into the resources folder given as the
// only argument. The output is committed; run again after changing a picture.

#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int size : {16, 24, 32, 48, 64, 96, 128, 256})
        ok &= save(Pictures::applicationIcon(size),
                   root + QStringLiteral("/framework/tavilicon/tavil_icon_%1x%1.png").arg(size));
    const struct
    {
        Pictures::ButtonLook look;
        const char* suffix;
    } buttons[] = {{Pictures::ButtonLook::Normal, ""},
                   {Pictures::ButtonLook::Disabled, "_disabled"},
                   {Pictures::ButtonLook::Hover, "_hover"},
                   {Pictures::ButtonLook::Pressed, "_clicked"}};
    for (const auto& b : buttons)
        ok &= save(Pictures::aboutButton(b.look),
                   root + QStringLiteral("/framework/about/about_push_button%1.png").arg(QLatin1String(b.suffix)));
    ok &= save(Pictures::aboutSplash(), root + QStringLiteral("/product/images/product_splash.png"));
    ok &= save(Pictures::productName(), root + QStringLiteral("/product/images/product_name.png"));
    return ok ? 0 : 1;
}
