/* Preloaded into a program under measurement or test: counts presented
 * frames and notes when the first one was presented, in a small file the
 * harness maps. GLX and EGL presentation are covered, the damage-region EGL
 * swaps that toolkits look up at run time included. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include "tests/support/swap_probe.h"

static struct SwapProbeRecord* record;

static struct SwapProbeRecord* probeRecord(void)
{
    if (record)
        return record;
    const char* path = getenv("KELVARIN_SWAP_PROBE");
    if (!path)
        return NULL;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0)
        return NULL;
    if (ftruncate(fd, sizeof(struct SwapProbeRecord)) == 0) {
        void* p =
            mmap(NULL, sizeof(struct SwapProbeRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED)
            record = p;
    }
    close(fd);
    return record;
}

static void noteSwap(void)
{
    struct SwapProbeRecord* r = probeRecord();
    if (!r)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    if (r->swapCount == 0)
        r->firstSwapNs = ns;
    r->lastSwapNs = ns;
    __atomic_add_fetch(&r->swapCount, 1, __ATOMIC_RELAXED);
}

typedef void (*GlxSwap)(void*, unsigned long);
typedef unsigned int (*EglSwap)(void*, void*);

static GlxSwap realGlxSwap;

void glXSwapBuffers(void* display, unsigned long drawable)
{
    if (!realGlxSwap)
        realGlxSwap = (GlxSwap)dlsym(RTLD_NEXT, "glXSwapBuffers");
    realGlxSwap(display, drawable);
    noteSwap();
}

/* Wine presents with glXSwapBuffersMscOML where GLX has it, found through
 * glXGetProcAddressARB, and finds both that and glXSwapBuffers with dlsym on
 * its own handle to libGL, which skips the definitions here. Those look-ups
 * get wrappers that count the frame and call what was found. */
typedef int64_t (*OmlSwap)(void*, unsigned long, int64_t, int64_t, int64_t);
typedef void* (*GetProcAddress)(const unsigned char*);

static OmlSwap realOmlSwap;
static GetProcAddress realGetProcAddressArb;
static GetProcAddress realGetProcAddress;

static int64_t omlSwap(void* display, unsigned long drawable, int64_t target, int64_t divisor,
                       int64_t remainder)
{
    int64_t count = realOmlSwap(display, drawable, target, divisor, remainder);
    noteSwap();
    return count;
}

static void* wrapped(const char* name, void* found)
{
    if (!found)
        return NULL;
    if (strcmp(name, "glXSwapBuffers") == 0 && found != (void*)glXSwapBuffers) {
        realGlxSwap = (GlxSwap)found;
        return (void*)glXSwapBuffers;
    }
    if (strcmp(name, "glXSwapBuffersMscOML") == 0 && found != (void*)omlSwap) {
        realOmlSwap = (OmlSwap)found;
        return (void*)omlSwap;
    }
    return found;
}

static void* getProcAddressArb(const unsigned char* name)
{
    return wrapped((const char*)name, realGetProcAddressArb(name));
}

static void* getProcAddress(const unsigned char* name)
{
    return wrapped((const char*)name, realGetProcAddress(name));
}

/* RTLD_NEXT look-ups through here are relative to this library: right for
 * the probe's own, the only ones the measured programs make. */
void* dlsym(void* handle, const char* name)
{
    static void* (*real)(void*, const char*);
    if (!real)
        real = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!real)
        real = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    void* found = real(handle, name);
    if (!found || handle == RTLD_NEXT || handle == RTLD_DEFAULT)
        return found;
    if (strcmp(name, "glXGetProcAddressARB") == 0 && found != (void*)getProcAddressArb) {
        realGetProcAddressArb = (GetProcAddress)found;
        return (void*)getProcAddressArb;
    }
    if (strcmp(name, "glXGetProcAddress") == 0 && found != (void*)getProcAddress) {
        realGetProcAddress = (GetProcAddress)found;
        return (void*)getProcAddress;
    }
    return wrapped(name, found);
}

unsigned int eglSwapBuffers(void* display, void* surface)
{
    static EglSwap real;
    if (!real)
        real = (EglSwap)dlsym(RTLD_NEXT, "eglSwapBuffers");
    unsigned int ok = real(display, surface);
    noteSwap();
    return ok;
}

typedef unsigned int (*EglSwapWithDamage)(void*, void*, const int*, int);
typedef void (*(*EglGetProcAddress)(const char*))(void);

static EglSwapWithDamage realSwapWithDamageKhr;
static EglSwapWithDamage realSwapWithDamageExt;

static unsigned int swapWithDamageKhr(void* display, void* surface, const int* rects, int count)
{
    unsigned int ok = realSwapWithDamageKhr(display, surface, rects, count);
    noteSwap();
    return ok;
}

static unsigned int swapWithDamageExt(void* display, void* surface, const int* rects, int count)
{
    unsigned int ok = realSwapWithDamageExt(display, surface, rects, count);
    noteSwap();
    return ok;
}

void (*eglGetProcAddress(const char* name))(void)
{
    static EglGetProcAddress real;
    if (!real)
        real = (EglGetProcAddress)dlsym(RTLD_NEXT, "eglGetProcAddress");
    void (*function)(void) = real(name);
    if (!function || !name)
        return function;
    if (strcmp(name, "eglSwapBuffersWithDamageKHR") == 0) {
        realSwapWithDamageKhr = (EglSwapWithDamage)function;
        return (void (*)(void))swapWithDamageKhr;
    }
    if (strcmp(name, "eglSwapBuffersWithDamageEXT") == 0) {
        realSwapWithDamageExt = (EglSwapWithDamage)function;
        return (void (*)(void))swapWithDamageExt;
    }
    return function;
}
