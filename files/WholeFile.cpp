#include "files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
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

// The temporary files of this process, removed by the signal handler. Changed only with
// the signals blocked, so the handler never sees a list being changed.
std::vector<std::string>& Temporaries() {
    static std::vector<std::string> paths;
    return paths;
}

extern "C" void RemoveTemporariesAndDie(int signal) {
    for (const std::string& path : Temporaries())
        ::unlink(path.c_str()); // async-signal-safe; the strings are not changed here
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Blocks the signals that end a program for as long as it lives.
class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

  private:
    sigset_t old_;
};

// Puts `path` on the list; the caller has the signals blocked.
void Register(const std::string& path) {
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
    Temporaries().push_back(path);
}

// Takes `gone` off the list in one pass, however many files a run put in place.
void Unregister(const std::unordered_set<std::string>& gone) {
    const SignalsBlocked blocked;
    auto& paths = Temporaries();
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const std::string& path) { return gone.count(path) > 0; }),
                paths.end());
}

void Unregister(const std::string& path) {
    Unregister(std::unordered_set<std::string>{path});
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

// Creates a temporary file in `folder` ("" for the working folder); its path goes to
// `path`. Registered for removal on a signal.
int CreateTemporary(const std::string& folder, pid_t process, mode_t mode, std::string& path,
                    std::string& error) {
    path = (folder.empty() ? "" : folder + "/") + std::string(kPrefix) + std::to_string(process) +
           "-XXXXXX" + std::string(kSuffix);
    const SignalsBlocked blocked; // no signal between making the file and registering it
    const int fd = ::mkostemps(path.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error =
            Why("cannot create a file in '" + (folder.empty() ? std::string(".") : folder) + "'");
        path.clear();
        return -1;
    }
    Register(path);
    ::fchmod(fd, mode);
    return fd;
}

void RemoveTemporary(std::string& path) {
    if (path.empty()) return;
    ::unlink(path.c_str());
    Unregister(path);
    path.clear();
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
    if (!committed_) RemoveTemporary(temporary_);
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
    fd_ = CreateTemporary(FolderOf(path_), ::getpid(), mode, temporary_, error);
    return fd_ >= 0;
}

bool WholeFile::Commit(std::string& error) {
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    committed_ = true;
    Unregister(temporary_);
    return true;
}

FileSet::FileSet(std::string folder)
    : folder_(std::move(folder)), process_(::getpid()), mode_(NewFileMode()) {}

FileSet::~FileSet() {
    std::unordered_set<std::string> removed;
    for (Pending& p : pending_)
        if (!p.temporary.empty() && ::unlink(p.temporary.c_str()) == 0) removed.insert(p.temporary);
    Unregister(removed);
    if (dir_ >= 0) ::close(dir_);
}

bool FileSet::Add(const std::string& name, std::string_view bytes, std::string& error) {
    Pending pending{name, {}};
    const int fd = CreateTemporary(folder_, process_, mode_, pending.temporary, error);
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
    dir_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        error = Why("cannot open the folder '" + folder_ + "'");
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
    std::unordered_set<std::string> pendingNames;
    for (const Pending& p : pending_)
        pendingNames.insert(p.name);
    const auto asideOf = [&](const std::string& name) -> const Aside* {
        for (const Aside& a : aside)
            if (a.name == name) return &a;
        return nullptr;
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
                RenameNoReplace(dir_, name, NameOf(pending_[*p].temporary));
        }
        for (auto a = aside.rbegin(); a != aside.rend(); ++a)
            if (a->moved)
                RenameNoReplace(dir_, a->where, a->name);
            else
                ::unlinkat(dir_, a->where.c_str(), 0); // a second name, where one is left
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
        aside.push_back(std::move(a));
    }
    for (size_t i = 0; i < pending_.size(); ++i) {
        const std::string& name = pending_[i].name;
        if (beforePlacing) beforePlacing(name);
        const Aside* a = asideOf(name);
        // A file of the same name is replaced in one step; any other name is never taken.
        const bool done =
            a && !a->moved
                ? ::renameat(dir_, NameOf(pending_[i].temporary).c_str(), dir_, name.c_str()) == 0
                : RenameNoReplace(dir_, NameOf(pending_[i].temporary), name);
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
    Unregister(placedTemporaries);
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
