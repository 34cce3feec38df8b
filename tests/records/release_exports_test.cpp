// libzqapi.so exports every release routine of the caller-facing records, as listed in
// release_routines.txt beside this test, and the copy routines stay internal.
#include <stdio.h>

#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

std::set<std::string> ReadList(const std::string &path) {
    std::set<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.insert(line);
    return names;
}

std::set<std::string> ExportedNames(const std::string &library) {
    std::set<std::string> names;
    std::string command = "nm -D --defined-only '" + library + "' 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        char address[64], type[8], name[400];
        if (sscanf(line, "%63s %7s %399s", address, type, name) != 3) continue;
        std::string symbol = name;
        names.insert(symbol.substr(0, symbol.find('@')));  // without its version
    }
    pclose(pipe);
    return names;
}

TEST(ReleaseExports, LibraryExportsEveryReleaseRoutine) {
    // __FILE__ may be relative to the build folder (a compiler cache rewrites the paths).
    std::set<std::string> wanted = ReadList(ZQ_SOURCE_DIR "/tests/records/release_routines.txt");
    ASSERT_GT(wanted.size(), 190u);
    std::set<std::string> exported = ExportedNames(ZQ_TEST_BINARY_DIR "/../libzqapi.so");
    ASSERT_FALSE(exported.empty()) << "nm found no symbols in libzqapi.so";
    for (const std::string &name : wanted) EXPECT_TRUE(exported.count(name)) << name;
    for (const std::string &name : exported) {
        EXPECT_NE(name.rfind("Copy", 0), 0u) << name << ": copies are internal";
        if (name.rfind("Free", 0) == 0) {
            EXPECT_TRUE(wanted.count(name)) << name << " is exported but not in the list";
        }
    }
}

}  // namespace
