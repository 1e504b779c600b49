// The writer's thread: takes the writes in order, runs each outside the lock.
#include "platform/application/settings_writer.h"

#include <exception>
#include <optional>

TSettingsWriter::~TSettingsWriter() {
  if (!thread_.joinable()) return;
  {
    // The flag is set under the lock so that Run cannot miss it between testing its condition and
    // going to sleep. The lock is released before the join, since Run needs it to finish.
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TSettingsWriter::StartThread() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void TSettingsWriter::Write(std::function<void()> write) {
  if (!thread_.joinable()) return write();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(write));
  }
  changed_.notify_all();
}

void TSettingsWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: Run takes a write off the queue before running it, and busy_
  // covers that time. With no thread started, this returns at once.
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<std::string> TSettingsWriter::TakeErrors() {
  std::vector<std::string> taken;
  const std::lock_guard<std::mutex> lock(mutex_);
  taken.swap(errors_);
  return taken;
}

void TSettingsWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return; // stopping, and nothing left to write
    std::function<void()> write = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    std::optional<std::string> error;
    try {
      write();
    } catch (const std::exception& e) {
      error = e.what();
    }
    lock.lock();
    busy_ = false;
    // Stored before the lock is next released, so TakeErrors called after Flush finds it.
    if (error) errors_.push_back(std::move(*error));
    // Wakes Flush, which waits on the same condition variable as Run.
    changed_.notify_all();
  }
}
