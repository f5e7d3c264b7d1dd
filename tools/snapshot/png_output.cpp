#include "tools/snapshot/png_output.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Target {
    std::string path;  // the file to replace, links resolved
    bool exists = false;
    mode_t permissions = 0;
};

std::string systemError()
{
    return std::strerror(errno);
}

bool findTarget(const std::string& requested, Target* target, std::string* error)
{
    struct stat status = {};
    if (lstat(requested.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            *error = systemError();
            return false;
        }
        target->path = requested;
        return true;
    }
    target->path = requested;
    if (S_ISLNK(status.st_mode)) {
        char* resolved = realpath(requested.c_str(), nullptr);
        if (!resolved) {
            *error = errno == ENOENT ? "it is a symbolic link to nothing" : systemError();
            return false;
        }
        target->path = resolved;
        std::free(resolved);
        if (stat(target->path.c_str(), &status) != 0) {
            *error = systemError();
            return false;
        }
    }
    if (S_ISDIR(status.st_mode)) {
        *error = "it is a directory";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = "it is not a regular file";
        return false;
    }
    target->exists = true;
    target->permissions = status.st_mode & 07777;
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t newFilePermissions()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Writes and flushes the whole picture into an open file.
bool writeInto(FILE* file, int width, int height, const std::vector<unsigned char>& rgb,
               std::string* error)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    errno = 0;
    const bool encoded =
        png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
    if (!encoded) {
        // libpng says only "Write Error"; the system's reason is more use.
        *error = errno ? systemError() : std::string(image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    if (std::fflush(file) != 0 || fsync(fileno(file)) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

}  // namespace

bool savePng(const std::string& path, int width, int height,
             const std::vector<unsigned char>& rgb, std::string* error)
{
    Target target;
    if (!findTarget(path, &target, error))
        return false;

    const std::string folder = folderOf(target.path);
    std::string temporary = folder + "/.kelvarin-snapshot-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *error = "cannot create a new file in " + folder + ": " + systemError();
        return false;
    }
    fchmod(fd, target.exists ? target.permissions : newFilePermissions());
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        *error = systemError();
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool saved = writeInto(file, width, height, rgb, error);
    if (std::fclose(file) != 0 && saved) {
        *error = systemError();
        saved = false;
    }
    if (saved && std::rename(temporary.c_str(), target.path.c_str()) != 0) {
        *error = systemError();
        saved = false;
    }
    if (!saved)
        unlink(temporary.c_str());
    return saved;
}
