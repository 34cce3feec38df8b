// End-to-end tests of the calls that move raw data against zqtestd, clear and encrypted:
// attachments read back in chunks into buffers and files (compressed and plain), SQL rows,
// support files written and read in chunks, export and import of definition texts in chunks of
// both directions with their code-set lines and conversions; transfers that end early or bring
// more than they announce; a "compressed" attachment that does not inflate leaving no file
// behind; and the error tables of the calls' own checks.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <zq/zq.h>

#include "api/definition_text.h"
#include "core/session.h"
#include "e2e_session.h"
#include "query/server_ops.h"
#include "transport/compress.h"
#include "zqtestd_harness.h"

namespace {

using zqtest::Mode;

constexpr const char *kForm = "HelpDesk";
constexpr ZQInternalId kAttachField = 536870920;
constexpr int kChunk = 4096;  // the smallest chunk size a session may be given

using zqtest::Messages;

// Text that compresses well, of the given size.
std::string Lines(size_t size) {
    std::string text;
    while (text.size() < size) text += "definition line " + std::to_string(text.size()) + "\n";
    text.resize(size);
    return text;
}

// Bytes that hardly compress (printable, so that they can stand in a text).
std::string Noise(size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string text(size, ' ');
    for (char &c : text) c = static_cast<char>('!' + gen() % 90);
    return text;
}

std::string FileText(FILE *f) {
    fflush(f);
    rewind(f);
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
}

std::string FileText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// text (UTF-8) in another encoding, by Python's codecs.
std::string Encoded(const std::string &text, const char *codec) {
    std::string hex;
    char two[3];
    for (unsigned char c : text) {
        snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    std::string cmd =
        "python3 -c \"import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1])"
        ".decode('utf-8').encode(sys.argv[2]))\" " +
        hex + " " + codec;
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return out;
}

class TransferE2E : public ::testing::TestWithParam<Mode> {
  protected:
    void Open(std::vector<std::string> extra = {}) {
        std::vector<std::string> options = GetParam().options;
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(zqtest::OpenSession(server, options, "Demo", &control, &status));
    }
    void TearDown() override {
        Reset();
        if (control.sessionId) ZQTermination(&control, &status);
        Reset();
        // A clean exit: the server's own sanitizer found nothing in what it served.
        if (server.pid() > 0) {
            EXPECT_EQ(server.Stop(), 0);
        }
    }
    void Reset() { FreeZQStatusList(&status, FALSE); }
    bool Has(int number) const {
        for (unsigned i = 0; i < status.numItems; ++i)
            if (status.statusList[i].messageNum == number) return true;
        return false;
    }
    ZQSessionControlBlock *Session() { return GetSessionControlBlockPtr(&control, nullptr); }
    void ChunkSize(int size) { Session()->chunkResponseSize = size; }
    int Calls(const std::string &proc) const {
        return server.CountCalls({" proc=" + proc + " enc="});
    }
    int Logged(const std::string &line) const { return server.CountCalls({line}); }

    // An entry holding the bytes as an attachment; its id.
    std::string StoreAttachment(const std::string &bytes) {
        ZQAttachStruct attach = {};
        attach.name = const_cast<char *>("log.txt");
        attach.loc.locType = ZQ_LOC_BUFFER;
        attach.loc.u.buf.bufSize = static_cast<ZQULong32>(bytes.size());
        attach.loc.u.buf.buffer =
            reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()));
        ZQFieldValueStruct f = {};
        f.fieldId = kAttachField;
        f.value.dataType = ZQ_DATA_TYPE_ATTACH;
        f.value.u.attachVal = &attach;
        ZQFieldValueList list = {1, &f};
        ZQEntryIdType id = {};
        Reset();
        EXPECT_EQ(ZQCreateEntry(&control, const_cast<char *>(kForm), &list, id, &status), 0)
            << Messages(status);
        return id;
    }
    int GetBlob(const std::string &id, ZQLocStruct *loc) {
        ZQEntryIdType entry = {};
        strncpy(entry, id.c_str(), ZQ_MAX_ENTRYID_SIZE);
        ZQEntryIdList entryId = {1, &entry};
        Reset();
        return ZQGetEntryBLOB(&control, const_cast<char *>(kForm), &entryId, kAttachField, loc,
                              &status);
    }
    int Import(const std::string &text, ZQStructItemList *items = nullptr) {
        Reset();
        return ZQImport(&control, items, const_cast<char *>(text.c_str()), 2,
                        const_cast<char *>("label"), &status);
    }
    int Export(std::string *text, ZQStructItemList *items) {
        char *buf = nullptr;
        Reset();
        int rc = ZQExport(&control, items, nullptr, 0, 0, nullptr, &buf, &status);
        *text = buf ? buf : "";
        if (rc >= 2) {
            EXPECT_EQ(buf, nullptr);
        }
        free(buf);
        return rc;
    }

    zqtest::TestServer server;
    ZQControlStruct control;
    ZQStatusList status = {0, nullptr};
};

// One form item, as the export and import calls name what they move.
struct Items {
    ZQStructItemStruct item = {};
    ZQStructItemList list = {1, &item};
    explicit Items(const char *name, unsigned type = 1) {
        item.type = type;
        strcpy(item.name, name);
    }
};

TEST_P(TransferE2E, AttachmentsArriveInChunksIntoBuffersAndFiles) {
    Open();
    ChunkSize(kChunk);
    char dir[] = "/tmp/zqblobXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/out.bin";
    // Compressible and hardly compressible contents; empty contents are refused by the create.
    for (const std::string &contents : {Lines(40000), Noise(3 * kChunk + 17, 1), Lines(1)}) {
        SCOPED_TRACE(contents.size());
        std::string id = StoreAttachment(contents);
        for (bool plain : {false, true}) {
            SCOPED_TRACE(plain ? "answered plain" : "answered compressed");
            server.SetControl(plain ? "plainblob,proc=80\n" : "# compressed\n");
            int before = Calls("80");
            ZQLocStruct loc = {};
            loc.locType = ZQ_LOC_BUFFER;
            ASSERT_EQ(GetBlob(id, &loc), 0) << Messages(status);
            ASSERT_NE(loc.u.buf.buffer, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char *>(loc.u.buf.buffer), loc.u.buf.bufSize),
                      contents);
            EXPECT_EQ(loc.u.buf.buffer[loc.u.buf.bufSize], '\0');
            free(loc.u.buf.buffer);
            int chunks = Calls("80") - before;
            if (plain && contents.size() > kChunk) {
                EXPECT_GT(chunks, 3);
            }

            ZQLocStruct file = {};
            file.locType = ZQ_LOC_FILENAME;
            file.u.filename = const_cast<char *>(path.c_str());
            ASSERT_EQ(GetBlob(id, &file), 0) << Messages(status);
            EXPECT_EQ(FileText(path), contents);
        }
    }
    // A file that cannot take the data: 301 with the system's reason, also for what was still
    // buffered when the file was closed.
    for (const char *faults : {"plainblob,proc=80\n", "# compressed again\n"}) {
        server.SetControl(faults);
        ZQLocStruct full = {};
        full.locType = ZQ_LOC_FILENAME;
        full.u.filename = const_cast<char *>("/dev/full");
        EXPECT_EQ(GetBlob(StoreAttachment("a short attachment"), &full), 2) << faults;
        EXPECT_TRUE(Has(ZQ_ERROR_FILE_WRITE)) << Messages(status);
    }
    // The file is not followed through a link.
    std::string link = std::string(dir) + "/link";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ZQLocStruct file = {};
    file.locType = ZQ_LOC_FILENAME;
    file.u.filename = const_cast<char *>(link.c_str());
    server.SetControl("plainblob,proc=80\n");
    EXPECT_EQ(GetBlob(StoreAttachment("secret"), &file), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_SERVER_FILE)) << Messages(status);
    unlink(link.c_str());
    unlink(path.c_str());
    rmdir(dir);
}

// A transfer that ends before its announced length, or brings more, or announces more than an
// answer may hold, fails and hands nothing out,
// whether the data was compressed or plain, for a buffer or a file; so does an attachment the
// server does not have.
TEST_P(TransferE2E, AttachmentThatEndsEarlyOrOverflowsFails) {
    Open();
    ChunkSize(kChunk);
    std::string id = StoreAttachment(Noise(3 * kChunk, 2));
    struct Case {
        const char *faults;
        int message;
    };
    const Case cases[] = {
        {"overannounce,proc=80,num=100\n", ZQ_ERROR_TRANSFER_ENDED_EARLY},
        {"overannounce,proc=80,num=1\nplainblob,proc=80\n", ZQ_ERROR_TRANSFER_ENDED_EARLY},
        {"underannounce,proc=80,num=1\n", ZQ_ERROR_TRANSFER_OVERFLOW},
        {"underannounce,proc=80,num=5000\nplainblob,proc=80\n", ZQ_ERROR_TRANSFER_OVERFLOW},
        // Past what an answer may hold at this chunk size (2048 chunks): refused at the header.
        {"overannounce,proc=80,num=2000000000\n", ZQ_ERROR_INVALID_DATA},
        {"status,proc=80,num=9999,count=1\n", 9999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faults);
        server.SetControl(c.faults);
        ZQLocStruct loc = {};
        loc.locType = ZQ_LOC_BUFFER;
        EXPECT_EQ(GetBlob(id, &loc), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        EXPECT_EQ(loc.u.buf.buffer, nullptr);
        EXPECT_EQ(loc.u.buf.bufSize, 0u);
    }
    server.SetControl("# none\n");
    ZQLocStruct loc = {};
    loc.locType = ZQ_LOC_BUFFER;
    EXPECT_EQ(GetBlob("000000000009999", &loc), 2);
    EXPECT_TRUE(Has(9821)) << Messages(status);
    EXPECT_EQ(loc.u.buf.buffer, nullptr);
}

// An attachment the server calls compressed that does not inflate is refused for a file as for a
// buffer, and leaves no file under the caller's name: data that is no compressed block at all,
// and a block that breaks off after its header.
TEST_P(TransferE2E, BrokenCompressedAttachmentLeavesNoFile) {
    Open();
    char dir[] = "/tmp/zqbrokenXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/out.bin";
    const std::string broken = std::string("\x1f\x8c\x02\x00\x40\x00\x00\x00", 8) + "not deflate";
    server.SetControl("falsecompressed,proc=80\n");
    for (const std::string &bytes : {std::string("plain words, no block"), broken}) {
        SCOPED_TRACE(bytes.size());
        std::string id = StoreAttachment(bytes);
        ZQLocStruct file = {};
        file.locType = ZQ_LOC_FILENAME;
        file.u.filename = const_cast<char *>(path.c_str());
        EXPECT_EQ(GetBlob(id, &file), 2);
        EXPECT_TRUE(Has(ZQ_ERROR_DECOMPRESS_FAILED)) << Messages(status);
        struct stat st;
        EXPECT_NE(stat(path.c_str(), &st), 0) << "a file was left behind";
        ZQLocStruct buffer = {};
        buffer.locType = ZQ_LOC_BUFFER;
        EXPECT_EQ(GetBlob(id, &buffer), 2);
        EXPECT_TRUE(Has(ZQ_ERROR_DECOMPRESS_FAILED)) << Messages(status);
        EXPECT_EQ(buffer.u.buf.buffer, nullptr);
    }
    unlink(path.c_str());
    rmdir(dir);
}

// The names in a directory other than "." and "..".
std::vector<std::string> DirectoryNames(const char *dir) {
    std::vector<std::string> names;
    DIR *d = opendir(dir);
    for (struct dirent *e; d && (e = readdir(d));)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

// A compressed attachment into a file that already exists: one that does not inflate leaves the
// file as it was; one that inflates replaces its contents and keeps its mode. Neither leaves
// anything else in the directory.
TEST_P(TransferE2E, CompressedAttachmentReplacesAnExistingFileOnlyWhole) {
    Open();
    char dir[] = "/tmp/zqkeptXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/out.bin";
    const std::string before = "the caller's own file";
    { std::ofstream(path) << before; }
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ZQLocStruct file = {};
    file.locType = ZQ_LOC_FILENAME;
    file.u.filename = const_cast<char *>(path.c_str());
    const std::string broken = std::string("\x1f\x8c\x02\x00\x40\x00\x00\x00", 8) + "not deflate";
    server.SetControl("falsecompressed,proc=80\n");
    EXPECT_EQ(GetBlob(StoreAttachment(broken), &file), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_DECOMPRESS_FAILED)) << Messages(status);
    EXPECT_EQ(FileText(path), before);
    EXPECT_EQ(DirectoryNames(dir), std::vector<std::string>{"out.bin"});

    const std::string contents = Lines(20000);
    server.SetControl("# compressed\n");
    ASSERT_EQ(GetBlob(StoreAttachment(contents), &file), 0) << Messages(status);
    EXPECT_EQ(FileText(path), contents);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DirectoryNames(dir), std::vector<std::string>{"out.bin"});
    unlink(path.c_str());
    rmdir(dir);
}

TEST_P(TransferE2E, AttachmentChecksSendNothing) {
    Open();
    ZQEntryIdType entry = "000000000000001";
    ZQEntryIdList one = {1, &entry}, none = {0, nullptr};
    ZQLocStruct buffer = {}, bad = {}, noName = {};
    buffer.locType = ZQ_LOC_BUFFER;
    bad.locType = 3;
    noName.locType = ZQ_LOC_FILENAME;
    struct Case {
        const char *schema;
        ZQEntryIdList *entryId;
        ZQLocStruct *loc;
        int message;
    };
    const Case cases[] = {
        {kForm, &one, &bad, ZQ_ERROR_ATTACH_LOCATOR},
        {kForm, &one, nullptr, ZQ_ERROR_ATTACH_LOCATOR},
        {kForm, &one, &noName, ZQ_ERROR_ATTACH_LOCATOR},
        {kForm, &none, &buffer, ZQ_ERROR_EMPTY_ENTRY_ID_LIST},
        {kForm, nullptr, &buffer, ZQ_ERROR_EMPTY_ENTRY_ID_LIST},
        {"", &one, &buffer, ZQ_ERROR_NAME_MISSING},
    };
    int before = server.CountCalls({"proc="});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Reset();
        EXPECT_EQ(ZQGetEntryBLOB(&control, const_cast<char *>(c.schema), c.entryId, kAttachField,
                                 c.loc, &status),
                  2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
    }
    EXPECT_EQ(ZQGetEntryBLOB(&control, const_cast<char *>(kForm), &one, 1, &buffer, nullptr), 4);
    EXPECT_EQ(server.CountCalls({"proc="}), before);
}

TEST_P(TransferE2E, SqlRowsAndTheirChecks) {
    Open();
    ZQValueListList rows = {7, nullptr};
    unsigned int matches = 0;
    ASSERT_EQ(ZQGetListSQL(&control, const_cast<char *>("SELECT 1"), 2, &rows, &matches, &status),
              0)
        << Messages(status);
    ASSERT_EQ(rows.numItems, 2u);
    EXPECT_EQ(matches, 3u);
    ASSERT_EQ(rows.valueListList[1].numItems, 2u);
    EXPECT_EQ(rows.valueListList[1].valueList[0].u.intVal, 2);
    EXPECT_STREQ(rows.valueListList[1].valueList[1].u.charVal, "row 2: SELECT 1");
    FreeZQValueListList(&rows, FALSE);
    Reset();
    ASSERT_EQ(ZQGetListSQL(&control, const_cast<char *>("SELECT 2"), 0, &rows, nullptr, &status),
              0);
    EXPECT_EQ(rows.numItems, 3u);
    FreeZQValueListList(&rows, FALSE);

    int before = Calls("59");
    struct Case {
        const char *command;
        ZQValueListList *rows;
        int message;
    };
    const Case cases[] = {{nullptr, &rows, ZQ_ERROR_NO_SQL_COMMAND},
                          {"", &rows, ZQ_ERROR_NO_SQL_COMMAND},
                          {"SELECT 3", nullptr, ZQ_ERROR_NO_RESULT_LIST}};
    for (const Case &c : cases) {
        Reset();
        rows.numItems = 5;
        EXPECT_EQ(
            ZQGetListSQL(&control, const_cast<char *>(c.command), 0, c.rows, nullptr, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        EXPECT_EQ(rows.numItems, c.rows ? 0u : 5u);
    }
    EXPECT_EQ(Calls("59"), before);
}

// A file written in chunks reads back whole, in chunks; an exact chunk is one request, one byte
// more two; the list names what is stored; create is the same request as set.
TEST_P(TransferE2E, SupportFilesWrittenAndReadInChunks) {
    Open();
    ChunkSize(kChunk);
    char name[] = "Report Link";
    struct Case {
        ZQInternalId fileId;
        size_t size;
        std::vector<std::string> chunks;  // the lines the server logs
    };
    const Case cases[] = {
        {1, kChunk, {"bytes=4096 done=1"}},
        {2, kChunk + 1, {"bytes=4096 done=0", "bytes=1 done=1"}},
        {3,
         3 * kChunk + 100,
         {"bytes=4096 done=0", "bytes=4096 done=0", "bytes=4096 done=0", "bytes=100 done=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        std::string contents = Noise(c.size, static_cast<unsigned>(c.fileId));
        FILE *in = tmpfile();
        fwrite(contents.data(), 1, contents.size(), in);
        int before = Calls("69");
        Reset();
        ASSERT_EQ(ZQSetSupportFile(&control, 1, name, 7, c.fileId, in, &status), 0)
            << Messages(status);
        fclose(in);
        EXPECT_EQ(Calls("69") - before, static_cast<int>(c.chunks.size()));
        for (const std::string &chunk : c.chunks)
            EXPECT_GE(Logged("transfer chunk proc=69 " + chunk), 1) << chunk;

        FILE *out = tmpfile();
        ZQTimestamp when = 0;
        before = Calls("68");
        Reset();
        ASSERT_EQ(ZQGetSupportFile(&control, 1, name, 7, c.fileId, out, &when, &status), 0)
            << Messages(status);
        EXPECT_EQ(FileText(out), contents);
        EXPECT_GT(when, 0);
        EXPECT_EQ(Calls("68") - before, static_cast<int>((c.size + kChunk - 1) / kChunk));
        fclose(out);
    }
    // Without a stream only the time comes back, in one request.
    ZQTimestamp when = 0;
    Reset();
    ASSERT_EQ(ZQGetSupportFile(&control, 1, name, 7, 3, nullptr, &when, &status), 0);
    EXPECT_GT(when, 0);
    // Create sends what set sends.
    FILE *in = tmpfile();
    fputs("created", in);
    int sets = Calls("69");
    Reset();
    ASSERT_EQ(ZQCreateSupportFile(&control, 1, name, 7, 4, in, &status), 0) << Messages(status);
    fclose(in);
    EXPECT_EQ(Calls("69"), sets + 1);
    EXPECT_EQ(Calls("70"), 0);

    ZQInternalIdList ids = {9, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListSupportFile(&control, 1, name, 7, 0, &ids, &status), 0);
    ASSERT_EQ(ids.numItems, 4u);
    EXPECT_EQ(ids.internalIdList[0], 1u);
    EXPECT_EQ(ids.internalIdList[3], 4u);
    FreeZQInternalIdList(&ids, FALSE);
    Reset();
    ASSERT_EQ(ZQDeleteSupportFile(&control, 1, name, 7, 2, &status), 0);
    Reset();
    EXPECT_EQ(ZQDeleteSupportFile(&control, 1, name, 7, 2, &status), 2);
    EXPECT_TRUE(Has(9820)) << Messages(status);
    Reset();
    ASSERT_EQ(ZQGetListSupportFile(&control, 1, name, 7, 0, &ids, &status), 0);
    EXPECT_EQ(ids.numItems, 3u);
    FreeZQInternalIdList(&ids, FALSE);
    // A chunk size far above the file costs no more than the file: one chunk.
    ChunkSize(0x7fffffff);
    in = tmpfile();
    fputs("small", in);
    sets = Calls("69");
    Reset();
    ASSERT_EQ(ZQSetSupportFile(&control, 1, name, 7, 5, in, &status), 0) << Messages(status);
    fclose(in);
    EXPECT_EQ(Calls("69"), sets + 1);
    // A stream that cannot be written: 301.
    FILE *readOnly = fopen("/dev/null", "r");
    Reset();
    EXPECT_EQ(ZQGetSupportFile(&control, 1, name, 7, 5, readOnly, nullptr, &status), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_FILE_WRITE)) << Messages(status);
    fclose(readOnly);
    // A missing file is the server's error; the stream gets nothing.
    FILE *out = tmpfile();
    Reset();
    EXPECT_EQ(ZQGetSupportFile(&control, 1, name, 7, 99, out, nullptr, &status), 2);
    EXPECT_TRUE(Has(9820));
    EXPECT_EQ(FileText(out), "");
    fclose(out);
}

TEST_P(TransferE2E, SupportFileChecksSendNothing) {
    Open();
    std::string longName(255, 'n');
    FILE *empty = tmpfile();
    FILE *some = tmpfile();
    fputs("x", some);
    struct Case {
        unsigned fileType;
        const char *name;
        FILE *file;
        int message;
    };
    const Case cases[] = {
        {2, "Link", some, ZQ_ERROR_BAD_SUPPORT_FILE_TYPE},
        {0, nullptr, some, ZQ_ERROR_NAME_MISSING},
        {0, "", some, ZQ_ERROR_NAME_MISSING},
        {0, longName.c_str(), some, ZQ_ERROR_NAME_TOO_LONG},
        {0, "Link", nullptr, ZQ_ERROR_ATTACH_EMPTY},
        {0, "Link", empty, ZQ_ERROR_ATTACH_EMPTY},
    };
    int before = server.CountCalls({"proc="});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        char *name = const_cast<char *>(c.name);
        Reset();
        EXPECT_EQ(ZQSetSupportFile(&control, c.fileType, name, 0, 1, c.file, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        if (c.message == ZQ_ERROR_ATTACH_EMPTY) continue;  // only the upload reads a stream
        Reset();
        EXPECT_EQ(ZQGetSupportFile(&control, c.fileType, name, 0, 1, c.file, nullptr, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        Reset();
        EXPECT_EQ(ZQDeleteSupportFile(&control, c.fileType, name, 0, 1, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        ZQInternalIdList ids = {0, nullptr};
        Reset();
        EXPECT_EQ(ZQGetListSupportFile(&control, c.fileType, name, 0, 0, &ids, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
    }
    Reset();
    EXPECT_EQ(ZQGetListSupportFile(&control, 0, const_cast<char *>("Link"), 0, 0, nullptr, &status),
              2);
    EXPECT_TRUE(Has(ZQ_ERROR_NO_RESULT_LIST));
    EXPECT_EQ(server.CountCalls({"proc="}), before);
    fclose(empty);
    fclose(some);
    // A stream that cannot be read: 316 with the system's reason, nothing sent.
    char path[] = "/tmp/zqsfXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE *writeOnly = fdopen(fd, "w");
    fputs("unreadable", writeOnly);
    fflush(writeOnly);
    Reset();
    EXPECT_EQ(ZQSetSupportFile(&control, 0, const_cast<char *>("Link"), 0, 1, writeOnly, &status),
              2);
    EXPECT_TRUE(Has(ZQ_ERROR_FILE_READ)) << Messages(status);
    EXPECT_EQ(Calls("69"), 0);
    fclose(writeOnly);
    unlink(path);
}

// What is imported in chunks of the chunk size less 500 comes back by export, in chunks, whole,
// with one code-set line in front of a definition text and none in front of an XML document.
TEST_P(TransferE2E, ImportAndExportInChunksBothWays) {
    Open();
    Items items("Tickets");
    std::string fixture;
    ASSERT_EQ(Export(&fixture, &items.list), 0) << Messages(status);
    EXPECT_EQ(fixture, "char-set: UTF-8\n# zqtestd definitions\nbegin 1\n   name : Tickets\nend\n");

    ChunkSize(5000);
    std::string text = "begin form\n" + Noise(20000, 3) + "\nend\n";
    unsigned char *packed = nullptr;
    unsigned int packedLen = 0;
    ASSERT_EQ(ZQCompressMemToMem(0, reinterpret_cast<const unsigned char *>(text.data()),
                                 static_cast<unsigned int>(text.size()), &packed, &packedLen),
              0);
    free(packed);
    ASSERT_GT(packedLen, 2 * 4500u);
    int before = Calls("35");
    ASSERT_EQ(Import(text, &items.list), 0) << Messages(status);
    unsigned full = packedLen / 4500, rest = packedLen % 4500;
    EXPECT_EQ(Calls("35") - before, static_cast<int>(full + (rest ? 1 : 0)));
    EXPECT_EQ(Logged("transfer chunk proc=35 bytes=4500 done=0"),
              static_cast<int>(rest ? full : full - 1));
    EXPECT_EQ(
        Logged("transfer chunk proc=35 bytes=" + std::to_string(rest ? rest : 4500) + " done=1"),
        1);
    EXPECT_EQ(Logged("import items=1 option=2 label=label length=" + std::to_string(text.size())),
              1);

    before = Calls("34");
    std::string back;
    ASSERT_EQ(Export(&back, &items.list), 0) << Messages(status);
    EXPECT_EQ(back, "char-set: UTF-8\n" + text);
    EXPECT_GT(Calls("34") - before, 2);

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<definitions/>\n";
    ASSERT_EQ(Import(xml), 0) << Messages(status);
    ASSERT_EQ(Export(&back, &items.list), 0);
    EXPECT_EQ(back, xml);

    // The same text into a file, at the file's position; the file stays open.
    FILE *out = tmpfile();
    fputs("head\n", out);
    Reset();
    ASSERT_EQ(ZQExportToFile(&control, &items.list, nullptr, 0, 0, nullptr, out, &status), 0);
    EXPECT_EQ(FileText(out), "head\n" + xml);
    fclose(out);

    // A whole file imported.
    FILE *in = tmpfile();
    fputs("from a file\n", in);
    Reset();
    ASSERT_EQ(ZQImportFromFile(&control, nullptr, in, 1, &status), 0) << Messages(status);
    fclose(in);
    ASSERT_EQ(Export(&back, &items.list), 0);
    EXPECT_EQ(back, "char-set: UTF-8\nfrom a file\n");
}

// Whatever the chunk size says, an import advances: every chunk carries data and the text
// arrives whole.
TEST_P(TransferE2E, ImportAdvancesWhateverTheChunkSize) {
    Open();
    std::string text = Noise(9000, 4);
    for (int size : {0, 1, 500, 501, 4096}) {
        SCOPED_TRACE(size);
        ChunkSize(size);
        ASSERT_EQ(Import(text), 0) << Messages(status);
        EXPECT_EQ(Logged("transfer chunk proc=35 bytes=0 "), 0);
        EXPECT_GE(Logged("length=" + std::to_string(text.size())), 1);
    }
    EXPECT_GE(Logged("transfer chunk proc=35 bytes=3596 done=0"), 1);
}

TEST_P(TransferE2E, ExportThatEndsEarlyOrOverflowsFails) {
    Open();
    ChunkSize(kChunk);
    Items items("Tickets");
    ASSERT_EQ(Import(Noise(3 * kChunk, 5)), 0);
    struct Case {
        const char *faults;
        int message;
    };
    const Case cases[] = {
        {"overannounce,proc=34,num=1\n", ZQ_ERROR_TRANSFER_ENDED_EARLY},
        {"underannounce,proc=34,num=1\n", ZQ_ERROR_TRANSFER_OVERFLOW},
        {"underannounce,proc=34,num=4000\n", ZQ_ERROR_TRANSFER_OVERFLOW},
        {"status,proc=34,num=9999\n", 9999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faults);
        server.SetControl(c.faults);
        std::string text;
        EXPECT_EQ(Export(&text, &items.list), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
        FILE *out = tmpfile();
        Reset();
        EXPECT_EQ(ZQExportToFile(&control, &items.list, nullptr, 0, 0, nullptr, out, &status), 2);
        EXPECT_EQ(FileText(out), "");
        fclose(out);
    }
}

TEST_P(TransferE2E, ExportAndImportChecksSendNothing) {
    Open();
    Items good("Tickets"), badType("Tickets", 99), noName("");
    ZQStructItemList empty = {0, nullptr};
    char *buf = nullptr;
    int before = server.CountCalls({"proc="});
    struct ExportCase {
        ZQStructItemList *items;
        bool toBuffer;
        int message;
    };
    const ExportCase exports[] = {
        {nullptr, true, ZQ_ERROR_EMPTY_STRUCT_ITEM_LIST},
        {&empty, true, ZQ_ERROR_EMPTY_STRUCT_ITEM_LIST},
        {&badType.list, true, ZQ_ERROR_BAD_STRUCT_ITEM},
        {&noName.list, true, ZQ_ERROR_BAD_STRUCT_ITEM},
        {&good.list, false, ZQ_ERROR_NULL_ARGUMENT},
    };
    for (const ExportCase &c : exports) {
        SCOPED_TRACE(c.message);
        Reset();
        EXPECT_EQ(ZQExport(&control, c.items, nullptr, 0, 0, nullptr, c.toBuffer ? &buf : nullptr,
                           &status),
                  2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
    }
    Reset();
    EXPECT_EQ(ZQExportToFile(&control, &good.list, nullptr, 0, 0, nullptr, nullptr, &status), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_ATTACH_EMPTY));
    struct ImportCase {
        ZQStructItemList *items;
        const char *text;
        int message;
    };
    const ImportCase imports[] = {
        {nullptr, nullptr, ZQ_ERROR_NO_IMPORT_TEXT},
        {nullptr, "", ZQ_ERROR_NO_IMPORT_TEXT},
        {&noName.list, "text", ZQ_ERROR_BAD_STRUCT_ITEM},
    };
    for (const ImportCase &c : imports) {
        SCOPED_TRACE(c.message);
        Reset();
        EXPECT_EQ(ZQImport(&control, c.items, const_cast<char *>(c.text), 0, nullptr, &status), 2);
        EXPECT_TRUE(Has(c.message)) << Messages(status);
    }
    Reset();
    EXPECT_EQ(ZQUnImport(&control, nullptr, const_cast<char *>(""), 0, &status), 2);
    EXPECT_TRUE(Has(ZQ_ERROR_NO_IMPORT_TEXT));
    FILE *empty_file = tmpfile();
    for (FILE *f : {static_cast<FILE *>(nullptr), empty_file}) {
        Reset();
        EXPECT_EQ(ZQImportFromFile(&control, nullptr, f, 0, &status), 2);
        EXPECT_TRUE(Has(ZQ_ERROR_ATTACH_EMPTY));
    }
    fclose(empty_file);
    EXPECT_EQ(ZQImportFromFile(&control, nullptr, nullptr, 0, nullptr), 4);
    EXPECT_EQ(server.CountCalls({"proc="}), before);
}

// The lock travels with the export; the undo sends the text as given.
TEST_P(TransferE2E, ExportLockAndUndo) {
    Open();
    Items items("Tickets", 3);
    ZQWorkflowLockStruct lock = {1, "lockkey"};
    char *buf = nullptr;
    char tag[] = "Web";
    Reset();
    ASSERT_EQ(ZQExport(&control, &items.list, tag, 2, 4, &lock, &buf, &status), 0)
        << Messages(status);
    free(buf);
    EXPECT_EQ(Logged("export items=1 lock=1 key=lockkey tag=Web vui=2 option=4"), 1);
    Reset();
    ASSERT_EQ(ZQUnImport(&control, &items.list, const_cast<char *>("undo this"), 3, &status), 0);
    EXPECT_EQ(Logged("unimport option=3 text=undo this"), 1);
}

TEST_P(TransferE2E, ServerFileTextInChunks) {
    Open();
    ChunkSize(kChunk);
    char *text = nullptr;
    ASSERT_EQ(XZQExportFile(&control, const_cast<char *>("menu.txt"), &text, &status), 0);
    ASSERT_NE(text, nullptr);
    std::string expected;
    for (int i = 0; i < 500; ++i) expected += "line " + std::to_string(i) + " of menu.txt\n";
    EXPECT_EQ(text, expected);
    free(text);
}

// An import text names its code set on its first line that is neither empty nor a comment, and
// is converted from it into the server's; an export is converted into the client's code set and
// labelled with it (an XML document through its declaration).
TEST_P(TransferE2E, TextsAreConvertedBetweenCodeSets) {
    Open();
    Items items("Tickets");
    const std::string words = "名前 \u00fcber café";
    std::string head = "# a comment\n\n#another\nchar-set: Shift_JIS\n";
    std::string sjis = Encoded("日本語の名前\n", "shift_jis");
    ASSERT_FALSE(sjis.empty());
    ASSERT_EQ(Import(head + sjis), 0) << Messages(status);
    std::string back;
    ASSERT_EQ(Export(&back, &items.list), 0) << Messages(status);
    EXPECT_EQ(back, "char-set: UTF-8\n" + head + "日本語の名前\n");

    // Without a code-set line the text is the client's.
    ASSERT_EQ(Import("plain " + words + "\n"), 0);
    ASSERT_EQ(Export(&back, &items.list), 0);
    EXPECT_EQ(back, "char-set: UTF-8\nplain " + words + "\n");

    // A client in windows-1250 gets the text in its own code set.
    const std::string latin = "Zażółć café\n";
    ASSERT_EQ(Import(latin), 0);
    strcpy(control.localeInfo.charSet, "windows-1250");
    ASSERT_EQ(Export(&back, &items.list), 0) << Messages(status);
    EXPECT_EQ(back, "char-set: windows-1250\n" + Encoded(latin, "cp1250"));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<d>" + latin + "</d>\n";
    strcpy(control.localeInfo.charSet, "UTF-8");
    ASSERT_EQ(Import(xml), 0);
    strcpy(control.localeInfo.charSet, "windows-1250");
    ASSERT_EQ(Export(&back, &items.list), 0) << Messages(status);
    EXPECT_EQ(back,
              Encoded("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<d>" + latin + "</d>\n",
                      "cp1250"));
    // An XML import in windows-1250 reaches the server in its code set, its declaration naming
    // the server's charset.
    ASSERT_EQ(Import(back), 0) << Messages(status);
    strcpy(control.localeInfo.charSet, "UTF-8");
    ASSERT_EQ(Export(&back, &items.list), 0);
    EXPECT_EQ(back, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d>" + latin + "</d>\n");
    // A client in windows-1250 imports a UTF-8 document that says so after blanks, in single
    // quotes: its text reaches the server as it is.
    const std::string marked =
        " \n<?xml version='1.0' encoding = 'UTF-8'?>\n<d>" + latin + "</d>\n";
    strcpy(control.localeInfo.charSet, "windows-1250");
    ASSERT_EQ(Import(marked), 0) << Messages(status);
    strcpy(control.localeInfo.charSet, "UTF-8");
    ASSERT_EQ(Export(&back, &items.list), 0);
    EXPECT_EQ(back, marked);
}

int Occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Each recorded call writes one command entry and one result block; the list of support files,
// the checks that fail and the server-file text write nothing; no lock key or imported text
// reaches the command file.
TEST_P(TransferE2E, RecordedCalls) {
    ASSERT_TRUE(server.Start(GetParam().options)) << server.error();
    zqtest::RecorderFiles files;
    ASSERT_FALSE(files.cmd.empty());
    const std::string &cmd = files.cmd, &res = files.res;
    ASSERT_TRUE(zqtest::OpenSessionOn(server, "Demo", &control, &status, cmd, res));

    std::string id = StoreAttachment("attached");
    ZQLocStruct loc = {};
    loc.locType = ZQ_LOC_BUFFER;
    ASSERT_EQ(GetBlob(id, &loc), 0);
    free(loc.u.buf.buffer);
    loc.locType = 7;
    EXPECT_EQ(GetBlob(id, &loc), 2);  // refused by its checks: not recorded
    ZQValueListList rows = {0, nullptr};
    unsigned int matches = 0;
    Reset();
    ASSERT_EQ(ZQGetListSQL(&control, const_cast<char *>("SELECT x"), 0, &rows, &matches, &status),
              0);
    FreeZQValueListList(&rows, FALSE);
    FILE *f = tmpfile();
    fputs("support", f);
    char name[] = "Link";
    Reset();
    ASSERT_EQ(ZQSetSupportFile(&control, 0, name, 1, 2, f, &status), 0);
    ZQTimestamp when = 0;
    Reset();
    ASSERT_EQ(ZQGetSupportFile(&control, 0, name, 1, 2, f, &when, &status), 0);
    fclose(f);
    ZQInternalIdList ids = {0, nullptr};
    Reset();
    ASSERT_EQ(ZQGetListSupportFile(&control, 0, name, 1, 0, &ids, &status), 0);
    FreeZQInternalIdList(&ids, FALSE);
    Reset();
    ASSERT_EQ(ZQDeleteSupportFile(&control, 0, name, 1, 2, &status), 0);
    ASSERT_EQ(Import("imported secret text"), 0);
    Items items("Tickets", 3);
    ZQWorkflowLockStruct lock = {1, "lockkey"};
    char *buf = nullptr;
    char tag[] = "Web";
    Reset();
    ASSERT_EQ(ZQExport(&control, &items.list, tag, 2, 0, &lock, &buf, &status), 0);
    free(buf);
    Reset();
    ASSERT_EQ(ZQUnImport(&control, nullptr, const_cast<char *>("undo secret"), 1, &status), 0);
    char *text = nullptr;
    Reset();
    ASSERT_EQ(XZQExportFile(&control, const_cast<char *>("m.txt"), &text, &status), 0);
    free(text);
    Reset();
    ZQTermination(&control, &status);
    memset(&control, 0, sizeof control);

    std::string commands = FileText(cmd), results = FileText(res);
    for (const char *call :
         {"ZQGetEntryBLOB", "ZQGetListSQL", "ZQSetSupportFile", "ZQGetSupportFile",
          "ZQDeleteSupportFile", "ZQImport", "ZQExport", "ZQUnImport"}) {
        SCOPED_TRACE(call);
        EXPECT_EQ(Occurrences(commands, std::string("# ") + call + "\n"), 1) << commands;
        EXPECT_EQ(Occurrences(results, std::string(call) + " results"), 1) << results;
    }
    for (const char *text : {"ZQGetListSupportFile", "XZQExportFile", "lockkey", "secret"}) {
        EXPECT_EQ(Occurrences(commands, text), 0) << text;
        EXPECT_EQ(Occurrences(results, text), 0) << text;
    }
    EXPECT_NE(results.find("Timestamp:"), std::string::npos);
    EXPECT_NE(results.find("Number of matches: 3"), std::string::npos) << results;
    EXPECT_NE(results.find("row 1: SELECT x"), std::string::npos);
}

// The query layer's own support-file and SQL operations are these calls (the report files of
// active links, the SQL menus): what they write reads back, their messages reach the caller's
// list.
TEST_P(TransferE2E, QueryLayerOperationsRunTheseCalls) {
    Open();
    const ZqQueryServerOps *ops = ZqQueryServer();
    FILE *in = tmpfile();
    fputs("report", in);
    ASSERT_EQ(ops->setSupportFile(&control, 1, "Link", 2, 3, in, &status), 0) << Messages(status);
    fclose(in);
    FILE *out = tmpfile();
    Reset();
    ASSERT_EQ(
        ZQGetSupportFile(&control, 1, const_cast<char *>("Link"), 2, 3, out, nullptr, &status), 0);
    EXPECT_EQ(FileText(out), "report");
    fclose(out);
    ZQValueListList rows = {0, nullptr};
    Reset();
    ASSERT_EQ(ops->listSQL(&control, "SELECT menu", &rows, &status), 0);
    EXPECT_EQ(rows.numItems, 3u);
    FreeZQValueListList(&rows, FALSE);
    Reset();
    ASSERT_EQ(ops->deleteSupportFile(&control, 1, "Link", 2, 3, &status), 0);
    EXPECT_EQ(ops->deleteSupportFile(&control, 1, "Link", 2, 3, &status), 2);
    EXPECT_TRUE(Has(9820)) << Messages(status);
}

ZQTEST_IN_BOTH_MODES(TransferE2E);

}  // namespace
