// The stub index and the resolved step tables are made without allocating: the first call of a
// process finds its stub, its procedure's stubs at other versions and its step's buffer while
// the global operator new fails, so a lack of memory cannot throw out of the first call (and end
// the host). Each test is a process of its own under CTest, so the first look-up here is the
// process's first.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/session.h"
#include "support/failing_new.h"
#include "versions/hop_engine.h"
#include "zq_stubs.h"

namespace {

template <typename F>
ZqStubProc P(F f) {
    return reinterpret_cast<ZqStubProc>(f);
}

}  // namespace

TEST(StubIndex, TheFirstLookUpsAndStepOfAProcessAllocateNothing) {
    auto *block = static_cast<ZQSessionControlBlock *>(calloc(1, sizeof(ZQSessionControlBlock)));
    ASSERT_NE(block, nullptr);
    ZqBindThreadSession(block);
    ZqCreateSchema21In in = {};
    char name[] = "Form";
    in.name = name;

    zqtest::gNewFails = true;
    const ZqStubDescriptor *d = zqhop::DescriptorOf(P(zqgetentry_21));
    const ZqStubProc at11 = zqhop::StubAt("zqgetentry", 11);
    const ZqStubProc none = zqhop::StubAt("zqnosuchprocedure", 21);
    const int form = ZqControlForm(P(zqgetentry_11), 21, ZQ_ARGUMENT_RECORD);
    // A step that converts into a session buffer: the resolved steps give its number.
    ZqStubProc stub = P(zqcreateschema_21);
    void *out = ZqVersionMappers.argumentToVersion[20 - ZQ_MAPPED_VERSION_OLDEST](&stub, &in);
    zqtest::gNewFails = false;

    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "zqgetentry_21");
    EXPECT_EQ(at11, P(zqgetentry_11));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(form, ZQ_CONTROL_FORM_11);
    EXPECT_EQ(stub, P(zqcreateschema_20));
    EXPECT_NE(out, nullptr);
    EXPECT_NE(out, static_cast<void *>(&in));

    ZqMapperReleaseSlots(&block->mapperSlots);
    ZqBindThreadSession(nullptr);
    free(block);
}

// Every stub of the table is found by its address and by its name and version, and no other
// function is taken for one.
TEST(StubIndex, FindsEveryStubByAddressAndByNameAndVersion) {
    for (unsigned i = 0; i < kZqStubDescriptorCount; ++i) {
        const ZqStubDescriptor &d = kZqStubDescriptors[i];
        char name[64];
        ASSERT_TRUE(zqhop::ProcedureName(&d, name, sizeof name)) << d.name;
        EXPECT_EQ(zqhop::DescriptorOf(d.stub), &d) << d.name;
        EXPECT_EQ(zqhop::StubAt(name, d.version), d.stub) << d.name;
    }
    EXPECT_EQ(zqhop::DescriptorOf(P(dummystatusonly_5)), nullptr);
    EXPECT_EQ(zqhop::DescriptorOf(nullptr), nullptr);
    EXPECT_EQ(zqhop::StubAt("zqgetentry", 6), nullptr);
    EXPECT_EQ(zqhop::StubAt("zqgetentry", 99), nullptr);
    EXPECT_EQ(zqhop::StubAt("", 21), nullptr);
}
