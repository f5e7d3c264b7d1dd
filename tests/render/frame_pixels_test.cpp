#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gl/gdi_objects.h"
#include "platform/gl/glyph_face.h"
#include "render/display_scale.h"
#include "render/element_colours.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/viewport.h"
#include "tests/support/image.h"
#include "tests/support/room_colours.h"
#include "tests/support/start_up_state.h"
#include "tools/offscreen/offscreen_frame.h"
#include "view/view_state.h"

namespace {

using colours::kFloorAndCeiling;
using colours::kLabel;
using colours::kXWalls;
using colours::kZWalls;
using image::Rgb;

const Molecule kEmptyRoom("", 0, nullptr, nullptr);

class FramePixels : public ::testing::Test {
protected:
    static constexpr int kWidth = 525, kHeight = 530;
    void SetUp() override
    {
        viewState.yaw = 0;
        viewState.pitch = 0;
        viewState.distance = 50;
        viewState.currentMolecule = &kEmptyRoom;
        ASSERT_EQ(openOffscreenFrame(&scene, kWidth, kHeight), OffscreenResult::Ready)
            << "no offscreen OpenGL (EGL surfaceless pbuffer)";
    }
    void TearDown() override
    {
        closeOffscreenFrame(&scene);
        createAtomQuadric = savedQuadricSource;
    }
    void draw(double distance, const Molecule* molecule)
    {
        viewState.distance = distance;
        viewState.currentMolecule = molecule;
        renderFrame(scene.dc);
    }
    image::Image frame() const { return image::fromFrame(width, height); }
    // One pixel of the frame drawn last, as GL counts them: origin lower left.
    Rgb pixelAt(int x, int y) const { return frame().atGl(x, y); }
    int width = kWidth, height = kHeight;
    StartUpState startUp;
    OffscreenFrame scene;
    GLUquadric* (*savedQuadricSource)() = createAtomQuadric;
};

struct RoomCase {
    double distance;
    int x, y;
    Rgb expected;
    const char* what;
};

TEST_F(FramePixels, RoomFacesShowTheirExactColoursAndNearWallsAreCulled)
{
    // In 525 x 530 the viewport is the whole client area; the eye looks at
    // the vertical corner of the two far walls.
    const RoomCase cases[] = {
        {50, 20, 265, kXWalls, "X1 wall on the left"},
        {50, 505, 265, kZWalls, "Z1 wall on the right"},
        {50, 262, 520, kFloorAndCeiling, "ceiling at the top"},
        {50, 262, 10, kFloorAndCeiling, "floor at the bottom"},
        // Outside the room the X0 and Z0 walls are seen from behind: culled,
        // else the X0 wall would cover the right and the Z0 wall the left.
        {75, 20, 265, kXWalls, "X1 wall through the missing Z0 wall"},
        {75, 505, 265, kZWalls, "Z1 wall through the missing X0 wall"},
        {75, 262, 520, kFloorAndCeiling, "ceiling outside"},
        {-75, 20, 265, kXWalls, "X0 wall through the missing Z1 wall"},
        {-75, 505, 265, kZWalls, "Z0 wall through the missing X1 wall"},
        {-75, 262, 10, kFloorAndCeiling, "floor from the other side"},
    };
    for (const RoomCase& c : cases) {
        draw(c.distance, &kEmptyRoom);
        const Rgb p = pixelAt(c.x, c.y);
        EXPECT_EQ(p, c.expected) << c.what << " at distance " << c.distance << ": got " << p.r
                                 << "," << p.g << "," << p.b;
    }
}

TEST_F(FramePixels, DistanceZeroKeepsTheViewOfTheSideTheEyeCameFrom)
{
    for (double from : {50.0, -50.0}) {
        draw(from, &kEmptyRoom);
        GLdouble before[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, before);
        draw(0.0, &kEmptyRoom);
        GLdouble at[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, at);
        for (int i = 0; i < 16; ++i) {
            ASSERT_TRUE(std::isfinite(at[i])) << "element " << i << " from " << from;
            if (i < 12) {  // the rotation: the same viewing direction
                EXPECT_NEAR(at[i], before[i], 1e-6) << "element " << i << " from " << from;
            }
        }
        EXPECT_EQ(pixelAt(20, 265), kXWalls) << "from " << from;
        EXPECT_EQ(pixelAt(505, 265), kZWalls) << "from " << from;
    }
}

TEST_F(FramePixels, DistancesTooSmallToAimFromShowWhatDistanceZeroShows)
{
    // Atoms off the centre on every side, so a view that turned would show.
    const AtomPosition atoms[] = {{6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {-4, -4, 4}};
    const Molecule four("", 4, atoms, "ONXH");
    // Zooming in from either side through the centre, as the viewer does.
    for (const double from : {50.0, -50.0}) {
        draw(from, &four);
        draw(0.0, &four);
        const image::Image atCentre = frame();
        for (const double tiny : {1e-22, 1e-23, -1e-23, 1e-100, -1e-300, 4.9e-324}) {
            draw(from, &four);
            draw(tiny, &four);
            EXPECT_TRUE(frame() == atCentre) << "distance " << tiny << " after " << from;
        }
    }
}

// The label's ink in a box of GL coordinates: the rectangle of its pixels,
// or an empty one.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

Ink inkIn(const image::Image& frame, int x0, int y0, int x1, int y1)
{
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (frame.atGl(x, y) != kLabel)
                continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            ++ink.count;
        }
    }
    return ink;
}

// How far right of the pen position the glyph's ink starts, in the label font.
int leftBearing(char c)
{
    HFONT__ font;
    font.height = 24;
    font.width = 10;
    font.weight = FW_BOLD;
    font.faceName = "Arial";
    platform::GlyphCell cell;
    FT_Face face = platform::openGlyphFace(font, &cell);
    if (!face)
        return -1000;
    FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
    const int left = face->glyph->bitmap_left;
    platform::closeGlyphFace(face);
    return left;
}

TEST_F(FramePixels, LabelIsBlackWithItsBaselineAtThePlacedPosition)
{
    // The first letter has no descender, so its lowest ink row is the baseline.
    struct Case {
        const char* name;
        int clientWidth, clientHeight;
        int rasterX, rasterY;
    };
    const Case cases[] = {
        {"Water", 525, 530, 236, 454},
        {"Phosphatidyl Ethanolamine Phospholipid", 533, 584, 75, 484},
    };
    for (const Case& c : cases) {
        closeOffscreenFrame(&scene);
        ASSERT_EQ(openOffscreenFrame(&scene, c.clientWidth, c.clientHeight),
                  OffscreenResult::Ready);
        width = c.clientWidth;
        height = c.clientHeight;
        const Molecule named(c.name, 0, nullptr, nullptr);
        draw(50, &named);
        const Ink first =
            inkIn(frame(), c.rasterX - 4, c.rasterY - 8, c.rasterX + 9, c.rasterY + 24);
        ASSERT_GT(first.count, 20) << c.name;
        EXPECT_EQ(first.minY, c.rasterY) << c.name;
        EXPECT_EQ(first.minX, c.rasterX + leftBearing(c.name[0])) << c.name;
        EXPECT_LE(first.maxY, c.rasterY + 18) << c.name;
        // Nothing of the label left of its start.
        EXPECT_EQ(inkIn(frame(), 0, c.rasterY - 8, c.rasterX, c.rasterY + 24).count, 0) << c.name;
    }
}

// At 192 dpi the label is the same text in a font twice as large, placed
// for characters twice as wide.
TEST_F(FramePixels, LabelAtTwiceTheDotsPerInchIsTwiceAsLarge)
{
    const Molecule named("Water", 0, nullptr, nullptr);
    draw(50, &named);
    const Ink single = inkIn(frame(), 0, height / 2, width, height);
    closeOffscreenFrame(&scene);
    displayDpi = 2 * kBaseDpi;
    width = 2 * kWidth;
    height = 2 * kHeight;
    ASSERT_EQ(openOffscreenFrame(&scene, width, height), OffscreenResult::Ready);
    draw(50, &named);
    const Ink twice = inkIn(frame(), 0, height / 2, width, height);
    ASSERT_GT(single.count, 100);
    EXPECT_NEAR(twice.maxY - twice.minY + 1, 2 * (single.maxY - single.minY + 1), 2);
    // Each glyph's advance is rounded to whole pixels at its own size.
    EXPECT_NEAR(twice.maxX - twice.minX + 1, 2 * (single.maxX - single.minX + 1), 10);
    EXPECT_NEAR(double(twice.count) / single.count, 4.0, 0.5);
    // The baseline, for a name without descenders, at the placed position.
    EXPECT_EQ(twice.minY, height - height / 7 - 1);
    EXPECT_NEAR(twice.minX, (width - 20 * 5) / 2 - 1, 4);
}

TEST_F(FramePixels, LabelStaysInFrontOfAtomsBehindIt)
{
    const Molecule water("Water", 0, nullptr, nullptr);
    draw(50, &water);
    const Ink alone = inkIn(frame(), 226, 444, 310, 480);
    ASSERT_GT(alone.count, 50);

    // Atoms 20 units in front of the eye, right behind the label on screen.
    GLdouble modelview[16], projection[16];
    GLint box[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, box);
    const double near = 0.5, far = 500.0, eyeDistance = 20.0;
    const double depth = (far / (far - near)) * (1.0 - near / eyeDistance);
    std::vector<AtomPosition> atoms;
    for (int x = alone.minX; x <= alone.maxX + 8; x += 8) {
        AtomPosition p;
        gluUnProject(x, (alone.minY + alone.maxY) / 2.0, depth, modelview, projection, box, &p.x,
                     &p.y, &p.z);
        atoms.push_back(p);
    }
    const std::string letters(atoms.size(), 'H');
    const Molecule behind("Water", static_cast<int>(atoms.size()), atoms.data(), letters.c_str());
    draw(50, &behind);

    const Ink covered = inkIn(frame(), 226, 444, 310, 480);
    EXPECT_EQ(covered.count, alone.count);
    EXPECT_EQ(covered.minX, alone.minX);
    EXPECT_EQ(covered.maxY, alone.maxY);
    // Around the glyphs the atoms now show, not the ceiling.
    const Rgb between = pixelAt(alone.minX - 1, alone.minY - 2);
    EXPECT_NE(between, kFloorAndCeiling);
    EXPECT_GT(between.r, 150);
    EXPECT_EQ(between.r, between.b);
}

TEST_F(FramePixels, AtomsTakeTheirElementColour)
{
    // One atom at the centre seen from distance 10; a pixel off its centre
    // is lit at less than full strength, so no channel saturates and every
    // element colour shows scaled by the same factor.
    const AtomPosition centre[] = {{0, 0, 0}};
    auto litPixel = [&](char letter) {
        const char letters[1] = {letter};
        const Molecule one("", 1, centre, letters);
        draw(10, &one);
        return pixelAt(262 + 30, 265);
    };
    const Rgb white = litPixel('H');
    ASSERT_GT(white.r, 60);
    ASSERT_LT(white.r, 250);
    const double k = white.r / 223.0;
    for (char letter : {'C', 'H', 'N', 'O', 'P', 'X', 'Y', 'c', '?'}) {
        const Rgb p = litPixel(letter);
        const ElementColour e = elementColour(letter);
        EXPECT_NEAR(p.r, e.red * k, 2.0) << letter;
        EXPECT_NEAR(p.g, e.green * k, 2.0) << letter;
        EXPECT_NEAR(p.b, e.blue * k, 2.0) << letter;
    }
    EXPECT_EQ(litPixel('P'), litPixel('O'));
    EXPECT_EQ(litPixel('X'), litPixel('Y'));
    const Rgb yellow = litPixel('X');
    EXPECT_EQ(yellow.r, yellow.g);
    EXPECT_LT(yellow.b, yellow.r / 3);
}

// Where an atom's centre lands: turned by yaw about y, after pitch about x,
// then seen through the frame's camera.
struct Projected {
    double x, y;
};

Projected projectAtom(const AtomPosition& p, double yaw, double pitch)
{
    const double a = pitch * M_PI / 180, b = yaw * M_PI / 180;
    const double y1 = p.y * std::cos(a) - p.z * std::sin(a);
    const double z1 = p.y * std::sin(a) + p.z * std::cos(a);
    const double x2 = p.x * std::cos(b) + z1 * std::sin(b);
    const double z2 = -p.x * std::sin(b) + z1 * std::cos(b);
    GLdouble modelview[16], projection[16];
    GLint box[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, box);
    Projected out{};
    GLdouble depth = 0;
    gluProject(x2, y1, z2, modelview, projection, box, &out.x, &out.y, &depth);
    return out;
}

// A colour channel where the surface faces the light: the full diffuse light
// and the scene's ambient fifth on top, clamped.
double facingLight(int channel)
{
    return std::min(255.0, 1.2 * channel);
}

TEST_F(FramePixels, EachAtomLandsWhereYawAfterPitchTurnsIt)
{
    // Four atoms of four colours off the centre, so a turn moves each of them
    // somewhere else; the light shines from the eye, so each centre shows
    // its element colour fully lit.
    const AtomPosition atoms[] = {{6, 0, 0}, {0, 6, 0}, {0, 0, 6}, {-4, -4, 4}};
    const char letters[] = {'O', 'N', 'X', 'H'};
    const Molecule four("", 4, atoms, letters);
    struct Turn {
        double yaw, pitch;
    };
    for (const Turn& turn : {Turn{70, 40}, Turn{300, 150}, Turn{135, 250}}) {
        viewState.yaw = turn.yaw;
        viewState.pitch = turn.pitch;
        draw(30, &four);
        std::vector<Projected> centres;
        for (const AtomPosition& atom : atoms)
            centres.push_back(projectAtom(atom, turn.yaw, turn.pitch));
        for (size_t i = 0; i < centres.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "yaw " << turn.yaw << " pitch " << turn.pitch
                                            << " atom " << letters[i]);
            // Apart from each other on screen, so none hides another's centre.
            for (size_t j = 0; j < i; ++j)
                ASSERT_GT(std::hypot(centres[i].x - centres[j].x, centres[i].y - centres[j].y), 40);
            const int x = int(std::lround(centres[i].x)), y = int(std::lround(centres[i].y));
            ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight);
            const Rgb p = pixelAt(x, y);
            const ElementColour e = elementColour(letters[i]);
            EXPECT_NEAR(p.r, facingLight(e.red), 8) << p.r << "," << p.g << "," << p.b;
            EXPECT_NEAR(p.g, facingLight(e.green), 8) << p.r << "," << p.g << "," << p.b;
            EXPECT_NEAR(p.b, facingLight(e.blue), 8) << p.r << "," << p.g << "," << p.b;
        }
    }
}

TEST_F(FramePixels, WithoutAQuadricTheFrameHasNoAtoms)
{
    const AtomPosition centre[] = {{0, 0, 0}};
    const Molecule one("", 1, centre, "O");
    draw(10, &one);
    ASSERT_NE(pixelAt(262, 265), kXWalls);
    ASSERT_NE(pixelAt(262, 265), kZWalls);

    createAtomQuadric = [] { return static_cast<GLUquadric*>(nullptr); };
    draw(10, &one);
    const Rgb p = pixelAt(258, 265);
    EXPECT_EQ(p, kXWalls);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

}  // namespace
