// The snapshot written as PNG beside its target and moved into place.
#include "tools/snapshot/png_output.h"

#include <fcntl.h>
#include <grp.h>
#include <png.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/snapshot/interrupted_write.h"

namespace {

struct Target {
    std::string path;  // the file to replace, links resolved
    bool exists = false;
    mode_t permissions = 0;
    uid_t owner = 0;
    gid_t group = 0;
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
    // Only a user who may open the file for writing may replace it, whatever
    // the folder allows. Opening it asks the system itself (modes, ACLs,
    // read-only mounts, immutable files), changes nothing, and the open file
    // is the one whose owner and names are then read.
    const int fd = open(target->path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    const bool known = fstat(fd, &status) == 0;
    const int reason = errno;
    close(fd);
    if (!known) {
        *error = std::strerror(reason);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = "it is not a regular file";
        return false;
    }
    // A new file can take only one of its names, and writing into it in place
    // would lose the old picture if the write failed part-way.
    if (status.st_nlink > 1) {
        *error = "the file has " + std::to_string(status.st_nlink) +
                 " names (hard links), and a new file would leave the others with the old "
                 "picture";
        return false;
    }
    target->exists = true;
    target->permissions = status.st_mode & 07777;
    target->owner = status.st_uid;
    target->group = status.st_gid;
    return true;
}

std::string ownerName(uid_t owner, gid_t group)
{
    const passwd* user = getpwuid(owner);
    const struct group* entry = getgrgid(group);
    return (user ? std::string(user->pw_name) : std::to_string(owner)) + ":" +
           (entry ? std::string(entry->gr_name) : std::to_string(group));
}

// Gives the new file the target's owner and group, or as much of it as the
// user may; says what could not be kept.
std::string keepOwner(int fd, const Target& target, const std::string& requested)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0 || (status.st_uid == target.owner && status.st_gid == target.group))
        return "";
    if (fchown(fd, target.owner, target.group) == 0)
        return "";
    const int reason = errno;
    if (fchown(fd, uid_t(-1), target.group) == 0)
        status.st_gid = target.group;
    return requested + " now belongs to " + ownerName(status.st_uid, status.st_gid) + ", not " +
           ownerName(target.owner, target.group) +
           " (cannot keep its owner: " + std::strerror(reason) + ")";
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

bool canSavePngAt(const std::string& path, std::string* error)
{
    Target target;
    return findTarget(path, &target, error);
}

bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
             std::string* error, std::string* note)
{
    Target target;
    if (!findTarget(path, &target, error))
        return false;

    const std::string folder = folderOf(target.path);
    std::string temporary = folder + "/.kelvarin-snapshot-XXXXXX";
    InterruptedWriteGuard guard;
    const int fd = guard.create(&temporary);
    if (fd < 0) {
        *error = "cannot create a new file in " + folder + ": " + systemError();
        return false;
    }
    std::string ownerNote;
    if (target.exists)
        ownerNote = keepOwner(fd, target, path);
    // After the owner: a change of owner clears the set-id bits.
    fchmod(fd, target.exists ? target.permissions : newFilePermissions());
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        *error = systemError();
        close(fd);
        guard.finish(target.path, false);
        return false;
    }
    bool saved = writeInto(file, width, height, rgb, error);
    if (std::fclose(file) != 0 && saved) {
        *error = systemError();
        saved = false;
    }
    if (!guard.finish(target.path, saved) && saved) {
        *error = systemError();
        saved = false;
    }
    if (saved)
        *note = ownerNote;
    return saved;
}
