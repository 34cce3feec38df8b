// The loader of the XML companion, once per library path (see tests/xml/CMakeLists.txt): Real
// has the companion, Missing one that lacks an entry point, None one without any, and Later
// nothing until the test puts the companion there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zq/zq.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "api/xml_loader.h"
#include "core/session.h"

namespace {

// The header of a document, written through the calls' loader; the code it returns.
int WriteHeader(std::string *text = nullptr) {
    ZQXMLOutputDoc doc = {ZQ_XML_DOC_CHAR_STR, {nullptr}};
    ZQStatusList status = {0, nullptr};
    int rc = ZQSetDocHeaderToXML(nullptr, &doc, &status);
    if (rc == ZQ_RETURN_ERROR) {
        EXPECT_EQ(status.numItems, 1u);
        if (status.numItems == 1) {
            EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_XML_LIBRARY);
        }
    }
    if (text != nullptr && doc.u.charBuffer != nullptr) *text = doc.u.charBuffer;
    FreeZQXMLOutputDoc(&doc, FALSE);
    FreeZQStatusList(&status, FALSE);
    return rc;
}

// True when the process has the companion's file open.
bool CompanionOpen() {
    void *h = dlopen(zqapi::kXmlLibraryName, RTLD_LAZY | RTLD_NOLOAD);
    if (h != nullptr) dlclose(h);
    return h != nullptr;
}

// The first use from many threads at once: each gets the one loaded library, and the entry
// points a thread sees after the flag are all set.
TEST(Real, ManyThreadsLoadOnFirstUse) {
    ASSERT_FALSE(zqapi::XmlLibraryLoaded());
    std::atomic<int> ready{0}, failures{0};
    std::vector<std::thread> threads;
    const int n = 16;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&] {
            ready.fetch_add(1);
            while (ready.load() < n) {
            }
            std::string text;
            if (WriteHeader(&text) != ZQ_RETURN_OK || text.find("<zqDocument") == std::string::npos)
                failures.fetch_add(1);
            if (zqapi::Xml().PullGetListEntryFromXML == nullptr) failures.fetch_add(1);
        });
    for (auto &t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(zqapi::XmlLibraryLoaded());
    EXPECT_EQ(LoadZQXMLSharedLibrary(), 0);
    EXPECT_TRUE(CompanionOpen());
}

// A library of that name without every entry point is refused each time, is not kept open and
// leaves no pointer behind; the releases do nothing.
void ExpectRefused() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(LoadZQXMLSharedLibrary(), ZQ_ERROR_XML_LIBRARY);
        EXPECT_EQ(WriteHeader(), ZQ_RETURN_ERROR);
        EXPECT_FALSE(zqapi::XmlLibraryLoaded());
        EXPECT_FALSE(CompanionOpen());
        EXPECT_EQ(zqapi::Xml().InitXMLParser, nullptr);
    }
    ZQXMLParserHandle handle = {reinterpret_cast<void *>(0x1)};
    FreeZQXMLParserHandle(&handle, FALSE);  // never loads, never follows the pointer
    EXPECT_EQ(handle.handle, reinterpret_cast<void *>(0x1));
    ZQXMLParsedStream stream = {nullptr};
    FreeZQXMLParsedStream(&stream, FALSE);
    EXPECT_FALSE(zqapi::XmlLibraryLoaded());
}

TEST(Missing, OneEntryPointLacking) {
    void *h = dlopen(zqapi::kXmlLibraryName, RTLD_LAZY);
    ASSERT_NE(h, nullptr) << "the stand-in is on the library path";
    EXPECT_NE(dlsym(h, "PushGetListEntryToXML"), nullptr);
    EXPECT_EQ(dlsym(h, "PullGetListEntryFromXML"), nullptr);
    dlclose(h);
    ExpectRefused();
}

TEST(None, NoEntryPoint) {
    ExpectRefused();
}

// Without a companion every call reports it; once the file is there the next call loads it.
TEST(Later, LoadsOnceInstalled) {
    const char *dir = getenv("ZQ_XML_LATER");
    ASSERT_NE(dir, nullptr);
    std::filesystem::path target = std::filesystem::path(dir) / zqapi::kXmlLibraryName;
    std::filesystem::create_directories(dir);
    std::filesystem::remove(target);

    ZQControlStruct control = {};
    strcpy(control.user, "Demo");
    ZQStatusList status = {0, nullptr};
    ASSERT_LT(ZQInitialization(&control, &status), ZQ_RETURN_ERROR);
    FreeZQStatusList(&status, FALSE);
    ZQXMLInputDoc input = {ZQ_XML_DOC_CHAR_STR,
                           {const_cast<char *>("<zqDocument version=\"1\"/>")}};
    ZQObjectInfoList objects = {0, nullptr};
    EXPECT_EQ(ZQGetListXMLObjects(&control, &input, &objects, &status), ZQ_RETURN_ERROR);
    ASSERT_EQ(status.numItems, 1u);
    EXPECT_EQ(status.statusList[0].messageNum, ZQ_ERROR_XML_LIBRARY);
    FreeZQStatusList(&status, FALSE);
    EXPECT_EQ(WriteHeader(), ZQ_RETURN_ERROR);

    std::filesystem::copy_file(ZQ_XMLUTIL_FILE, target);
    EXPECT_EQ(ZQGetListXMLObjects(&control, &input, &objects, &status), ZQ_RETURN_OK);
    EXPECT_EQ(objects.numItems, 0u);
    FreeZQStatusList(&status, FALSE);
    EXPECT_TRUE(zqapi::XmlLibraryLoaded());
    // The session made its parser handle; its end releases it.
    auto *block = ZqLiveSession(control.sessionId);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->parserHandle.handle, nullptr);
    ZQTermination(&control, &status);
    FreeZQStatusList(&status, FALSE);
    std::filesystem::remove(target);
}

}  // namespace
