// The window program's command line, read before Qt starts: what reaches Qt, and
// whether a display answers. No Qt here: this runs where no display is.
#include "app/start/DisplayProbe.h"
#include "app/start/StartOptions.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using named_case::PrintTo;
using Args = std::vector<std::string>;

// One row of the parser table. `action` and `folder` are compared for every row, so a row
// expecting Fail also expects an empty folder; `qtArgs` counts only in rows that expect Run.
struct ArgsCase {
    const char* name;
    Args args; // after the program name
    StartAction action;
    std::string folder;
    Args qtArgs; // after the program name
};

class StartArguments : public testing::TestWithParam<ArgsCase> {};

TEST_P(StartArguments, WhatReachesQt) {
    const ArgsCase& c = GetParam();
    Args args{"feedwright"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The home folder is a fixed argument, so expected paths do not depend on HOME. No sample
    // library is passed, which is why "--home" ends at "/home/none" itself once no library is
    // found under it.
    const StartOptions options = ParseStartOptions(args, "/home/none");
    EXPECT_EQ(options.action, c.action) << options.error;
    EXPECT_EQ(options.folder, c.folder);
    if (c.action != StartAction::Run) return;
    Args qt{"feedwright"};
    qt.insert(qt.end(), c.qtArgs.begin(), c.qtArgs.end());
    EXPECT_EQ(options.qtArgs, qt);
}

// "/" and "/etc/passwd" serve as a folder and a plain file that exist on the system, because the
// kind of path decides the action: a bare folder runs the window, a bare file starts an import.
// Expected Qt arguments are literal: "--stylesheet=x.qss" arrives as two arguments with one dash,
// while "-dialogs=xdg" arrives unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartArguments,
    testing::Values(
        ArgsCase{"NoArguments", {}, StartAction::Run, "", {}},
        ArgsCase{"FolderIsNotForQt", {"/"}, StartAction::Run, "/", {}},
        ArgsCase{"QtOptionsPassWithTheirValues",
                 {"-style", "fusion", "-reverse", "/", "--stylesheet=x.qss", "-dialogs=xdg"},
                 StartAction::Run,
                 "/",
                 {"-style", "fusion", "-reverse", "-stylesheet", "x.qss", "-dialogs=xdg"}},
        ArgsCase{"LongOptionsByTheirStart", {"--home"}, StartAction::Run, "/home/none", {}},
        ArgsCase{"AmbiguousStart", {"-plat", "xcb"}, StartAction::Fail, "", {}},
        ArgsCase{"ImportIntoTheHomeLibrary",
                 {"--import"},
                 StartAction::Import,
                 "/home/none/Feedwright",
                 {}},
        ArgsCase{
            "FilesAreImported", {"/etc/passwd"}, StartAction::Import, "/home/none/Feedwright", {}},
        ArgsCase{"ImportIntoAFolderGiven",
                 {"/etc/passwd", "--import", "/tmp/lib"},
                 StartAction::Import,
                 "/tmp/lib",
                 {}},
        ArgsCase{"PrintAFolder", {"--print", "/"}, StartAction::Print, "/", {}},
        ArgsCase{"PrintAFile", {"--print", "/etc/passwd"}, StartAction::Fail, "", {}},
        ArgsCase{"ImportOrPrint", {"--import", "--print"}, StartAction::Fail, "", {}},
        ArgsCase{"ExportAFolder", {"--export", "/"}, StartAction::Export, "/", {}},
        ArgsCase{"ExportAFile", {"--export", "/etc/passwd"}, StartAction::Fail, "", {}},
        ArgsCase{"ExportOrPrint", {"--export", "--print"}, StartAction::Fail, "", {}},
        ArgsCase{"MachineLimitsOfTheHomeLibrary",
                 {"--machine-limits"},
                 StartAction::MachineLimits,
                 "/home/none/Feedwright",
                 {}},
        ArgsCase{"MachineLimitsOfAFolder",
                 {"--machine-limits", "/tmp/lib"},
                 StartAction::MachineLimits,
                 "/tmp/lib",
                 {}},
        ArgsCase{
            "MachineLimitsOrPrint", {"--machine-limits", "--print"}, StartAction::Fail, "", {}},
        ArgsCase{"ShortVersion", {"-v"}, StartAction::Version, "", {}},
        ArgsCase{"UnknownOption", {"-x"}, StartAction::Fail, "", {}}),
    CaseName());

// From the menu: ~/Feedwright when it exists, else the installed sample library, else
// the home folder.
TEST(StartArguments, HomeLibraryFallsBackToTheSampleLibrary) {
    TempFolder folder;
    const std::string home = folder.Path("home");
    std::filesystem::create_directories(home);
    // `bin` and `share` side by side form the installed layout. The program file is never created,
    // so the sample library must be found from its path alone.
    std::filesystem::create_directories(folder.Path("prefix/bin"));
    std::filesystem::create_directories(folder.Path("prefix/share/feedwright/examples"));
    const std::string sample = InstalledSampleLibrary(folder.Path("prefix/bin/feedwright"));
    // The comparison is on text, so the "bin/.." part has to stay in the result; a normalised path
    // would fail here.
    EXPECT_EQ(sample, folder.Path("prefix/bin/../share/feedwright/examples"));
    EXPECT_EQ(InstalledSampleLibrary(folder.Path("home/feedwright")), "");
    const Args args{"feedwright", "--home-library"};
    // Both fallbacks are checked before "Feedwright" is created under the home folder, since its
    // presence would win over the sample and the bare home folder alike.
    EXPECT_EQ(ParseStartOptions(args, home, sample).folder, sample);
    EXPECT_EQ(ParseStartOptions(args, home, "").folder, home);
    // The machine's limits set first make the menu's library from the sample, never a
    // folder without tools; a folder given, or one there, is taken as it is.
    const Args limits{"feedwright", "--machine-limits"};
    EXPECT_EQ(ParseStartOptions(limits, home, sample).sampleLibrary, sample);
    // "new" is never created either, so it is the naming of a folder, not its existence, that
    // leaves the sample library empty.
    EXPECT_EQ(
        ParseStartOptions({"feedwright", "--machine-limits", folder.Path("new")}, home, sample)
            .sampleLibrary,
        "");
    // From here on the home library exists, and the same two argument lists must give different
    // answers.
    std::filesystem::create_directories(home + "/Feedwright");
    EXPECT_EQ(ParseStartOptions(args, home, sample).folder, home + "/Feedwright");
    EXPECT_EQ(ParseStartOptions(limits, home, sample).sampleLibrary, "");
}

// The menu's library is under the home folder however HOME is set: unset or empty, the
// user database's; the root folder or trailing slashes never give "//Feedwright".
TEST(StartArguments, HomeFolderWithoutHomeOrWithSlashes) {
    const char* const was = std::getenv("HOME");
    // The text is copied because setenv and unsetenv may invalidate what getenv returned;
    // afterwards `was` only tells whether HOME was set.
    const std::string saved = was ? was : "";
    const passwd* user = ::getpwuid(::getuid());
    // Stopping here needs no cleanup, as HOME has not been changed yet.
    ASSERT_NE(user, nullptr);
    std::string own = user->pw_dir;
    // A root home folder is expected as "", so that adding "/Feedwright" gives "/Feedwright" with
    // one slash. The rows "/" and "//" follow the same rule.
    if (own == "/") own = "";
    struct Row {
        const char* home; // nullptr: unset
        std::string folder;
    };
    for (const Row& row : {Row{nullptr, own}, Row{"", own}, Row{"/", ""}, Row{"//", ""},
                           Row{"/home/ana/", "/home/ana"}, Row{"/home/ana", "/home/ana"}}) {
        // The 1 makes setenv replace a value already there; with 0 the rows would test the HOME
        // the test was started with.
        if (row.home)
            ::setenv("HOME", row.home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(HomeFolder(), row.folder) << (row.home ? row.home : "(unset)");
        EXPECT_EQ(ParseStartOptions({"feedwright", "--import"}, HomeFolder()).folder,
                  row.folder + "/Feedwright");
    }
    // EXPECT checks carry on after a failure, so a failed row still reaches this. A HOME that was
    // unset is unset again, not left empty.
    if (was)
        ::setenv("HOME", saved.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST(StartArguments, DoubleDashFolderStartingWithDash) {
    TempFolder folder;
    // The name is also a Qt flag accepted in the table above, so only the "--" makes it a folder.
    const std::string dashed = folder.Path("-reverse");
    std::filesystem::create_directory(dashed);
    const std::filesystem::path before = std::filesystem::current_path();
    // The folder is entered so that it can be given by its bare name; an absolute path would not
    // start with a dash.
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    const StartOptions options = ParseStartOptions({"feedwright", "--", "-reverse"}, "/");
    // The working directory belongs to the whole process, so it is restored before the results are
    // checked.
    std::filesystem::current_path(before); // back where the test started
    EXPECT_EQ(options.action, StartAction::Run) << options.error;
    EXPECT_EQ(options.folder, "-reverse");
    EXPECT_EQ(options.qtArgs, (Args{"feedwright"}));
}

// A Unix socket that accepts connections, for as long as it lives.
class ListeningSocket {
  public:
    explicit ListeningSocket(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // `copy` writes no terminating zero; the zeroed struct supplies it, since the last byte is
        // never written. A path has to fit in the rest for the socket to be bound under its full
        // name.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Nothing calls accept: the kernel completes connections into the queue by itself, which
        // is enough for a probe that only connects.
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~ListeningSocket() { ::close(fd_); }

  private:
    int fd_;
};

TEST(DisplayProblem, SaysWhyNoWindowCanOpen) {
    TempFolder folder;
    const std::string x = folder.Path("x");
    const std::string wayland = folder.Path("wayland-0");
    // Declared after the folder, the sockets are closed before it goes, and they stay open for all
    // rows.
    const ListeningSocket xServer(x), compositor(wayland);
    // A display number from 60000 to 64999 that varies with the process, where no server is
    // expected: process 12345 gives ":62345".
    const std::string quietDisplay = ":" + std::to_string(60000 + ::getpid() % 5000);
    struct Case {
        const char* name;
        Args qtArgs;
        // As the rows fill it: platform, X display, Wayland socket name, and the folder holding
        // that socket.
        DisplayEnvironment env;
        // Empty when a window can open. In a platform list one answering entry is enough:
        // "wayland;xcb" passes through the X socket though no Wayland name is given.
        std::string problem;
    } cases[] = {
        {"no display at all", {}, {}, "DISPLAY is not set"},
        {"offscreen needs none", {}, {"offscreen", "", "", ""}, ""},
        {"offscreen on the command line", {"-platform", "offscreen"}, {}, ""},
        {"nothing answers",
         {},
         {"", quietDisplay, "", ""},
         "no X server answers at DISPLAY '" + quietDisplay + "'"},
        {"garbled display",
         {},
         {"xcb", "nonsense", "", ""},
         "no X server answers at DISPLAY 'nonsense'"},
        {"an X server at a socket path", {}, {"xcb", x + ":0", "", ""}, ""},
        {"-display wins over DISPLAY", {"-display", x + ":0"}, {"xcb", quietDisplay, "", ""}, ""},
        {"a Wayland compositor", {}, {"", "", "wayland-0", folder.Path().string()}, ""},
        {"Wayland asked for, none there",
         {},
         {"wayland", "", "wayland-9", folder.Path().string()},
         "no Wayland compositor answers at '" + folder.Path("wayland-9") + "'"},
        {"a list falls back", {}, {"wayland;xcb", x + ":0", "", ""}, ""},
    };
    // A loop rather than a parameterized suite, because the rows hold paths of sockets that live
    // only inside this test.
    for (const Case& c : cases) {
        Args qt{"feedwright"};
        qt.insert(qt.end(), c.qtArgs.begin(), c.qtArgs.end());
        EXPECT_EQ(DisplayProblem(qt, c.env), c.problem) << c.name;
    }
}

} // namespace
