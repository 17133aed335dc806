#include "files/WholeFile.h"

#include "files/AsciiCase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

std::string Why(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

constexpr std::string_view kPrefix = ".feedwright-";
constexpr std::string_view kSuffix = ".tmp";
// A file moved aside while its replacement is put in place:
// ".feedwright-replaced-PID-N-NAME.aside", a name no program lists as a tool file.
constexpr std::string_view kReplacedPrefix = ".feedwright-replaced-";
constexpr std::string_view kAsideSuffix = ".aside";

// The temporary files of this process, removed by the signal handler, each by its name
// in the folder it was made in (a descriptor), so a folder moved meanwhile loses none.
struct Temporary {
    int dir;
    std::string name;
};
std::vector<Temporary>& Temporaries() {
    static std::vector<Temporary> list;
    return list;
}

// Who holds the list: a thread changing it, or the signal handler reading it. A thread
// changes it with the signals blocked, so the handler, which can only run on another
// thread then, waits for it; a lock-free flag is what a handler may wait on.
std::atomic<bool> listHeld{false};
static_assert(std::atomic<bool>::is_always_lock_free);

class ListHeld {
  public:
    ListHeld() {
        while (listHeld.exchange(true, std::memory_order_acquire)) {
        }
    }
    ~ListHeld() { listHeld.store(false, std::memory_order_release); }
    ListHeld(const ListHeld&) = delete;
    ListHeld& operator=(const ListHeld&) = delete;
};

extern "C" void RemoveTemporariesAndDie(int signal) {
    const int saved = errno;
    {
        const ListHeld held; // async-signal-safe: an atomic flag
        for (const Temporary& t : Temporaries())
            ::unlinkat(t.dir, t.name.c_str(), 0); // async-signal-safe; nothing is changed here
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = saved;
}

// Blocks the signals that end a program for as long as it lives.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

  private:
    sigset_t old_;
};

// Puts `name` in `dir` on the list; the caller has the signals blocked.
void Register(int dir, const std::string& name) {
    static const bool installed = [] {
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            sigaction(s, nullptr, &old);
            if (old.sa_handler == SIG_IGN) continue; // a program started to ignore it
            struct sigaction action {};
            action.sa_handler = RemoveTemporariesAndDie;
            sigaction(s, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
    const ListHeld held;
    Temporaries().push_back({dir, name});
}

// Takes the names `gone` of `dir` off the list in one pass, however many files a run put
// in place.
void Unregister(int dir, const std::unordered_set<std::string>& gone) {
    const SignalsBlocked blocked;
    const ListHeld held;
    auto& list = Temporaries();
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&](const Temporary& t) { return t.dir == dir && gone.count(t.name); }),
        list.end());
}

void Unregister(int dir, const std::string& name) {
    Unregister(dir, std::unordered_set<std::string>{name});
}

// The umask, which can only be read by setting it, and the permissions a new file gets:
// 0666 less it.
mode_t UserMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
mode_t NewFileMode() {
    return 0666 & ~UserMask();
}

// Creates a temporary file ".feedwright-PID-XXXXXX.tmp" in the folder `dir` (named
// `folder` in messages); its name goes to `name`. Registered for removal on a signal.
int CreateTemporary(int dir, const std::string& folder, pid_t process, mode_t mode,
                    std::string& name, std::string& error) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const SignalsBlocked blocked; // no signal between making the file and registering it
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) break;
        name = std::string(kPrefix) + std::to_string(process) + "-";
        for (const unsigned char r : random)
            name += kLetters[r % (sizeof kLetters - 1)];
        name += kSuffix;
        const int fd = ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Register(dir, name);
            ::fchmod(fd, mode);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    error = Why("cannot create a file in '" + (folder.empty() ? std::string(".") : folder) + "'");
    name.clear();
    return -1;
}

void RemoveTemporary(int dir, std::string& name) {
    if (name.empty()) return;
    ::unlinkat(dir, name.c_str(), 0);
    Unregister(dir, name);
    name.clear();
}

// The folder `folder` ("" for the working folder) opened to make files in.
int OpenFolder(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Renames `from` to `to` in the folder `dir` unless `to` exists: renameat2 where the file
// system has it, else a hard link and an unlink, which cannot replace either.
bool RenameNoReplace(int dir, const std::string& from, const std::string& to) {
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return false;
    ::unlinkat(dir, from.c_str(), 0);
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace

WholeFile::~WholeFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && dir_ >= 0) RemoveTemporary(dir_, temporary_);
    if (dir_ >= 0) ::close(dir_);
}

bool WholeFile::Open(std::string& error) {
    // A link is written through: the file it names gets the new bytes and the link stays
    // a link, so a file shared by several folders stays shared.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> target(::realpath(path_.c_str(), nullptr),
                                                           &std::free);
        if (!target) {
            error = Why("'" + path_ + "' is a link to no file that can be written");
            return false;
        }
        path_ = target.get();
    }
    // A file replaced keeps its permissions; a new one gets a new file's.
    const mode_t mode = ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                            ? static_cast<mode_t>(st.st_mode & 07777)
                            : NewFileMode();
    const std::string folder = FolderOf(path_);
    dir_ = OpenFolder(folder);
    if (dir_ < 0) {
        error =
            Why("cannot create a file in '" + (folder.empty() ? std::string(".") : folder) + "'");
        return false;
    }
    fd_ = CreateTemporary(dir_, folder, ::getpid(), mode, temporary_, error);
    return fd_ >= 0;
}

bool WholeFile::Commit(std::string& error) {
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    if (::renameat(dir_, temporary_.c_str(), dir_, NameOf(path_).c_str()) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    committed_ = true;
    Unregister(dir_, temporary_);
    return true;
}

FileSet::FileSet(std::string folder)
    : folder_(std::move(folder)), dir_(OpenFolder(folder_)), process_(::getpid()),
      mode_(NewFileMode()) {}

FileSet::~FileSet() {
    std::unordered_set<std::string> removed;
    for (Pending& p : pending_)
        if (!p.temporary.empty() && ::unlinkat(dir_, p.temporary.c_str(), 0) == 0)
            removed.insert(p.temporary);
    if (dir_ >= 0) Unregister(dir_, removed);
    if (dir_ >= 0) ::close(dir_);
}

bool FileSet::Add(const std::string& name, std::string_view bytes, std::string& error) {
    Pending pending{name, {}};
    if (dir_ < 0) {
        error = "cannot create a file in '" + folder_ + "'";
        return false;
    }
    const int fd = CreateTemporary(dir_, folder_, process_, mode_, pending.temporary, error);
    if (fd < 0) return false;
    pending_.push_back(pending); // removed with the set, whatever happens next
    const bool written = WriteAll(fd, bytes, error);
    if (::close(fd) != 0 && written) {
        error = Why("cannot write '" + folder_ + "/" + name + "'");
        return false;
    }
    return written;
}

bool FileSet::Place(const std::vector<std::string>& replace, std::string& error) {
    if (dir_ < 0) {
        error = "cannot open the folder '" + folder_ + "'";
        return false;
    }
    // One flush for every file of the folder's file system: one wait for many files.
    if (::syncfs(dir_) != 0) {
        error = Why("cannot write into '" + folder_ + "'");
        return false;
    }
    // No signal between setting a file aside and putting it back or removing it.
    const SignalsBlocked blocked;
    // Each file replaced keeps its own name until its replacement takes it: it is set
    // aside as a second name of the same file (a hard link), so that a reader, or a run
    // killed at any moment, always finds the file or its replacement under that name.
    // Where the file system has no hard links, it is moved aside instead.
    struct Aside {
        std::string name, where;
        bool moved = false; // renamed, not linked: the name is free until replaced
    };
    std::vector<Aside> aside;
    std::unordered_map<std::string, size_t> asideByName; // index into `aside`
    std::unordered_set<std::string> pendingNames;
    for (const Pending& p : pending_)
        pendingNames.insert(p.name);
    const auto asideOf = [&](const std::string& name) -> const Aside* {
        const auto it = asideByName.find(name);
        return it == asideByName.end() ? nullptr : &aside[it->second];
    };
    std::vector<size_t> placed;
    const auto undo = [&](const std::string& why) {
        error = why;
        for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
            const std::string& name = pending_[*p].name;
            const Aside* a = asideOf(name);
            if (a && !a->moved)
                ::renameat(dir_, a->where.c_str(), dir_, name.c_str()); // the old one back
            else
                RenameNoReplace(dir_, name, pending_[*p].temporary);
        }
        for (auto a = aside.rbegin(); a != aside.rend(); ++a) {
            if (a->moved) {
                RenameNoReplace(dir_, a->where, a->name);
                continue;
            }
            // A second name: the file back under its own where that went, then the second
            // name gone (where it is left).
            if (::linkat(dir_, a->where.c_str(), dir_, a->name.c_str(), 0) != 0 &&
                errno != EEXIST && errno != ENOENT)
                continue; // kept as it is: RemoveStaleTemporaryFiles puts it back later
            ::unlinkat(dir_, a->where.c_str(), 0);
        }
        return false;
    };
    for (const std::string& name : replace) {
        struct stat st {};
        if (::fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            return undo("'" + folder_ + "/" + name + "' is not a regular file: not replaced");
        // A name no other program uses, kept if this one is killed now: it is the user's.
        Aside a{name, {}, false};
        for (int n = 0; a.where.empty() && n < 1000; ++n) {
            const std::string candidate = std::string(kReplacedPrefix) +
                                          std::to_string(::getpid()) + "-" + std::to_string(n) +
                                          "-" + name + std::string(kAsideSuffix);
            if (::linkat(dir_, name.c_str(), dir_, candidate.c_str(), 0) == 0) {
                a.where = candidate;
            } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
                a.moved = RenameNoReplace(dir_, name, candidate);
                if (a.moved) a.where = candidate;
                if (!a.moved && errno != EEXIST) break;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (a.where.empty()) return undo(Why("cannot replace '" + folder_ + "/" + name + "'"));
        asideByName.emplace(name, aside.size());
        aside.push_back(std::move(a));
    }
    for (size_t i = 0; i < pending_.size(); ++i) {
        const std::string& name = pending_[i].name;
        if (beforePlacing) beforePlacing(name);
        const Aside* a = asideOf(name);
        // A file of the same name is replaced in one step; any other name is never taken.
        bool done = a && !a->moved
                        ? ::renameat(dir_, pending_[i].temporary.c_str(), dir_, name.c_str()) == 0
                        : RenameNoReplace(dir_, pending_[i].temporary, name);
        // A folder that ignores letter case holds "A.INI" under "a.ini" too: the file it
        // replaces goes first (its second name keeps it), then the name is free.
        if (!done && errno == EEXIST) {
            for (const Aside& other : aside)
                if (!other.moved && !pendingNames.count(other.name) &&
                    EqualIgnoringCase(other.name, name))
                    ::unlinkat(dir_, other.name.c_str(), 0);
            done = RenameNoReplace(dir_, pending_[i].temporary, name);
        }
        if (!done)
            return undo(errno == EEXIST
                            ? "'" + folder_ + "/" + name + "' is there already: not written over"
                            : Why("cannot write '" + folder_ + "/" + name + "'"));
        placed.push_back(i);
    }
    // Files replaced under another name ("A.INI" by "a.ini") go once every file is in place.
    for (const Aside& a : aside) {
        if (!a.moved && !pendingNames.count(a.name)) ::unlinkat(dir_, a.name.c_str(), 0);
        ::unlinkat(dir_, a.where.c_str(), 0);
    }
    std::unordered_set<std::string> placedTemporaries;
    for (Pending& p : pending_)
        placedTemporaries.insert(std::move(p.temporary));
    Unregister(dir_, placedTemporaries);
    pending_.clear();
    ::fsync(dir_); // the new names on disk too
    return true;
}

namespace {

// The process id at the start of `rest` ("4242-..."), if it is one that no longer runs;
// 0 when it runs or `rest` starts with none.
pid_t GonePid(std::string_view rest) {
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    const pid_t pid = static_cast<pid_t>(std::atol(std::string(rest.substr(0, dash)).c_str()));
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) return 0;
    return pid;
}

// Whether `name` in `dir` is a regular file of this user.
bool OwnFile(int dir, const char* name) {
    struct stat st {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

// A file a killed run set aside: back under its own name where that is free (it had been
// moved, and its replacement was never put in place), else removed (it is a second name
// of the file there, or the replacement asked for is there).
bool RecoverAside(int dir, std::string_view name) {
    std::string_view rest = name.substr(kReplacedPrefix.size());
    if (!GonePid(rest) || !OwnFile(dir, std::string(name).c_str())) return false;
    rest = rest.substr(rest.find('-') + 1); // "N-NAME.aside"
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string original(rest.substr(dash + 1, rest.size() - dash - 1 - kAsideSuffix.size()));
    if (original.empty() || original.find('/') != std::string::npos) return false;
    const std::string aside(name);
    if (RenameNoReplace(dir, aside, original)) return true;
    return errno == EEXIST && ::unlinkat(dir, aside.c_str(), 0) == 0;
}

} // namespace

size_t RemoveStaleTemporaryFiles(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return 0;
    const int fd = ::dirfd(dir.get());
    std::vector<std::string> aside; // recovered once the listing is done
    size_t removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(kReplacedPrefix) && name.ends_with(kAsideSuffix)) {
            aside.emplace_back(name);
            continue;
        }
        // ".feedwright-PID-XXXXXX.tmp": the program PID must be gone.
        if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kSuffix.size() ||
            !name.ends_with(kSuffix) || !GonePid(name.substr(kPrefix.size())) ||
            !OwnFile(fd, entry->d_name))
            continue;
        removed += ::unlinkat(fd, entry->d_name, 0) == 0;
    }
    for (const std::string& name : aside)
        removed += RecoverAside(fd, name);
    return removed;
}

bool MakeFolderWhole(const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& files,
                     std::string& error) {
    const std::string parent = FolderOf(folder);
    std::string made = (parent.empty() ? "" : parent + "/") + std::string(kPrefix) +
                       std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(made.data())) {
        error = Why("cannot make a folder in '" + (parent.empty() ? "." : parent) + "'");
        return false;
    }
    std::vector<std::string> written;
    const auto undo = [&](const std::string& why) {
        error = why;
        for (const std::string& path : written)
            ::unlink(path.c_str());
        ::rmdir(made.c_str());
        return false;
    };
    const mode_t mode = NewFileMode();
    for (const auto& [name, bytes] : files) {
        const std::string path = made + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) return undo(Why("cannot write '" + folder + "/" + name + "'"));
        written.push_back(path);
        std::string why;
        const bool ok = WriteAll(fd, bytes, why) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !ok)
            return undo(why.empty() ? Why("cannot write '" + folder + "/" + name + "'") : why);
    }
    ::chmod(made.c_str(), 0777 & ~UserMask()); // mkdtemp gives 0700
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0)
        return undo(Why("cannot make the folder '" + folder + "'"));
    const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error = Why("write error");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}
