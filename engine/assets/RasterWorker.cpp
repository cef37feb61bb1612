/*
 * Jobs pass from queue_ through one background thread into done_, with mutex_ guarding all shared
 * state. Submit starts the thread on demand, Run rasterises with the lock released, and TakeDone
 * empties done_. Destruction discards queued jobs but waits for the raster in progress.
 */
#include "assets/RasterWorker.h"

#include <new>
#include <system_error>
#include <utility>

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool RasterWorker::Submit(Job job) {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) {
    try {
      // Run blocks on mutex_ until Submit releases it.
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  queue_.push_back(std::move(job));
  wake_.notify_one();
  return true;
}

std::vector<RasterWorker::Done> RasterWorker::TakeDone(bool wait) {
  std::unique_lock lock(mutex_);
  if (wait) idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  return std::exchange(done_, {});
}

void RasterWorker::DropQueued() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  // With nothing being rasterised, emptying the queue is what ends a waiting TakeDone.
  idle_.notify_all();
}

void RasterWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set before unlocking, or TakeDone would take the emptied queue for finished work.
    busy_ = true;
    lock.unlock();
    SvgPixels pixels = SvgPixels::Rasterise(job.document, job.width, job.height, job.fit);
    lock.lock();
    busy_ = false;
    try {
      done_.push_back({std::move(job), std::move(pixels)});
    } catch (const std::bad_alloc&) {
      // Out of memory: the picture is lost and its stand-in stays until the cache forgets it.
    }
    idle_.notify_all();
  }
}
