// Thread set-up and concurrent use: sessions on many threads load the provider table, draw
// random bytes and encrypt at once; the lock array maps requests and ids differ per thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "transport/crypto_threads.h"
#include "transport/password_crypt.h"
#include "transport/crypto_settings.h"
#include "transport/provider_switch.h"

TEST(CryptoThreads, SessionsOnManyThreadsShareTheProvider) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&failures, t] {
            ZQEncryptStruct e = {};
            if (LoadEncryptionSharedLibrary() != 0) ++failures;
            LoadEncryptionStaticFunctions();
            if (DYN_InitEncryption(&e) != 0) ++failures;
            ZQBufStruct key = {0, nullptr};
            ZqGetPasswordKey(&key);
            for (int i = 0; i < 50; ++i) {
                char text[121];
                char password[8] = {'p', static_cast<char>('a' + t),
                                    static_cast<char>('a' + i % 26), 0};
                if (EncryptCharPasswordEx(password, &key, text) != 0 ||
                    DecryptCharPasswordEx(&key, text) != 0 || std::string(text) != password)
                    ++failures;
            }
            free(key.buffer);
            DYN_EndEncryption(&e);
        });
    for (auto &th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(CryptoThreads, LockArrayAndThreadIds) {
    EXPECT_EQ(ThreadSetup(), 1);
    ThreadLock(1, 3, __FILE__, __LINE__);
    ThreadLock(0, 3, __FILE__, __LINE__);
    ThreadLock(1, 9999, __FILE__, __LINE__);  // outside the array: ignored
    unsigned long mine = ThreadID(), other = 0;
    std::thread([&other] { other = ThreadID(); }).join();
    EXPECT_NE(mine, other);
    EXPECT_EQ(CheckEncryptionLibrary(1), 0);
    EXPECT_EQ(EncSharedLibraryOpen("x"), nullptr);
}
