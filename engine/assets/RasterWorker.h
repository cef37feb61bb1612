#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/SvgPixels.h"

// A thread that rasterises SVGs away from the frame: the asset cache hands it a picture it can do
// without for a few frames (it has another size of it to show meanwhile) and takes the pixels back
// when they are done; the textures are made on the cache's thread. The thread starts with the
// first job and is stopped and joined when the worker goes.
class RasterWorker {
 public:
  struct Job {
    std::uint64_t generation = 0;  // the cache's: a job from before a Clear delivers nothing
    std::string name;              // the sprite's
    int keyWidth = 0;              // the cache's key for the raster
    int keyHeight = 0;
    std::string document;  // the SVG's text (a copy: the cache may forget its own meanwhile)
    int width = 0;         // what SvgPixels::Rasterise is asked
    int height = 0;
    SvgPixels::Fit fit = SvgPixels::Fit::Stretch;
  };
  struct Done {
    Job job;
    SvgPixels pixels;
  };

  RasterWorker() = default;
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;
  ~RasterWorker();

  // False when no thread could be started (the caller rasterises it itself).
  bool Submit(Job job);
  // The jobs done so far; with `wait`, once every job handed over is done.
  std::vector<Done> TakeDone(bool wait);
  // Jobs not started yet are dropped (the one being rasterised still comes back: its generation
  // tells it is stale).
  void DropQueued();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;  // a job came, or the worker is to stop
  std::condition_variable idle_;  // a job is done
  std::deque<Job> queue_;
  std::vector<Done> done_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
