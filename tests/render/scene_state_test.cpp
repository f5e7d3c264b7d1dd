#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/gl/gl_device_context.h"
#include "platform/gl/gl_surface.h"
#include "render/frame.h"
#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/viewport.h"
#include "resources/resource_ids.h"
#include "tests/support/failing_surface.h"
#include "tests/support/image.h"
#include "tests/support/room_colours.h"
#include "tests/support/scripted_windows.h"
#include "tests/support/start_up_state.h"
#include "tools/offscreen/offscreen_frame.h"
#include "view/frame_timer.h"
#include "view/view_state.h"

namespace {

const AtomPosition kOneAtom[] = {{0, 0, 0}};
const Molecule kProbe("Probe", 1, kOneAtom, "C");

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class SceneState : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameTimer = FrameTimer{77, 1234u, 9, 1, 1};
        ASSERT_EQ(openOffscreenFrame(&scene, STARTUP_WINDOW_WIDTH, STARTUP_WINDOW_HEIGHT),
                  OffscreenResult::Ready)
            << "no offscreen OpenGL (EGL surfaceless pbuffer)";
    }
    void TearDown() override { closeOffscreenFrame(&scene); }
    StartUpState startUp;
    OffscreenFrame scene;
};

TEST_F(SceneState, FixedStateAfterInitScene)
{
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0f);

    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;

    // gluPerspective(45, 533 / 538, ...): the x scale is the y scale over the aspect.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5], 1.0 / std::tan(22.5 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(projection[5] / projection[0],
                double(STARTUP_VIEWPORT_WIDTH) / STARTUP_VIEWPORT_HEIGHT, 1e-5);

    // Bitmap 129 in slot 0, 130 in slot 1, the last one loaded still bound.
    const GLuint* t = graphicsContext.textures;
    ASSERT_NE(t[0], 0u);
    ASSERT_NE(t[1], 0u);
    EXPECT_NE(t[0], t[1]);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(t[1]));
    for (int slot = 0; slot < 2; ++slot) {
        glBindTexture(GL_TEXTURE_2D, t[slot]);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, GL_LINEAR) << "slot " << slot;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, GL_LINEAR_MIPMAP_NEAREST) << "slot " << slot;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE) << "slot " << slot;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, GL_CLAMP_TO_EDGE) << "slot " << slot;
        // GLU scales 525 x 530 and 507 x 512 to 512 x 512 and builds every level.
        GLint width = 0, height = 0, last = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 9, GL_TEXTURE_WIDTH, &last);
        EXPECT_EQ(width, 512) << "slot " << slot;
        EXPECT_EQ(height, 512) << "slot " << slot;
        EXPECT_EQ(last, 1) << "slot " << slot;
    }

    EXPECT_EQ(frameTimer.averageInterval, 32);
    EXPECT_EQ(frameTimer.sampleCount, 0);
    EXPECT_EQ(frameTimer.lastTime, 1234u);
    EXPECT_EQ(frameTimer.started, 1);
    EXPECT_EQ(frameTimer.settled, 1);
}

TEST_F(SceneState, CreationViewportIsAtTheCornerUntilSetViewport)
{
    EXPECT_EQ(viewport.y, STARTUP_VIEWPORT_Y);
    // openOffscreenFrame already applied the fitted viewport; the creation step alone did not.
    GLint applied[4];
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[0], STARTUP_VIEWPORT_X);
    EXPECT_EQ(applied[1], STARTUP_VIEWPORT_Y);
    EXPECT_EQ(applied[2], STARTUP_VIEWPORT_WIDTH);
    EXPECT_EQ(applied[3], STARTUP_VIEWPORT_HEIGHT);

    HDC dc = platform::createOffscreenDeviceContext(64, 64);
    ASSERT_NE(dc, nullptr);
    HGLRC rc = nullptr;
    const GraphicsContext saved = graphicsContext;
    setUpGraphicsContext(dc, &rc, 40, 30);
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[0], 0);
    EXPECT_EQ(applied[1], 0);
    EXPECT_EQ(applied[2], 40);
    EXPECT_EQ(applied[3], 30);
    tearDownGraphicsContext(rc);
    platform::releaseDeviceContext(dc);
    graphicsContext = saved;
    wglMakeCurrent(scene.dc, graphicsContext.renderingContext);
}

TEST_F(SceneState, FrameRestoresWhatItChanges)
{
    viewState.currentMolecule = &kProbe;
    renderFrame(scene.dc);

    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), 0);
    EXPECT_EQ(integer(GL_LIST_BASE), 0);
    GLint applied[4];
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[0], STARTUP_VIEWPORT_X);
    EXPECT_EQ(applied[1], STARTUP_VIEWPORT_Y);
    EXPECT_EQ(applied[2], STARTUP_VIEWPORT_WIDTH);
    EXPECT_EQ(applied[3], STARTUP_VIEWPORT_HEIGHT);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(graphicsContext.textures[1]));

    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5] / projection[0],
                double(STARTUP_VIEWPORT_WIDTH) / STARTUP_VIEWPORT_HEIGHT, 1e-5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneState, ZeroHeightAtCreationStillGivesAUsableProjection)
{
    const GraphicsContext saved = graphicsContext;
    HDC dc = platform::createOffscreenDeviceContext(533, 584);
    ASSERT_NE(dc, nullptr);
    graphicsContext.deviceContext = dc;
    setUpGraphicsContext(dc, &graphicsContext.renderingContext, 533, 0);
    initScene();

    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (double v : projection)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(projection[0], projection[5], 1e-9);
    EXPECT_GT(projection[0], 1.0);

    // Once the window has a size, the room shows as usual.
    setViewport(0, 23, 533, 538);
    viewState.currentMolecule = &kProbe;
    renderFrame(dc);
    const image::Image frame = image::fromFrame(533, 584);
    EXPECT_EQ(frame.atGl(20, 23 + 269), colours::kXWalls);
    EXPECT_EQ(frame.atGl(512, 23 + 269), colours::kZWalls);

    tearDownGraphicsContext(graphicsContext.renderingContext);
    platform::releaseDeviceContext(dc);
    graphicsContext = saved;
    wglMakeCurrent(scene.dc, graphicsContext.renderingContext);
}

TEST_F(SceneState, NothingHappensBeforeThereIsAContext)
{
    const GraphicsContext saved = graphicsContext;
    graphicsContext.renderingContext = nullptr;
    setViewport(5, 6, 7, 8);
    GLint applied[4];
    glGetIntegerv(GL_VIEWPORT, applied);
    EXPECT_EQ(applied[2], STARTUP_VIEWPORT_WIDTH);
    graphicsContext = saved;

    wglMakeCurrent(nullptr, nullptr);
    renderFrame(nullptr);
    EXPECT_FALSE(SwapBuffers(nullptr));
    wglMakeCurrent(scene.dc, graphicsContext.renderingContext);
}

TEST_F(SceneState, MissingBitmapShowsTheMessageAndExitsWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scripted window system answers message boxes at once and reports
    // each one on stderr as "caption: text".
    platform::useScriptedWindowSystem();
    // The child ends by exit() with its context still current, as the program
    // does; Mesa's teardown at exit then leaves the context's display lists
    // unreachable, so a leak check there would report Mesa, not us.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string savedOptions = options ? options : "";
    setenv("ASAN_OPTIONS", (savedOptions + ":detect_leaks=0").c_str(), 1);
    unsigned int names[2] = {0, 0};
    EXPECT_EXIT(loadBitmapTexture(names, 131, 0), ::testing::ExitedWithCode(0),
                "Error!: Couldn't load bitmap!");
    if (options)
        setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
}

TEST(ContextSetUp, SaysWhyThereIsNoLiveContextAndKeepsNone)
{
    struct Case {
        FailingSurface::Fails fails;
        ContextSetUp expected;
        int deletedContexts;
    };
    const Case cases[] = {
        {FailingSurface::Fails::creation, ContextSetUp::notCreated, 0},
        {FailingSurface::Fails::makingCurrent, ContextSetUp::notCurrent, 1},
        {FailingSurface::Fails::gl, ContextSetUp::notCurrent, 1},
    };
    for (const Case& c : cases) {
        // Nothing current from earlier tests: GL then answers only for the surface.
        wglMakeCurrent(nullptr, nullptr);
        int deleted = 0;
        HDC dc = platform::makeDeviceContext(nullptr,
                                             std::make_unique<FailingSurface>(c.fails, &deleted));
        HGLRC rc = reinterpret_cast<HGLRC>(&deleted);
        EXPECT_EQ(setUpGraphicsContext(dc, &rc, 533, 538), c.expected) << int(c.fails);
        EXPECT_EQ(rc, nullptr) << int(c.fails);
        EXPECT_EQ(deleted, c.deletedContexts) << int(c.fails);
        EXPECT_EQ(platform::currentDeviceContext(), nullptr) << int(c.fails);
        platform::releaseDeviceContext(dc);
    }

    HDC dc = platform::createOffscreenDeviceContext(64, 64);
    ASSERT_NE(dc, nullptr);
    HGLRC rc = nullptr;
    const GraphicsContext saved = graphicsContext;
    EXPECT_EQ(setUpGraphicsContext(dc, &rc, 64, 64), ContextSetUp::live);
    EXPECT_NE(rc, nullptr);
    tearDownGraphicsContext(rc);
    platform::releaseDeviceContext(dc);
    graphicsContext = saved;
}

}  // namespace
