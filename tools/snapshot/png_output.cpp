// The snapshot written as PNG beside its target and moved into place.
#include "tools/snapshot/png_output.h"

#include <fcntl.h>
#include <grp.h>
#include <png.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>

#include "tools/snapshot/interrupted_write.h"

namespace {

// The file to replace: a name in an open folder, every link on the way
// resolved, so that no path is longer than one name.
struct Target {
    int folder = -1;
    std::string name;
    bool exists = false;
    mode_t permissions = 0;
    uid_t owner = 0;
    gid_t group = 0;

    Target() = default;
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target()
    {
        if (folder >= 0)
            close(folder);
    }
};

std::string systemError()
{
    return std::strerror(errno);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The names of a path in order; a trailing slash asks for a folder, as "."
// after it does.
std::deque<std::string> namesOf(const std::string& path)
{
    std::deque<std::string> names;
    size_t at = 0;
    while (at < path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > at)
            names.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    if (!path.empty() && path.back() == '/')
        names.push_back(".");
    return names;
}

int openFolder(int base, const char* name)
{
    return openat(base, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The kernel's rule for protected_symlinks, kept whatever the system sets: a
// link in a sticky folder that others may write (/tmp) is followed only when
// it is the user's own or the folder owner's, as anyone may plant one there.
bool mayFollow(int folder, const struct stat& link)
{
    struct stat status = {};
    if (fstat(folder, &status) != 0)
        return false;
    if (link.st_uid == geteuid())
        return true;
    if ((status.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == status.st_uid;
}

// Walks `requested` name by name from an open folder, following symbolic
// links as the system would, up to the folder the file is in and its name.
bool resolve(const std::string& requested, Target* target, std::string* error)
{
    constexpr int kLinkLimit = 40;  // the kernel's, for ELOOP
    const std::string inFolder = "cannot create a new file in " + folderOf(requested) + ": ";
    if (requested.empty()) {
        *error = std::strerror(ENOENT);
        return false;
    }
    int folder = openFolder(AT_FDCWD, requested[0] == '/' ? "/" : ".");
    std::deque<std::string> names = namesOf(requested);
    int links = 0;
    // Whether the last name comes from a link: a link to nothing is refused.
    bool lastFromLink = false;
    while (folder >= 0 && !names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        struct stat status = {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && names.empty() && !lastFromLink) {
                target->name = name;
                break;
            }
            if (errno == ENOENT && names.empty())
                *error = "it is a symbolic link to nothing";
            else
                *error = inFolder + systemError();
            close(folder);
            return false;
        }
        if (S_ISLNK(status.st_mode)) {
            if (!mayFollow(folder, status)) {
                *error = "it is a symbolic link that someone else put in a folder others may "
                         "write (sticky, like /tmp), which is not followed";
                close(folder);
                return false;
            }
            std::string text(size_t(status.st_size) + 1 > PATH_MAX ? size_t(status.st_size) + 1
                                                                   : PATH_MAX,
                             '\0');
            const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
            if (length <= 0 || ++links > kLinkLimit) {
                *error = length < 0    ? systemError()
                         : length == 0 ? std::string("it is a symbolic link to nothing")
                                       : std::string(std::strerror(ELOOP));
                close(folder);
                return false;
            }
            text.resize(size_t(length));
            if (names.empty())
                lastFromLink = true;
            std::deque<std::string> inLink = namesOf(text);
            names.insert(names.begin(), inLink.begin(), inLink.end());
            if (text[0] == '/') {
                close(folder);
                folder = openFolder(AT_FDCWD, "/");
            }
            if (names.empty())
                names.push_back(".");
            continue;
        }
        if (names.empty()) {
            target->name = name;
            break;
        }
        if (!S_ISDIR(status.st_mode)) {
            *error = inFolder + std::strerror(ENOTDIR);
            close(folder);
            return false;
        }
        const int next = openFolder(folder, name.c_str());
        close(folder);
        folder = next;
        if (folder < 0) {
            *error = inFolder + systemError();
            return false;
        }
    }
    if (folder < 0) {
        *error = inFolder + systemError();
        return false;
    }
    target->folder = folder;
    return true;
}

bool findTarget(const std::string& requested, Target* target, std::string* error)
{
    if (!resolve(requested, target, error))
        return false;
    struct stat status = {};
    if (fstatat(target->folder, target->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return true;
        *error = systemError();
        return false;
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
    const int fd = openat(target->folder, target->name.c_str(),
                          O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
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

    InterruptedWriteGuard guard;
    const int fd = guard.create(target.folder);
    if (fd < 0) {
        *error = "cannot create a new file in " + folderOf(path) + ": " + systemError();
        return false;
    }
    std::string ownerNote;
    if (target.exists)
        ownerNote = keepOwner(fd, target, path);
    // After the owner: a change of owner clears the set-id bits.
    fchmod(fd, target.exists ? target.permissions : newFilePermissions());
    // The guard keeps its own descriptor: it gives the file its name.
    const int copy = dup(fd);
    FILE* file = copy >= 0 ? fdopen(copy, "wb") : nullptr;
    if (!file) {
        *error = systemError();
        if (copy >= 0)
            close(copy);
        guard.finish(target.name, false);
        return false;
    }
    bool saved = writeInto(file, width, height, rgb, error);
    if (std::fclose(file) != 0 && saved) {
        *error = systemError();
        saved = false;
    }
    if (!guard.finish(target.name, saved) && saved) {
        *error = systemError();
        saved = false;
    }
    if (saved)
        *note = ownerNote;
    return saved;
}
