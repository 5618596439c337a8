#pragma once
// A window with a generated photo loaded, for the tests of the preview and
// the drawing run.

#include "AppTestSupport.h"
#include "PluginUIProbe.h"

#include "tests/drawing/TestPictures.h"

#include <vector>

namespace AppTest {

class DrawingWindowTest : public WindowTest
{
protected:
    /// A window holding a photo-like picture of the size (alpha varies by
    /// column), in the before view.
    PluginUI& makeWithPhoto(int width = 120, int height = 90)
    {
        PluginUI& w = make();
        photo = testpictures::syntheticPhoto(width, height);
        PluginUIProbe::loadPicture(w, photo.pixels.data(), width, height);
        return w;
    }

    /// The full-size level of a pyramid as packed RGBA8.
    static std::vector<unsigned char> pixels(const Tavil::DataStorage::DataPyramid& image)
    {
        const Tavil::Detail::SizeT<int> size = image.size();
        std::vector<unsigned char> out(std::size_t(size.width) * std::size_t(size.height) * 4);
        if (!out.empty())
            Tavil::DataStorage::getData(image, image.rect(), out.data(), unsigned(size.width) * 4u, rgba8Format());
        return out;
    }
    static std::vector<unsigned char> pixels(const Tavil::DataStorage::PixelPlane& image)
    {
        const Tavil::Detail::SizeT<int> size = image.size();
        std::vector<unsigned char> out(std::size_t(size.width) * std::size_t(size.height) * 4);
        if (!out.empty())
            Tavil::DataStorage::getData(image, image.rect(), out.data(), unsigned(size.width) * 4u, rgba8Format());
        return out;
    }

    testpictures::Rgba photo{0, 0};
};

} // namespace AppTest
