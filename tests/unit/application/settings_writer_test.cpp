// The settings writer: without a thread a write runs at once and throws to its caller (the headless
// hosts, whose dumps must show an error where the handler ran); on its thread the caller goes on at
// once, writes run in the order asked for, what they throw waits for the UI thread's error box, and
// the writer's end finishes every write asked for.
#include "platform/application/application.h"
#include "platform/application/settings_writer.h"
#include "platform/core/error.h"
#include "platform/ini/ini_lock.h"

#include "support/lock_holder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

TEST(SettingsWriter, WithoutAThreadAWriteRunsAtOnceAndThrowsToItsCaller) {
  TSettingsWriter writer;
  int runs = 0;
  writer.Write([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(writer.Write([] { throw TPlatformError("refusé"); }), TPlatformError);
  EXPECT_TRUE(writer.TakeErrors().empty());
}

TEST(SettingsWriter, OnItsThreadWritesRunInOrderAndTheirErrorsWaitForTheUiThread) {
  std::mutex mutex;
  std::condition_variable opened;
  bool gate = false;
  std::vector<int> done;
  {
    TProgramServices application([] { return 0.0; });
    std::vector<std::string> shown;
    application.ErrorBox = [&](const std::string& text) { shown.push_back(text); };
    TSettingsWriter& writer = application.SettingsWriter;
    writer.StartThread();
    // The first write waits for the gate: every Write below returns while it has not run.
    writer.Write([&] {
      std::unique_lock<std::mutex> lock(mutex);
      opened.wait(lock, [&] { return gate; });
    });
    for (int i = 0; i < 100; ++i)
      writer.Write([&, i] {
        const std::lock_guard<std::mutex> lock(mutex);
        done.push_back(i);
        if (i == 40 || i == 70) throw TPlatformError("refusé " + std::to_string(i));
      });
    {
      const std::lock_guard<std::mutex> lock(mutex);
      EXPECT_TRUE(done.empty());
      gate = true;
    }
    opened.notify_all();
    writer.Flush();
    ASSERT_EQ(done.size(), 100u);
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(done[std::size_t(i)], i);
    EXPECT_TRUE(shown.empty()); // not from the writer's thread
    application.ReportSettingsErrors();
    EXPECT_EQ(shown, (std::vector<std::string>{"refusé 40.", "refusé 70."}));
    application.ReportSettingsErrors();
    EXPECT_EQ(shown.size(), 2u);
    for (int i = 100; i < 200; ++i)
      writer.Write([&, i] {
        const std::lock_guard<std::mutex> lock(mutex);
        done.push_back(i);
      });
  } // the application's end finishes the writes asked for
  EXPECT_EQ(done.size(), 200u);
}

// A write waiting for another program's lock on its file gives up as soon as the writer ends, so the
// program's exit never waits for that lock (were it not heard, the wait below would last an hour).
TEST(SettingsWriter, ItsEndNeverWaitsForAnotherProgramsLock) {
  char pattern[] = "/tmp/rondelo-writer-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern, path = folder + "/options.ini";
  std::ofstream(path) << "[OPTIONS]\r\n";
  std::atomic<bool> waiting = false, busy = false;
  {
    test_lock::THolder holder(path);
    ASSERT_TRUE(holder.Holding());
    TSettingsWriter writer;
    writer.StartThread();
    writer.Write([&] {
      waiting = true;
      const TIniFileLock lock(path, 3600, [&] { return writer.Stopping(); });
      busy = lock.Busy();
    });
    for (int polls = 0; polls < 10000 && !waiting; ++polls)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(waiting);
  } // the writer ends here, while the lock is still held
  EXPECT_TRUE(busy);
  std::filesystem::remove_all(folder);
}
