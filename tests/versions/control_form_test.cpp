// Which control record heads a record, for every procedure at every version of the stub table:
// the one answer of ZqControlForm held to the schema itself, where the argument and the result
// record of each stub are read for the type of their first member.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "stubs/stub_call.h"
#include "versions/mapper_table.h"

namespace {

// The type of the first member of every record of the schema: a struct's first member, the
// struct a typedef names, and "" for any other definition (a list, a union, a text).
std::map<std::string, std::string> FirstMembers() {
    std::map<std::string, std::string> first, alias;
    DIR *dir = opendir(ZQ_SCHEMA_DIR);
    if (dir == nullptr) return first;
    const std::regex head(R"(^\s*struct\s+(\w+)\s*\{)"), member(R"(^\s*(\w+)\s+\*?\w+)"),
        typedefOf(R"(^\s*typedef\s+(\w+)\s+(\w+)\s*;)"),
        other(R"(^\s*(?:typedef\s+.*?(\w+)\s*(?:<[^>]*>|\[[^\]]*\])?\s*;|union\s+(\w+)\s+switch))");
    while (dirent *e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() < 2 || name.substr(name.size() - 2) != ".x") continue;
        std::ifstream in(std::string(ZQ_SCHEMA_DIR) + "/" + name);
        std::string line, open;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!open.empty()) {
                if (std::regex_search(line, m, member)) {
                    first[open] = m[1] == "unsigned" ? "unsigned" : m[1].str();
                    open.clear();
                }
            } else if (std::regex_search(line, m, head)) {
                open = m[1];
            } else if (std::regex_search(line, m, typedefOf)) {
                alias[m[2]] = m[1];
            } else if (std::regex_search(line, m, other)) {
                first.emplace(m[1].matched ? m[1] : m[2], "");
            }
        }
    }
    closedir(dir);
    for (const auto &[name, of] : alias) first[name] = first.count(of) ? first[of] : "";
    return first;
}

int FormOfFirstMember(const std::string &type) {
    if (type == "ZqControlStruct12") return ZQ_CONTROL_FORM_12;
    if (type == "ZqControlStruct11") return ZQ_CONTROL_FORM_11;
    if (type == "ZqControlStruct6") return ZQ_CONTROL_FORM_6;
    return ZQ_CONTROL_FORM_NONE;
}

TEST(ControlForm, EveryProcedureAtEveryVersionAsTheSchemaWritesIt) {
    const std::map<std::string, std::string> first = FirstMembers();
    ASSERT_FALSE(first.empty()) << ZQ_SCHEMA_DIR;
    unsigned walked = 0;
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        SCOPED_TRACE(d.name);
        for (auto [record, side] : {std::pair{d.argRecord, ZQ_ARGUMENT_RECORD},
                                    std::pair{d.resultRecord, ZQ_RESULT_RECORD}}) {
            auto found = first.find(record);
            ASSERT_NE(found, first.end()) << record;
            // The server's version never matters for a stub of the table: its own version does.
            for (unsigned server : {7u, 21u})
                EXPECT_EQ(ZqControlForm(d.stub, server, side), FormOfFirstMember(found->second))
                    << record << " begins with " << found->second;
            ++walked;
        }
    }
    EXPECT_EQ(walked, 2 * kZqStubDescriptorCount);
}

// A stub the table does not hold (the second program's) sends the form of the server's version.
TEST(ControlForm, AStubOutsideTheTableFollowsTheServersVersion) {
    ZqStubProc outside = ZqVersionMappers.refusedStub;
    struct {
        unsigned version;
        int form;
    } cases[] = {{7, ZQ_CONTROL_FORM_6},
                 {10, ZQ_CONTROL_FORM_6},
                 {11, ZQ_CONTROL_FORM_11},
                 {12, ZQ_CONTROL_FORM_12},
                 {21, ZQ_CONTROL_FORM_12}};
    for (const auto &c : cases) {
        EXPECT_EQ(ZqControlForm(outside, c.version, ZQ_ARGUMENT_RECORD), c.form) << c.version;
        EXPECT_EQ(ZqControlForm(outside, c.version, ZQ_RESULT_RECORD), c.form) << c.version;
    }
}

}  // namespace
