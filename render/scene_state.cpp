// The fixed scene state and the two bitmap textures loaded from the resources.
#include <cstdlib>

#include "render/graphics_context.h"
#include "render/opengl.h"
#include "render/scene_colours.h"
#include "resources/resource_ids.h"
#include "view/frame_timer.h"

void initScene()
{
    frameTimer.averageInterval = 32;
    frameTimer.sampleCount = 0;

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glClearColor(kBackgroundColour.red / 255.0f, kBackgroundColour.green / 255.0f,
                 kBackgroundColour.blue / 255.0f, 1.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glCullFace(GL_FRONT);

    loadBitmapTexture(graphicsContext.textures, IDB_FRAME, 0);
    loadBitmapTexture(graphicsContext.textures, IDB_FRAME_MASK, 1);
}

void loadBitmapTexture(unsigned int* names, int resourceId, int index)
{
    glGenTextures(1, &names[index]);

    HANDLE image = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP,
                              0, 0, LR_CREATEDIBSECTION);
    HBITMAP bitmap = static_cast<HBITMAP>(image);
    if (!bitmap) {
        MessageBoxA(nullptr, "Couldn't load bitmap!", "Error!", MB_OK);
        std::exit(0);
    }

    BITMAP info = {};
    GetObjectA(bitmap, sizeof(BITMAP), &info);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, names[index]);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, info.bmWidth, info.bmHeight, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                      info.bmBits);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    DeleteObject(bitmap);
}
