// Writing files whole: into a temporary file beside the target, then renamed to the name
// asked for, so that a reader never sees half a file and a failure leaves what was there.
// Temporary files are named ".feedwright-PID-XXXXXX.tmp": they are removed when the
// program fails, is interrupted (SIGINT, SIGTERM, SIGHUP) or ends, and a later run
// removes those of a program that was killed (RemoveStaleTemporaryFiles).
//
// Threads: each object is used by one thread at a time; different objects may be used
// on different threads. The list of temporary files the signal handler removes is shared:
// it is changed with the signals blocked on the changing thread and under a lock-free
// flag the handler waits on, so a signal taken by any thread meanwhile finds a whole
// list; the handler keeps errno. Files are named by a descriptor of their folder, so a
// folder moved while a run writes keeps none.
//
//   WholeFile out("chart.csv");
//   if (out.Open(error) && WriteAll(out.Descriptor(), text, error) && out.Commit(error)) ...
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class WholeFile {
  public:
    explicit WholeFile(std::string path) : path_(std::move(path)) {}
    ~WholeFile(); // removes the temporary file unless committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Creates the temporary file in the target's folder, with the permissions of the file
    // it replaces (a new file's, 0666 less the umask, where there is none). A target that
    // is a symbolic link is written through: the temporary file goes beside the file the
    // link names, which it replaces, and the link stays; a link to nothing, or into a
    // folder the user cannot write, is an error that names it.
    bool Open(std::string& error);
    // The file that is written: the path asked for, or the file its link names.
    const std::string& Target() const { return path_; }
    int Descriptor() const { return fd_; }
    // Flushes it to disk, closes it and renames it to the path asked for, replacing what
    // is there (the name was asked for: a chart made again replaces the last one).
    bool Commit(std::string& error);

  private:
    std::string path_, temporary_; // the temporary file's name in the folder
    int dir_ = -1, fd_ = -1;
    bool committed_ = false;
};

// Files written whole into one folder and put in place together or not at all. Each
// file goes to a temporary file first; all are flushed to disk at once; only then are
// they renamed to their names, never over a file that is there (renameat2 with
// RENAME_NOREPLACE), so a file made by someone else meanwhile, or one the folder would
// not list, is never replaced. When a step fails, every file put in place is taken back
// and every file replaced is put back: the folder is as it was.
//
//   FileSet files("tools");
//   if (files.Add("a.ini", a, error) && files.Add("b.ini", b, error) &&
//       files.Place({"A.INI"}, error)) ...   // replaces "A.INI" by "a.ini"
class FileSet {
  public:
    explicit FileSet(std::string folder);
    ~FileSet(); // removes the temporary files of what was not put in place
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes `bytes` into a temporary file, closed at once (a run of thousands of files
    // keeps no descriptor open).
    bool Add(const std::string& name, std::string_view bytes, std::string& error);
    // Flushes every file, then puts each in place. `replace` names files of the folder,
    // as it lists them, that the run replaces: each is set aside first as a second name
    // of the same file (moved, where the file system has no hard links), replaced in one
    // rename by the file of its name, or removed once every file is in place where its
    // replacement has another name ("A.INI" by "a.ini"). So at every moment each file
    // the user had is seen under its own name, or its replacement is. A name that is no
    // regular file is an error.
    bool Place(const std::vector<std::string>& replace, std::string& error);

    // For tests: runs just before a file is renamed into place.
    std::function<void(const std::string& name)> beforePlacing;

  private:
    struct Pending {
        std::string name, temporary; // both in the folder
    };
    std::string folder_;
    int dir_ = -1;
    std::vector<Pending> pending_;
    // What the temporary files are made with, read once for all of them: this process,
    // and the permissions a new file gets (0666 less the umask).
    pid_t process_;
    mode_t mode_;
};

// Cleans up after runs in `folder` that were killed before they could: removes the
// temporary files this writer names whose program no longer runs, and puts each file
// such a run had moved aside (".feedwright-replaced-PID-N-NAME.aside") back under its
// name where that is free, or removes it where its replacement is in place. Returns how
// many it removed or put back.
size_t RemoveStaleTemporaryFiles(const std::string& folder);

// A new folder `folder` holding `files` (name, bytes), made whole or not at all: the
// files are written into a temporary folder beside it (".feedwright-PID-XXXXXX.tmp"),
// flushed, and the folder renamed to its name, never over anything there. On failure
// `error` says why and nothing is left.
//   MakeFolderWhole("/home/me/Feedwright", {{"CNC_Para.ini", text}}, error)
bool MakeFolderWhole(const std::string& folder,
                     const std::vector<std::pair<std::string, std::string>>& files,
                     std::string& error);

// Writes all of `bytes` to `fd`; on failure `error` says why.
bool WriteAll(int fd, std::string_view bytes, std::string& error);
