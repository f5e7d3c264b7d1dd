// kelvarin-snapshot: draws, offscreen and with the viewer's own code, the
// frame the viewer shows in a client area of the given size, and saves it as PNG.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/entry/command_line.h"
#include "platform/entry/program_resources.h"
#include "platform/system/diagnostics.h"
#include "render/display_scale.h"
#include "render/frame.h"
#include "render/frame_capture.h"
#include "tools/offscreen/offscreen_frame.h"
#include "tools/snapshot/png_output.h"
#include "tools/snapshot/snapshot_options.h"
#include "view/view_state.h"

namespace {

const char* const kProgram = "kelvarin-snapshot";

int cannotWrite(const std::string& path, const std::string& reason)
{
    std::fprintf(stderr, "kelvarin-snapshot: cannot write %s: %s (left as it was)\n", path.c_str(),
                 reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    platform::setDiagnosticsProgram(kProgram);
    SnapshotOptions options;
    std::string error;
    if (!parseSnapshotOptions(argc, argv, &options, &error))
        return platform::reportUsageError(kProgram, error);
    if (options.showHelp)
        return platform::printCommandText(kProgram, kSnapshotHelp);
    if (options.showVersion)
        return platform::printCommandText(kProgram,
                                          "kelvarin-snapshot (Kelvarin) " KELVARIN_VERSION "\n");
    // The room's bitmaps are the program's resources, handed over as the
    // viewer's entry hands them.
    platform::useProgramResources();
    // Past a file size limit the write then fails and is reported, instead of
    // the signal ending the program with its new file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // A file it may not replace is refused before a large picture is drawn.
    if (!canSavePngAt(options.outputPath, &error))
        return cannotWrite(options.outputPath, error);

    displayDpi = snapshotDpi(options);
    OffscreenFrame frame;
    switch (openOffscreenFrame(&frame, options.width, options.height)) {
    case OffscreenResult::Ready:
        break;
    case OffscreenResult::NoOffscreenGl:
        std::fputs("kelvarin-snapshot: no offscreen OpenGL (EGL surfaceless pbuffer) available\n",
                   stderr);
        closeOffscreenFrame(&frame);
        return 1;
    case OffscreenResult::NoContext:
        std::fputs("kelvarin-snapshot: cannot create an OpenGL context\n", stderr);
        closeOffscreenFrame(&frame);
        return 1;
    case OffscreenResult::NoCurrentContext:
        std::fputs("kelvarin-snapshot: cannot make the OpenGL context current\n", stderr);
        closeOffscreenFrame(&frame);
        return 1;
    }

    selectMolecule(options.molecule);
    viewState.yaw = wrapDegrees(options.yaw);
    viewState.pitch = wrapDegrees(options.pitch);
    viewState.distance = options.distance;
    renderFrame(frame.dc);
    const std::vector<unsigned char> pixels = readFramePixels(options.width, options.height);
    closeOffscreenFrame(&frame);

    std::string note;
    if (!savePng(options.outputPath, options.width, options.height, pixels, &error, &note))
        return cannotWrite(options.outputPath, error);
    if (!note.empty())
        std::fprintf(stderr, "kelvarin-snapshot: %s\n", note.c_str());
    return 0;
}
