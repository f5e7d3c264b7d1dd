// A drawable that gives no usable rendering context: none can be created on
// it; or one is created and cannot be made current; or it is made current
// with no GL behind it, so GL answers nothing.
#pragma once

#include "platform/gl/gl_surface.h"

class FailingSurface : public platform::GlSurface {
public:
    enum class Fails { creation, makingCurrent, gl };

    // Counts into *deleted the contexts handed back through deleteContext.
    explicit FailingSurface(Fails fails, int* deleted = nullptr) : fails_(fails), deleted_(deleted)
    {}

    void* createContext(int) override { return fails_ == Fails::creation ? nullptr : &context_; }
    bool makeCurrent(void*) override { return fails_ == Fails::gl; }
    void doneCurrent(void*) override {}
    void deleteContext(void* context) override
    {
        if (context == &context_ && deleted_)
            ++*deleted_;
    }
    bool swapBuffers(void*) override { return false; }
    int pixelWidth() const override { return 64; }
    int pixelHeight() const override { return 64; }

private:
    Fails fails_;
    int* deleted_;
    int context_ = 0;
};
