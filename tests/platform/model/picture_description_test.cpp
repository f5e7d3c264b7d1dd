// Whether a picture moves, from how the loop fetches and presents, and the
// text a frame draws with glyph lists, decided by plain functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/glyph_text.h"
#include "platform/model/picture_description.h"

namespace {

using platform::window::FrameSource;

// 'W' a fetch that may wait, 'e' one that only looks and finds nothing, 'm'
// one that only looks and finds a message, 'f' a frame presented.
bool movingAfter(const std::string& events)
{
    FrameSource source;
    for (char c : events) {
        if (c == 'f')
            platform::window::noteFrame(source);
        else
            platform::window::noteFetch(source, c == 'W', c == 'm');
    }
    return platform::window::moving(source);
}

TEST(FrameSource, MovesOnlyWhileFramesComeOnTheirOwn)
{
    struct Case {
        const char* events;
        bool moving;
        const char* what;
    };
    const Case cases[] = {
        {"f", false, "the first frame of start-up"},
        {"fef", false, "start-up's one polling pass"},
        {"fefW", false, "start-up, then waiting"},
        {"fefWf", false, "a repaint while waiting"},
        {"efef", true, "two passes with nothing to fetch"},
        {"efmfef", true, "a message in between keeps it moving"},
        {"efefW", false, "a fetch that may wait stops it"},
        {"efefWef", false, "one pass after waiting is not yet movement"},
        {"mfmfmf", false, "frames after messages are the messages' own"},
        {"eeef", false, "fetches without frames count nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(movingAfter(c.events), c.moving) << c.what << " (" << c.events << ")";
}

TEST(GlyphText, TheListsOfAGlyphRangeSpellTheirCharacters)
{
    // Characters 32 to 127 in lists 1000 to 1095, as the label's font has them.
    const std::vector<platform::GlyphRange> ranges = {{1000, 96, 32}};
    const GLuint base = 1000 - 32;
    const GLubyte water[] = {'W', 'a', 't', 'e', 'r'};
    const GLbyte signedWater[] = {'W', 'a', 't', 'e', 'r'};
    const GLushort shorts[] = {'U', 'r', 'e', 'a'};
    const GLint ints[] = {'W' - 32, 'a' - 32};
    const GLfloat floats[] = {'O', 'K'};
    const GLubyte twoBytes[] = {0, 'H', 0, 'i'};
    const GLubyte fourBytes[] = {0, 0, 0, 'H', 0, 0, 0, 'i'};
    const GLubyte outside[] = {'A', 10, 200, 'B'};  // 10 and 200 draw no glyph of the range
    struct Case {
        GLuint base;
        GLsizei count;
        GLenum type;
        const void* lists;
        const char* text;
    };
    const Case cases[] = {
        {base, 5, GL_UNSIGNED_BYTE, water, "Water"},
        {base, 3, GL_UNSIGNED_BYTE, water, "Wat"},
        {base, 5, GL_BYTE, signedWater, "Water"},
        {base, 4, GL_UNSIGNED_SHORT, shorts, "Urea"},
        {1000, 2, GL_INT, ints, "Wa"},
        {base, 2, GL_FLOAT, floats, "OK"},
        {base, 2, GL_2_BYTES, twoBytes, "Hi"},
        {base, 2, GL_4_BYTES, fourBytes, "Hi"},
        {base, 4, GL_UNSIGNED_BYTE, outside, "AB"},
        {0, 5, GL_UNSIGNED_BYTE, water, ""},  // a base that reaches no glyph list
        {base, 5, GL_RGBA, water, ""},        // no type of glCallLists
        {base, 0, GL_UNSIGNED_BYTE, water, ""},
        {base, 5, GL_UNSIGNED_BYTE, nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::glyphText(ranges, c.base, c.count, c.type, c.lists), c.text) << c.text;
}

TEST(GlyphText, OnlyTheListsOfARangeSpellAndAGlyphOfCharacterZeroSaysNothing)
{
    // Lists 1000 to 1095 draw 32 to 127; 2000 and 2001 draw characters 0 and 1.
    const std::vector<platform::GlyphRange> ranges = {{1000, 96, 32}, {2000, 2, 0}};
    const GLubyte edges[] = {0, 95, 96};      // from 1000: the first, the last, one past
    const GLbyte back[] = {-50, -101, -128};  // from 1100: 1050 'R', 999 none, 972 none
    const GLshort backShort[] = {-100, -1};   // from 1100: 1000 ' ', 1099 none
    const GLubyte lowGlyphs[] = {0, 1, 0};    // from 2000: characters 0, 1, 0
    struct Case {
        GLuint base;
        GLsizei count;
        GLenum type;
        const void* lists;
        std::string text;
    };
    const Case cases[] = {
        {1000, 3, GL_UNSIGNED_BYTE, edges, std::string(" \x7f")},
        // GL_BYTE and GL_SHORT offsets are signed: added to the base they
        // reach below it.
        {1100, 3, GL_BYTE, back, "R"},
        {1100, 2, GL_SHORT, backShort, " "},
        {2000, 3, GL_UNSIGNED_BYTE, lowGlyphs, std::string("\x01")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::glyphText(ranges, c.base, c.count, c.type, c.lists), c.text)
            << c.base << " " << c.type;
}

}  // namespace
