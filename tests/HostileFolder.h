// The hostile tool folder that neither the window nor the checker may hang or crash on:
// binary garbage, a 50 MB file that names a tool, odd file names, a folder, a FIFO, a
// dangling link and a device named like tool files, and 10,000 files that are no tools.
// Three tools in it are real: "Example end mill", "Odd bytes" and "Spaced".
#pragma once

#include "ExampleToolFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

inline void WriteHostileFolder(const std::filesystem::path& dir) {
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("a-good.ini", kExampleToolFile);
    std::string garbage;
    for (int i = 0; i < 1 << 16; ++i)
        garbage += static_cast<char>((i * 131) & 0xFF);
    write("binary.ini", garbage);
    // Beyond the 4 MiB that a tool file may have: no tool, and nothing is held up.
    write("big.ini", "[DATA]\nName=Big\n" + std::string(50 << 20, 'x'));
    write("with space.ini", "[DATA]\nName=Spaced\n");
    write("bad\xFF\xFEname.ini", "[DATA]\nName=Odd bytes\n");
    std::filesystem::create_directory(dir / "folder.ini");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.ini");
    std::filesystem::create_symlink("/dev/zero", dir / "device.ini");
    ::mkfifo((dir / "pipe.ini").c_str(), 0600);
    for (int i = 0; i < 10000; ++i)
        write("n" + std::to_string(10000 + i) + ".ini", "[Materials]\nSteel=90,1\n");
}
