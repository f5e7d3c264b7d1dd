// What kelvarin-snapshot leaves at its output path: a complete picture, or,
// when the write fails or the path is no regular file, exactly what was there.
// Writes fail through a file size limit (EFBIG), never through a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"

namespace {

const std::string kSnapshot = KELVARIN_SNAPSHOT;
// One of the shell's 1024-byte blocks: smaller than any picture the tool writes.
const std::string kSizeLimit = "ulimit -f 1; ";
const std::string kOldBytes = std::string(5000, 'k') + "the file that was here";

using Names = std::vector<std::string>;

// Each run gets a cache folder of its own that any user may write, outside
// the folder it writes into: Mesa keeps its shader cache there, not in a home
// folder, whichever user the tool runs as.
child::Outcome snapshot(const child::Scratch& scratch, const std::string& arguments,
                        const std::string& before = "")
{
    static const child::Scratch caches;
    static int runs = 0;
    const std::string cache = caches.path(std::to_string(++runs));
    mkdir(cache.c_str(), 0777);
    chmod(cache.c_str(), 0777);
    return child::runScript(before + kSnapshot + " " + arguments, scratch.path(),
                            {"XDG_CACHE_HOME=" + cache});
}

// What the tool itself said on stderr, without what Mesa or Qt say there.
std::string ownLines(const child::Outcome& run)
{
    return child::linesOf("kelvarin-snapshot", run.err);
}

bool startsAsPng(const std::string& bytes)
{
    return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

bool isPng(const std::string& bytes)
{
    return bytes.size() > 1000 && startsAsPng(bytes);
}

// The user the tool runs as where permissions matter. Root may open any file
// for writing, so a test run as root hands the tool to nobody; any other user
// runs it as itself.
struct User {
    bool testIsRoot;
    uid_t uid;
    gid_t gid;
    std::string prefix;  // before the command, to run it as this user
};

User toolUser()
{
    if (geteuid() != 0)
        return {false, geteuid(), getegid(), ""};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return {true, 65534, 65534, "setpriv --reuid=65534 --regid=65534 --clear-groups "};
    const std::string ids =
        std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid);
    return {true, nobody->pw_uid, nobody->pw_gid, "setpriv --reuid=" + ids + " --clear-groups "};
}

std::string userName(uid_t uid)
{
    const passwd* entry = getpwuid(uid);
    return entry ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    return entry ? entry->gr_name : std::to_string(gid);
}

struct stat statusOf(const std::string& path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status;
}

mode_t permissions(const std::string& path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

std::string linkText(const std::string& path)
{
    char text[PATH_MAX] = {};
    const ssize_t n = readlink(path.c_str(), text, sizeof text - 1);
    return n < 0 ? "" : std::string(text, size_t(n));
}

TEST(SnapshotOutput, AFailedWriteLeavesTheExistingFileAsItWas)
{
    child::Scratch scratch;
    const std::string keep = scratch.path("keep.png");
    child::writeFile(keep, kOldBytes);
    chmod(keep.c_str(), 0640);

    // Once with SIGXFSZ ignored by the caller, once with it left to the tool.
    for (const std::string& signal : {std::string("trap '' XFSZ; "), std::string()}) {
        const child::Outcome run = snapshot(scratch, "keep.png", signal + kSizeLimit);
        EXPECT_EQ(run.exitCode, 1) << signal << run.err;
        EXPECT_EQ(ownLines(run), "kelvarin-snapshot: cannot write keep.png: File too large "
                                 "(left as it was)\n");
        EXPECT_TRUE(child::readFile(keep) == kOldBytes) << signal;
        EXPECT_EQ(scratch.entries(), Names{"keep.png"}) << "a new file was left behind";
    }

    const child::Outcome run = snapshot(scratch, "keep.png");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(isPng(child::readFile(keep)));
    EXPECT_EQ(permissions(keep), 0640u);
    EXPECT_EQ(scratch.entries(), Names{"keep.png"});
}

TEST(SnapshotOutput, AWriteThatFailsOnlyAtTheEndLeavesTheExistingFileAsItWas)
{
    child::Scratch scratch;
    ASSERT_EQ(snapshot(scratch, "whole.png").exitCode, 0);
    const size_t size = child::readFile(scratch.path("whole.png")).size();
    std::remove(scratch.path("whole.png").c_str());
    const std::string keep = scratch.path("keep.png");
    child::writeFile(keep, kOldBytes);

    // Room for all but the last few bytes: the last flush is what fails.
    const std::string limit = "ulimit -f " + std::to_string((size - 1) / 1024) + "; ";
    const child::Outcome run = snapshot(scratch, "keep.png", limit);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(child::readFile(keep) == kOldBytes);
    EXPECT_EQ(scratch.entries(), Names{"keep.png"});
}

TEST(SnapshotOutput, WritesThroughASymbolicLinkAndKeepsTheLink)
{
    child::Scratch scratch;
    mkdir(scratch.path("pictures").c_str(), 0755);
    const std::string real = scratch.path("pictures/real.png");
    child::writeFile(real, kOldBytes);
    ASSERT_EQ(symlink("pictures/real.png", scratch.path("link.png").c_str()), 0);

    child::Outcome run = snapshot(scratch, "link.png --molecule 3", kSizeLimit);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(linkText(scratch.path("link.png")), "pictures/real.png");
    EXPECT_TRUE(child::readFile(real) == kOldBytes);
    EXPECT_EQ(scratch.entries(), (Names{"link.png", "pictures"}));

    run = snapshot(scratch, "link.png --molecule 3");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(linkText(scratch.path("link.png")), "pictures/real.png");
    ASSERT_EQ(snapshot(scratch, "direct.png --molecule 3").exitCode, 0);
    EXPECT_TRUE(isPng(child::readFile(real)));
    EXPECT_TRUE(child::readFile(real) == child::readFile(scratch.path("direct.png")));
    EXPECT_EQ(scratch.entries(), (Names{"direct.png", "link.png", "pictures"}));
}

TEST(SnapshotOutput, RefusesWhatIsNotARegularFileAndTouchesNothing)
{
    child::Scratch scratch;
    mkdir(scratch.path("folder").c_str(), 0755);
    child::writeFile(scratch.path("folder/inside.png"), kOldBytes);
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere.png", scratch.path("dangling").c_str()), 0);
    ASSERT_EQ(symlink("folder", scratch.path("folder-link").c_str()), 0);
    const Names before = scratch.entries();

    struct Case {
        const char* target;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", "it is a directory"},
        {"folder/", "it is a directory"},
        {"folder-link", "it is a directory"},
        {"fifo", "it is not a regular file"},
        {"dangling", "it is a symbolic link to nothing"},
    };
    for (const Case& c : cases) {
        const child::Outcome run = snapshot(scratch, c.target);
        EXPECT_TRUE(run.ended) << c.target << " kept the tool waiting";
        EXPECT_EQ(run.exitCode, 1) << c.target;
        EXPECT_EQ(ownLines(run), std::string("kelvarin-snapshot: cannot write ") + c.target + ": " +
                                     c.reason + " (left as it was)\n");
        EXPECT_EQ(scratch.entries(), before) << c.target;
    }
    struct stat status = {};
    ASSERT_EQ(lstat(scratch.path("fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(linkText(scratch.path("dangling")), "nowhere.png");
    EXPECT_EQ(linkText(scratch.path("folder-link")), "folder");
    EXPECT_TRUE(child::readFile(scratch.path("folder/inside.png")) == kOldBytes);
}

// A file the user could not open for writing is not theirs to replace, even
// where the folder would let them put a new one in its place.
TEST(SnapshotOutput, RefusesAFileTheUserCouldNotOpenForWriting)
{
    child::Scratch scratch;
    const User user = toolUser();
    chmod(scratch.path().c_str(), 0777);
    struct Case {
        const char* what;
        const char* target;
        const char* file;  // the file the target is or points to
        uid_t owner;
        mode_t mode;
    };
    std::vector<Case> cases = {
        {"its own read-only file", "own.png", "own.png", user.uid, 0444},
        {"a read-only file through a link", "link.png", "linked.png", user.uid, 0400},
    };
    if (user.testIsRoot)
        cases.push_back({"another user's file", "root.png", "root.png", 0, 0644});
    ASSERT_EQ(symlink("linked.png", scratch.path("link.png").c_str()), 0);
    for (const Case& c : cases) {
        const std::string file = scratch.path(c.file);
        child::writeFile(file, kOldBytes);
        if (user.testIsRoot) {
            ASSERT_EQ(chown(file.c_str(), c.owner, c.owner ? user.gid : 0), 0);
        }
        chmod(file.c_str(), c.mode);
    }
    const Names before = scratch.entries();
    for (const Case& c : cases) {
        const child::Outcome run = snapshot(scratch, c.target, user.prefix);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_EQ(ownLines(run), std::string("kelvarin-snapshot: cannot write ") + c.target +
                                     ": Permission denied (left as it was)\n")
            << c.what;
        const struct stat status = statusOf(scratch.path(c.file));
        EXPECT_TRUE(child::readFile(scratch.path(c.file)) == kOldBytes) << c.what;
        EXPECT_EQ(status.st_uid, c.owner) << c.what;
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(scratch.entries(), before) << c.what;
    }
}

// The new picture takes the place of the old file with its owner and group;
// where the user may not give it those, it says so.
TEST(SnapshotOutput, KeepsTheOwnerOfTheFileItReplacesOrSaysItCannot)
{
    child::Scratch scratch;
    const User user = toolUser();
    chmod(scratch.path().c_str(), 0777);
    struct Case {
        const char* what;
        const char* target;
        bool byRoot;  // the tool runs as root, else as the tool's user
        uid_t owner;
        gid_t group;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    std::vector<Case> cases = {
        {"the user's own file", "own.png", false, user.uid, user.gid, user.uid, user.gid},
    };
    if (user.testIsRoot) {
        cases.push_back({"root replacing another user's file", "theirs.png", true, user.uid,
                         user.gid, user.uid, user.gid});
        cases.push_back({"a file others may write", "shared.png", false, 0, 0, user.uid, user.gid});
    }
    for (const Case& c : cases) {
        const std::string file = scratch.path(c.target);
        child::writeFile(file, kOldBytes);
        if (user.testIsRoot) {
            ASSERT_EQ(chown(file.c_str(), c.owner, c.group), 0);
        }
        chmod(file.c_str(), 0666);
        const child::Outcome run = snapshot(scratch, c.target, c.byRoot ? "" : user.prefix);
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.err;
        EXPECT_TRUE(isPng(child::readFile(file))) << c.what;
        const struct stat status = statusOf(file);
        EXPECT_EQ(status.st_uid, c.ownerAfter) << c.what;
        EXPECT_EQ(status.st_gid, c.groupAfter) << c.what;
        EXPECT_EQ(status.st_mode & 07777, 0666u) << c.what;
        const std::string lost = c.ownerAfter == c.owner
                                     ? ""
                                     : std::string("kelvarin-snapshot: ") + c.target +
                                           " now belongs to " + userName(c.ownerAfter) + ":" +
                                           groupName(c.groupAfter) + ", not " + userName(c.owner) +
                                           ":" + groupName(c.group) +
                                           " (cannot keep its owner: Operation not permitted)\n";
        EXPECT_EQ(ownLines(run), lost) << c.what;
    }
}

// Replacing one name of a file with several would leave the others with the
// old picture, and writing into the file in place would lose it if the write
// failed part-way: the tool refuses.
TEST(SnapshotOutput, RefusesAFileWithOtherNames)
{
    child::Scratch scratch;
    const std::string first = scratch.path("first.png");
    child::writeFile(first, kOldBytes);
    ASSERT_EQ(link(first.c_str(), scratch.path("second.png").c_str()), 0);
    ASSERT_EQ(symlink("second.png", scratch.path("link.png").c_str()), 0);
    for (const char* target : {"first.png", "link.png"}) {
        const child::Outcome run = snapshot(scratch, target);
        EXPECT_EQ(run.exitCode, 1) << target;
        EXPECT_EQ(ownLines(run), std::string("kelvarin-snapshot: cannot write ") + target +
                                     ": the file has 2 names (hard links), and a new file would "
                                     "leave the others with the old picture (left as it was)\n");
        EXPECT_TRUE(child::readFile(first) == kOldBytes) << target;
        EXPECT_EQ(statusOf(first).st_nlink, 2u) << target;
        EXPECT_EQ(scratch.entries(), (Names{"first.png", "link.png", "second.png"})) << target;
    }
}

// Anyone may put a link in /tmp: a link in a sticky folder that others may
// write is followed only when it is the user's or the folder owner's, the
// kernel's protected_symlinks rule, whatever the system sets. Planting
// another user's link takes root, as the tests run in CI; run as another
// user this test fails rather than pass without its cases.
TEST(SnapshotOutput, FollowsALinkInAStickyFolderOthersMayWriteOnlyIfItIsTheUsersOrTheFolderOwners)
{
    ASSERT_EQ(geteuid(), 0u) << "planting a link of another user takes root: run as root";
    const uid_t other = toolUser().uid;
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder all may write", 01777, 0, other, false},
        {"the folder owner's link", 01777, other, other, true},
        {"the user's own link", 01777, 0, 0, true},
        {"another user's link in a folder all may write but not sticky", 0777, 0, other, true},
        {"another user's link in a sticky folder only its group may write", 01770, 0, other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        child::Scratch scratch;
        const std::string victim = scratch.path("victim.png");
        child::writeFile(victim, kOldBytes);
        const std::string shared = scratch.path("shared");
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        ASSERT_EQ(symlink("../victim.png", scratch.path("shared/picture.png").c_str()), 0);
        ASSERT_EQ(lchown(scratch.path("shared/picture.png").c_str(), c.linkOwner, 0), 0);

        const child::Outcome run = snapshot(scratch, "shared/picture.png --size 16x16");
        EXPECT_EQ(linkText(scratch.path("shared/picture.png")), "../victim.png");
        EXPECT_EQ(scratch.entries(), (Names{"shared", "victim.png"}));
        if (c.followed) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(startsAsPng(child::readFile(victim)));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "kelvarin-snapshot: cannot write shared/picture.png: it is a symbolic "
                           "link that someone else put in a folder others may write (sticky, "
                           "like /tmp), which is not followed (left as it was)\n");
        EXPECT_TRUE(child::readFile(victim) == kOldBytes);
        EXPECT_EQ(statusOf(victim).st_uid, 0u);
    }
}

// Each link on the way is judged by the folder it is in: a link of the
// user's own that leads to a planted one is refused too, and so is a planted
// link to a folder.
TEST(SnapshotOutput, APlantedLinkAnywhereOnTheWayIsNotFollowed)
{
    ASSERT_EQ(geteuid(), 0u) << "planting a link of another user takes root: run as root";
    const uid_t other = toolUser().uid;
    child::Scratch scratch;
    mkdir(scratch.path("private").c_str(), 0755);
    child::writeFile(scratch.path("private/victim.png"), kOldBytes);
    ASSERT_EQ(mkdir(scratch.path("shared").c_str(), 0700), 0);
    ASSERT_EQ(chmod(scratch.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(symlink("../private/victim.png", scratch.path("shared/planted.png").c_str()), 0);
    ASSERT_EQ(symlink("../private", scratch.path("shared/folder").c_str()), 0);
    for (const char* planted : {"shared/planted.png", "shared/folder"})
        ASSERT_EQ(lchown(scratch.path(planted).c_str(), other, 0), 0);
    ASSERT_EQ(symlink("shared/planted.png", scratch.path("mine.png").c_str()), 0);
    const Names before = scratch.entries();
    for (const char* target : {"mine.png", "shared/folder/victim.png"}) {
        const child::Outcome run = snapshot(scratch, std::string(target) + " --size 16x16");
        EXPECT_EQ(run.exitCode, 1) << target;
        EXPECT_NE(run.err.find("which is not followed"), std::string::npos) << run.err;
        EXPECT_TRUE(child::readFile(scratch.path("private/victim.png")) == kOldBytes) << target;
        EXPECT_EQ(scratch.entries(), before);
    }
}

// The path may be as long as the system takes: the new file's own name,
// beside the target, never has to be.
TEST(SnapshotOutput, WritesAtAnAbsolutePathJustUnderTheLimit)
{
    child::Scratch scratch;
    // A folder whose path leaves room for a short name, not for a longer one.
    constexpr size_t kFolderLength = PATH_MAX - 21;
    std::string folder = scratch.path();
    while (folder.size() < kFolderLength) {
        folder += "/" + std::string(std::min<size_t>(200, kFolderLength - folder.size() - 1), 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder.size();
    }
    const std::string path = folder + "/picture.png";
    ASSERT_EQ(path.size(), size_t(PATH_MAX - 9));
    const child::Outcome run = snapshot(scratch, path + " --size 16x16");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(startsAsPng(child::readFile(path)));
}

TEST(SnapshotOutput, ANewFileGetsTheUsualPermissions)
{
    child::Scratch scratch;
    const child::Outcome run = snapshot(scratch, "new.png", "umask 027; ");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(isPng(child::readFile(scratch.path("new.png"))));
    EXPECT_EQ(permissions(scratch.path("new.png")), 0640u);
    EXPECT_EQ(scratch.entries(), Names{"new.png"});
}

TEST(SnapshotOutput, AMissingFolderIsReported)
{
    child::Scratch scratch;
    const child::Outcome run = snapshot(scratch, "missing/new.png");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ownLines(run), "kelvarin-snapshot: cannot write missing/new.png: cannot create a new "
                             "file in missing: No such file or directory (left as it was)\n");
    EXPECT_TRUE(scratch.entries().empty());
}

}  // namespace
