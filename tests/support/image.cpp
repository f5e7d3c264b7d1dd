#include "tests/support/image.h"

#include <algorithm>
#include <cstdlib>

namespace image {

std::ostream& operator<<(std::ostream& out, const Rgb& p)
{
    return out << p.r << "," << p.g << "," << p.b;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << box.width() << "x" << box.height() << " at " << box.left << "," << box.top;
}

bool near(Rgb p, Rgb colour, int tolerance)
{
    return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
           std::abs(p.b - colour.b) <= tolerance;
}

namespace {

Box inside(const Image& image, const Box& box)
{
    return {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, image.width),
            std::min(box.bottom, image.height)};
}

// Grows `box` (empty to start with: right < left) to take in x, y.
void takeIn(Box* box, int x, int y)
{
    box->left = std::min(box->left, x);
    box->top = std::min(box->top, y);
    box->right = std::max(box->right, x + 1);
    box->bottom = std::max(box->bottom, y + 1);
}

}  // namespace

int count(const Image& image, const Box& box, Rgb colour, int tolerance)
{
    const Box b = inside(image, box);
    int n = 0;
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x)
            n += near(image.at(x, y), colour, tolerance);
    }
    return n;
}

Box boundingBox(const Image& image, const std::vector<Rgb>& colours, int tolerance)
{
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            if (std::any_of(colours.begin(), colours.end(),
                            [&](Rgb colour) { return near(p, colour, tolerance); }))
                takeIn(&box, x, y);
        }
    }
    return box;
}

Box changedBox(const Image& a, const Image& b, const Box& region)
{
    const Box r = inside(a, region);
    Box changed{r.right, r.bottom, r.left, r.top};
    if (a.width != b.width || a.height != b.height)
        return changed;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (a.at(x, y) != b.at(x, y))
                takeIn(&changed, x, y);
        }
    }
    return changed;
}

bool sameIn(const Image& a, const Image& b, const Box& region)
{
    return differing(a, b, region) == 0;
}

int differing(const Image& a, const Image& b, const Box& region, std::string* first)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    const Box r = inside(a, region);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            if (p == q)
                continue;
            if (n++ == 0 && first) {
                *first = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                         std::to_string(p.r) + "," + std::to_string(p.g) + "," +
                         std::to_string(p.b) + " against " + std::to_string(q.r) + "," +
                         std::to_string(q.g) + "," + std::to_string(q.b);
            }
        }
    }
    return n;
}

Image fromRgbBytes(int width, int height, const std::vector<unsigned char>& rgb)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.reserve(rgb.size() / 3);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        image.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return image;
}

Image crop(const Image& image, const Box& box)
{
    Image part;
    part.width = box.width();
    part.height = box.height();
    part.pixels.reserve(size_t(part.width) * size_t(part.height));
    for (int y = box.top; y < box.bottom; ++y) {
        const auto row = image.pixels.begin() + std::ptrdiff_t(y) * image.width;
        part.pixels.insert(part.pixels.end(), row + box.left, row + box.right);
    }
    return part;
}

}  // namespace image
