// Writing settings files off the thread that asks for it: a save costs syncs and a rename, which must
// not hold up the game's 10 ms timer. Writes run one at a time, in the order they were asked for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TSettingsWriter {
public:
  TSettingsWriter() = default;
  // Finishes every write asked for, then ends the thread.
  ~TSettingsWriter();
  TSettingsWriter(const TSettingsWriter&) = delete;
  TSettingsWriter& operator=(const TSettingsWriter&) = delete;

  // From now on writes run on a thread of their own. Until then (a headless host) each runs at once
  // in the caller, and what it throws reaches the caller.
  void StartThread();
  // Runs write after those asked for before it. It must touch only files and what it captured. On
  // the thread, the message of what it throws is kept for TakeErrors.
  void Write(std::function<void()> write);
  // Waits until every write asked for so far has run.
  void Flush();
  // The messages of the writes that failed since the last call, in order.
  std::vector<std::string> TakeErrors();
  // The writer is ending: a write waiting for something (another program's lock) gives up at once,
  // so that the program's exit never waits for it.
  bool Stopping() const { return stopping_.load(); }

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::string> errors_;
  bool busy_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};
