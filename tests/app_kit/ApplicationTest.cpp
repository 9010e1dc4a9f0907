// SPDX-License-Identifier: MIT
#include <Application.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

TEST(ApplicationTest, RunEndsOnceAQuitRequestIsHandled) {
    BApplication app("application/x-vnd.test");
    EXPECT_EQ(be_app, &app);
    std::thread poster([] { be_app->PostMessage(B_QUIT_REQUESTED); });
    app.Run();
    poster.join();
}

TEST(ApplicationTest, RunWaitsForEveryWindowToFinish) {
    BApplication app("application/x-vnd.test");
    jv::windowStarted();
    std::atomic<bool> finished{false};
    std::thread window([&] {
        app.PostMessage(B_QUIT_REQUESTED);
        finished = true;
        jv::windowFinished();
    });
    app.Run();
    EXPECT_TRUE(finished.load());
    window.join();
}

TEST(ApplicationTest, AppInfoNamesTheRunningExecutable) {
    BApplication app("application/x-vnd.Vexa-Joyvault");
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    char expected[PATH_MAX + 1] = {};
    ASSERT_GT(readlink("/proc/self/exe", expected, PATH_MAX), 0);
    EXPECT_EQ(info.ref.path, expected);
    EXPECT_EQ(info.signature, "application/x-vnd.Vexa-Joyvault");
}

// A display runs the application on its own event loop, which gives the
// application its thread when it first dispatches; a window's thread may
// ask for the application's info meanwhile, and sees no thread or that one.
TEST(ApplicationTest, AppInfoAskedFromAWindowsThreadWhileADisplayStartsTheApplication) {
    BApplication app("application/x-vnd.test");
    std::atomic<bool> stop{false};
    std::atomic<thread_id> lastSeen{0};
    std::vector<thread_id> seen;
    std::thread window([&] {
        app_info info;
        while (!stop) {
            ASSERT_EQ(app.GetAppInfo(&info), B_OK);
            if (seen.empty() || seen.back() != info.thread) seen.push_back(info.thread);
            lastSeen = info.thread;
        }
    });
    while (lastSeen.load() == 0) std::this_thread::yield();
    EXPECT_TRUE(app.DispatchPending());
    thread_id id = app.Thread();
    while (lastSeen.load() != id) std::this_thread::yield();
    stop = true;
    window.join();
    EXPECT_GT(id, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), id);
    for (thread_id value : seen) EXPECT_TRUE(value == -1 || value == id) << value;
}
