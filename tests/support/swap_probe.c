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

struct ProbeRecord {
    int64_t firstSwapNs; /* CLOCK_MONOTONIC */
    int64_t lastSwapNs;
    int64_t swapCount;
};

static struct ProbeRecord* record;

static struct ProbeRecord* probeRecord(void)
{
    if (record)
        return record;
    const char* path = getenv("KELVARIN_SWAP_PROBE");
    if (!path)
        return NULL;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0)
        return NULL;
    if (ftruncate(fd, sizeof(struct ProbeRecord)) == 0) {
        void* p = mmap(NULL, sizeof(struct ProbeRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED)
            record = p;
    }
    close(fd);
    return record;
}

static void noteSwap(void)
{
    struct ProbeRecord* r = probeRecord();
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

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static GlxSwap real;
    if (!real)
        real = (GlxSwap)dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    noteSwap();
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
