#include "assets/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "assets/AssetFile.h"
#include "assets/ImageHeader.h"
#include "assets/SvgPixels.h"
#include "assets/WavFile.h"
#include "core/Log.h"

namespace {
constexpr int kSmallestRaster = 16;
constexpr int kLargestRaster = 2048;
// Exact-size rasters may be larger (a picture covering a big screen), up to 16 MB each.
constexpr int kLargestExactSide = 4096;
constexpr long kLargestExactArea = 4096L * 1024L;
// Threads that rasterise the pictures a recorded frame asked for (the game's own among them).
constexpr unsigned kRasterThreads = 4;

// Every folder of assets holds the scene list; finding it tells the folder from any other.
constexpr const char* kMarker = "scenes.json";

bool IsAssetsFolder(const std::string& path) {
  return !path.empty() && AssetFile::Exists(path + "/" + kMarker);
}

bool IsFile(const std::string& path) {
  return AssetFile::Exists(path);
}

bool HasExtension(std::string_view name) {
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Rounding up to a doubling step lets nearby sizes share one raster: 100 and 120 both give 128,
// and 5000 stops at 2048. Zero or less gives 0, which LoadImage takes as the file's own size.
int RasterSize(int pixels) {
  if (pixels <= 0) return 0;
  int size = kSmallestRaster;
  while (size < pixels && size < kLargestRaster) size *= 2;
  return size;
}

// The folder of a build that runs from where it was built: the source tree's assets. An installed
// copy of the same program never looks there, so it shows whether it finds its own.
bool RunsFromItsBuildFolder(const std::string& base) {
#ifdef CINDERVALE_BUILD_DIR
  // The added slash keeps a sibling folder such as build2 from matching a build folder named
  // build.
  return base.rfind(std::string(CINDERVALE_BUILD_DIR) + "/", 0) == 0;
#else
  (void)base;
  return false;
#endif
}

std::string FindRoot() {
#ifdef __ANDROID__
  // The APK's assets: SDL's file functions read them by their path inside the package.
  return {};
#else
  if (const char* env = SDL_getenv(Assets::kEnvironmentVariable); env != nullptr && *env) {
    if (IsAssetsFolder(env)) return env;
    Log::Error(std::string("the assets folder named by ") + Assets::kEnvironmentVariable + " (" +
               env + ") holds no " + kMarker);
  }
  std::string base;
  if (char* b = SDL_GetBasePath(); b != nullptr) {
    base = b;
    SDL_free(b);
  }
  if (!base.empty()) {
    // Next to the program (a portable copy), then where `cmake --install` puts them.
    for (const char* relative : {"assets", "../share/cindervale/assets"}) {
      if (IsAssetsFolder(base + relative)) return base + relative;
    }
  }
#ifdef CINDERVALE_SOURCE_ASSETS
  if (base.empty() || RunsFromItsBuildFolder(base)) {
    if (IsAssetsFolder(CINDERVALE_SOURCE_ASSETS)) return CINDERVALE_SOURCE_ASSETS;
  }
#endif
  Log::Error("no assets folder found next to the program (" + base +
             "assets or ../share/cindervale/assets); set " +
             std::string(Assets::kEnvironmentVariable) + " to the game's assets folder");
#ifdef CINDERVALE_SOURCE_ASSETS
  return CINDERVALE_SOURCE_ASSETS;
#else
  return "assets";
#endif
#endif
}

// RGBA bytes of a surface, rows packed.
std::vector<std::uint8_t> Pixels(SDL_Surface* surface, int& width, int& height) {
  std::vector<std::uint8_t> out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return out;
  width = rgba->w;
  height = rgba->h;
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because a surface's pitch can exceed width x 4, and
  // CreateTexture is given no pitch.
  for (int y = 0; y < height; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4u,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(width) * 4u);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

SDL_Surface* LoadImage(const std::string& path) {
  SDL_RWops* rw = AssetFile::Open(path);
  return rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
}

// Runs work(i) for every i below `count`, side by side on up to kRasterThreads threads (this one
// among them). `work` must not throw.
template <class Work>
void SideBySide(std::size_t count, const Work& work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  const std::size_t threads = std::min<std::size_t>(
      count, std::max(1u, std::min(kRasterThreads, std::thread::hardware_concurrency())));
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(threads);
    for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // No thread to be had: this one does the rest.
  }
  run();
  for (std::thread& helper : helpers) helper.join();
}

// Length of an Ogg Vorbis file from its last page's sample position and the stream's rate, so a
// silent run knows how long music plays without decoding it.
double OggDuration(const std::string& path) {
  const std::string data = AssetFile::ReadText(path).value_or(std::string());
  const auto id = data.find("\x01vorbis");
  if (id == std::string::npos || id + 16 > data.size()) return 0.0;
  auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
  // In the identification header the rate sits 12 bytes after the packet's start, low byte first;
  // the size test above covers its last byte at id + 15.
  const std::uint32_t rate = byteAt(id + 12) | byteAt(id + 13) << 8 | byteAt(id + 14) << 16 |
                             static_cast<std::uint32_t>(byteAt(id + 15)) << 24;
  const auto last = data.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > data.size()) return 0.0;
  // The sample position is 8 bytes at offset 6 of the page, lowest first, so the loop runs from
  // the highest byte down. A position of 441,000 at 44,100 Hz gives 10 seconds.
  std::uint64_t granule = 0;
  for (int i = 7; i >= 0; --i)
    granule = granule << 8 | byteAt(last + 6 + static_cast<std::size_t>(i));
  return static_cast<double>(granule) / rate;
}

// The whole file, or an empty vector and the reason when it cannot be read or is too large to be
// one of the game's sounds.
std::vector<std::uint8_t> ReadSoundFile(const std::string& path, std::string& why) {
  SDL_RWops* rw = AssetFile::Open(path);
  const Sint64 size = rw != nullptr ? SDL_RWsize(rw) : -1;
  if (rw != nullptr) SDL_RWclose(rw);
  if (size < 0) {
    why = "cannot be read";
    return {};
  }
  if (static_cast<std::uintmax_t>(size) > WavFile::kLargestFile) {
    why = "larger than 64 MiB";
    return {};
  }
  std::optional<std::vector<std::uint8_t>> bytes = AssetFile::Read(path);
  if (!bytes) {
    why = "cannot be read";
    return {};
  }
  return std::move(*bytes);
}

}  // namespace

Assets& Assets::Get() {
  static Assets assets;
  return assets;
}

const std::string& Assets::Root() {
  // An empty root is a valid answer (Android), so the optional, not the string, tells whether the
  // search has run.
  if (!root_) root_ = FindRoot();
  return *root_;
}

void Assets::SetRoot(std::string root) {
  // The caches go first because image entries hold full paths under the old root. An empty
  // argument makes the next Root() search again.
  Clear();
  if (root.empty()) {
    root_.reset();
  } else {
    root_ = std::move(root);
  }
}

std::string Assets::PathOf(std::string_view relative) {
  // An empty root is the APK's assets, named by their path inside it.
  if (Root().empty()) return std::string(relative);
  return Root() + "/" + std::string(relative);
}

bool Assets::Exists(std::string_view relative) {
  return IsFile(PathOf(relative));
}

void Assets::Fail(const std::string& key, const std::string& message) {
  // insert reports whether the key is new, so a repeated failure stays quiet until Clear empties
  // the set. Callers prefix the key by kind, which keeps an image and a sound of one name apart.
  if (failures_.insert(key).second) Log::Error(message);
}

std::optional<std::string> Assets::ReadText(std::string_view relative) {
  const std::string path = PathOf(relative);
  std::optional<std::string> text = AssetFile::ReadText(path);
  if (!text) Fail("data:" + std::string(relative), "missing data file " + path);
  return text;
}

Assets::ImageEntry& Assets::Entry(const Sprite& sprite) {
  auto found = images_.find(sprite.Name());
  if (found != images_.end()) return found->second;

  ImageEntry entry;
  const std::string base = PathOf("art/" + sprite.Name());
  std::vector<std::string> candidates;
  if (HasExtension(sprite.Name())) {
    candidates = {base};
  } else {
    candidates = {base + ".svg", base + ".png"};
  }
  for (const std::string& path : candidates) {
    if (IsFile(path)) {
      entry.path = path;
      break;
    }
  }
  if (entry.path.empty()) {
    Fail("image:" + sprite.Name(),
         "missing image \"" + sprite.Name() + "\": no " +
             (HasExtension(sprite.Name()) ? base : base + ".svg or .png"));
  } else {
    entry.svg = EndsWith(entry.path, ".svg");
    // The size the file declares is checked before the library makes a surface of that size, and
    // it is the image's size: nothing is rasterised until it is drawn, at the size it is drawn. A
    // file whose header is sound but whose body the library cannot read is found then (Store).
    std::string why;
    if (entry.svg || EndsWith(entry.path, ".png")) {
      const std::optional<std::vector<std::uint8_t>> bytes = AssetFile::Read(entry.path);
      const ImageHeader::Declared declared =
          bytes ? ImageHeader::Read(*bytes, entry.svg) : ImageHeader::Declared{"cannot be read"};
      why = declared.refusal;
      if (why.empty()) entry.info = {declared.width, declared.height, false};
      if (why.empty() && entry.svg) entry.svgText.assign(bytes->begin(), bytes->end());
    } else if (SDL_Surface* surface = LoadImage(entry.path)) {
      // Other formats have no header read here: the library's own size.
      entry.info = {surface->w, surface->h, false};
      SDL_FreeSurface(surface);
    } else {
      why = IMG_GetError();
    }
    if (!why.empty()) {
      Fail("image:" + sprite.Name(), "broken image " + entry.path + ": " + why);
      entry.path.clear();
    }
  }
  return images_.emplace(sprite.Name(), std::move(entry)).first->second;
}

Assets::ImageInfo Assets::Image(const Sprite& sprite) {
  if (sprite.Empty()) return {0, 0, true};
  return Entry(sprite).info;
}

std::shared_ptr<Texture> Assets::Placeholder() {
  if (placeholder_ || device_ == nullptr) return placeholder_;
  constexpr int n = kPlaceholderSize;
  constexpr int cell = 8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  placeholder_ = std::shared_ptr<Texture>(device_->CreateTexture(n, n, rgba.data()));
  return placeholder_;
}

std::shared_ptr<Texture> Assets::GetTexture(const Sprite& sprite, int pixelSize) {
  return SteppedTexture(sprite, pixelSize, nullptr);
}

std::shared_ptr<Texture> Assets::SteppedTexture(const Sprite& sprite, int pixelSize,
                                                KeptRaster* keep) {
  if (sprite.Empty() || device_ == nullptr) return nullptr;
  ImageEntry& entry = Entry(sprite);
  if (entry.path.empty()) return Placeholder();
  const RasterKey key{sprite.Name(), entry.svg ? RasterSize(pixelSize) : 0, -1};
  return Rasterise(sprite, entry, key, keep);
}

std::shared_ptr<Texture> Assets::GetTextureAtSize(const Sprite& sprite, int width, int height) {
  return TextureAtSize(sprite, width, height, nullptr);
}

Texture* Assets::GetTextureAtSize(const Sprite& sprite, int width, int height, KeptRaster& kept) {
  using Item = std::pair<const RasterKey, Raster>;
  if (kept.raster_ != nullptr && kept.name_ == &sprite.Name() && kept.drops_ == drops_ &&
      kept.width_ == width && kept.height_ == height) {
    Item& item = *static_cast<Item*>(kept.raster_);
    Use(item.second);
    return item.second.texture.get();
  }
  kept = KeptRaster{};
  const std::shared_ptr<Texture> texture = TextureAtSize(sprite, width, height, &kept);
  kept.name_ = &sprite.Name();
  kept.drops_ = drops_;
  kept.width_ = width;
  kept.height_ = height;
  // The cache holds what it gave (an entry of its own, or the stand-in) until a sweep.
  return texture.get();
}

std::shared_ptr<Texture> Assets::TextureAtSize(const Sprite& sprite, int width, int height,
                                               KeptRaster* keep) {
  if (sprite.Empty() || device_ == nullptr) return nullptr;
  ImageEntry& entry = Entry(sprite);
  if (entry.path.empty()) return Placeholder();
  if (!entry.svg || entry.cannotStretch || width <= 0 || height <= 0 || width > kLargestExactSide ||
      height > kLargestExactSide || static_cast<long>(width) * height > kLargestExactArea) {
    return SteppedTexture(sprite, std::max(width, height), keep);
  }
  return Rasterise(sprite, entry, {sprite.Name(), width, height}, keep);
}

std::shared_ptr<Texture> Assets::Rasterise(const Sprite& sprite, ImageEntry& entry,
                                           const RasterKey& key, KeptRaster* keep) {
  if (auto found = textures_.find(key); found != textures_.end()) {
    Use(found->second);
    if (keep != nullptr) keep->raster_ = &*found;
    return found->second.texture;
  }
  if (recording_) {
    recording_->insert(key);
    return nullptr;
  }
  if (entry.svg && newSizes_ != NewSizes::AtOnce) {
    if (std::shared_ptr<Texture> standIn = StandIn(entry, key)) return standIn;
  }
  return Store(sprite, entry, key, entry.svg ? SvgRaster(entry, key) : SvgPixels{}, keep);
}

Assets::SvgAsk Assets::AskFor(const ImageEntry& entry, const RasterKey& key) {
  if (key.height >= 0) return {key.width, key.height, SvgPixels::Fit::Stretch};
  // A stepped raster fits a square of its step; the picture's own size is the declared one
  // (never the size the library would read from a damaged file).
  const bool own = key.width <= 0;
  return {own ? entry.info.width : key.width, own ? entry.info.height : key.width,
          SvgPixels::Fit::InBox};
}

SvgPixels Assets::SvgRaster(const ImageEntry& entry, const RasterKey& key) {
  const SvgAsk ask = AskFor(entry, key);
  return SvgPixels::Rasterise(entry.svgText, ask.width, ask.height, ask.fit);
}

std::shared_ptr<Texture> Assets::StandIn(const ImageEntry& entry, const RasterKey& key) {
  // The kept raster of the same image nearest in size: the least stretched.
  const SvgAsk ask = AskFor(entry, key);
  const int asked = std::max(ask.width, ask.height);
  Raster* nearest = nullptr;
  int nearestGap = INT_MAX;
  for (auto it = textures_.lower_bound({key.name, INT_MIN, INT_MIN});
       it != textures_.end() && it->first.name == key.name; ++it) {
    const Texture* texture = it->second.texture.get();
    if (texture == nullptr || it->second.texture == placeholder_) continue;
    const int gap = std::abs(std::max(texture->Width(), texture->Height()) - asked);
    if (gap < nearestGap) {
      nearest = &it->second;
      nearestGap = gap;
    }
  }
  if (nearest == nullptr) return nullptr;  // nothing to show meanwhile: made at once
  if (aside_.count(key) == 0) {
    RasterWorker::Job job{generation_,   key.name,  key.width,  key.height,
                          entry.svgText, ask.width, ask.height, ask.fit};
    if (!worker_.Submit(std::move(job))) return nullptr;
    aside_.insert(key);
  }
  Use(*nearest);
  ++standIns_;
  return nearest->texture;
}

void Assets::TakeWhatIsDoneAside(bool wait) {
  std::vector<RasterWorker::Done> done = worker_.TakeDone(wait);
  for (RasterWorker::Done& raster : done) {
    // Made for what was forgotten since (Clear, SetRoot, another device): dropped.
    if (raster.job.generation != generation_ || device_ == nullptr) continue;
    const RasterKey key{std::move(raster.job.name), raster.job.keyWidth, raster.job.keyHeight};
    if (aside_.erase(key) == 0 || textures_.count(key) != 0) continue;
    auto found = images_.find(key.name);
    if (found == images_.end() || found->second.path.empty()) continue;  // found broken since
    ++rastersAside_;
    (void)Store(Sprite(key.name), found->second, key, std::move(raster.pixels));
  }
}

std::shared_ptr<Texture> Assets::Store(const Sprite& sprite, ImageEntry& entry,
                                       const RasterKey& key, SvgPixels pixels, KeptRaster* keep) {
  if (entry.svg && !pixels.Ok() && pixels.cannotStretch) {
    // Not a document we can resize: the stepped raster, now and from now on.
    entry.cannotStretch = true;
    return SteppedTexture(sprite, std::max(key.width, key.height), keep);
  }
  std::string why = pixels.error;
  if (!entry.svg) {
    if (SDL_Surface* surface = LoadImage(entry.path)) {
      pixels.rgba = Pixels(surface, pixels.width, pixels.height);
      SDL_FreeSurface(surface);
      if (pixels.rgba.empty()) why = SDL_GetError();
    } else {
      why = IMG_GetError();
    }
  }
  std::shared_ptr<Texture> texture;
  if (pixels.Ok()) {
    texture = std::shared_ptr<Texture>(
        device_->CreateTexture(pixels.width, pixels.height, pixels.rgba.data()));
    if (!texture) why = "no texture could be made of it";
  }
  if (!texture) {
    // Its header was sound but the library cannot read it: from now on it is the stand-in.
    Fail("image:" + sprite.Name(), "broken image " + entry.path + ": " + why);
    entry.path.clear();
    entry.info = ImageInfo{};
    ++forgettings_;
    entry.svgText.clear();
    texture = Placeholder();
  }
  ++rastersMade_;
  const auto stored = textures_.emplace(key, Raster{texture, frame_, frame_ + keepFor_}).first;
  if (keep != nullptr) keep->raster_ = &*stored;
  return texture;
}

void Assets::BeginRecording() {
  recording_.emplace();
}

std::size_t Assets::RasteriseRecorded() {
  if (!recording_) return 0;
  const std::set<RasterKey> keys = std::move(*recording_);
  recording_.reset();
  if (device_ == nullptr) return 0;  // the device went meanwhile: nothing to make textures on
  struct Job {
    const RasterKey* key;
    ImageEntry* entry;
    SvgPixels pixels;
  };
  std::vector<Job> jobs;
  for (const RasterKey& key : keys) {
    auto found = images_.find(key.name);
    if (found != images_.end()) jobs.push_back({&key, &found->second, {}});
  }
  // SVGs side by side (pure work on their text); other images here, as they are stored.
  std::vector<Job*> svgs;
  for (Job& job : jobs) {
    if (job.entry->svg) svgs.push_back(&job);
  }
  // The largest first: one large picture takes as long as many small ones, and started last it
  // would keep the others' threads waiting.
  const auto pixelsOf = [](const Job* job) {
    const RasterKey& k = *job->key;
    const long side =
        k.width > 0 ? k.width : std::max(job->entry->info.width, job->entry->info.height);
    return k.height >= 0 ? static_cast<long>(k.width) * k.height : side * side;
  };
  std::stable_sort(svgs.begin(), svgs.end(),
                   [&](const Job* a, const Job* b) { return pixelsOf(a) > pixelsOf(b); });
  SideBySide(svgs.size(),
             [&](std::size_t i) { svgs[i]->pixels = SvgRaster(*svgs[i]->entry, *svgs[i]->key); });
  std::size_t made = 0;
  for (Job& job : jobs) {
    if (textures_.count(*job.key) != 0) continue;  // made meanwhile (a stepped fallback)
    if (job.entry->path.empty()) continue;         // found broken by an earlier one
    (void)Store(Sprite(job.key->name), *job.entry, *job.key, std::move(job.pixels));
    ++made;
  }
  return made;
}

void Assets::BeginFrame() {
  TakeWhatIsDoneAside(false);
}

void Assets::EndFrame() {
  // Waited for here, so that the next frame finds them all.
  if (newSizes_ == NewSizes::AsideByNextFrame) TakeWhatIsDoneAside(true);
  ++frame_;
  constexpr std::uint64_t kSweepEvery = 60;
  constexpr std::uint64_t kKeepFrames = 300;
  if (frame_ % kSweepEvery != 0) return;
  const std::size_t dropped = std::erase_if(textures_, [this](const auto& item) {
    const Raster& r = item.second;
    return r.lastUse + kKeepFrames < frame_ && r.keepUntil < frame_ && r.texture.use_count() == 1;
  });
  if (dropped != 0) ++drops_;
}

void Assets::SetDevice(TextureFactory* device) {
  if (device == device_) return;
  textures_.clear();
  ++drops_;
  ForgetWhatIsMadeAside();
  placeholder_.reset();
  device_ = device;
}

std::shared_ptr<SoundAsset> Assets::GetSound(const SoundClip& clip) {
  // Samples only once the mixer is open; until then the length is read from the file.
  const bool deviceOpen = Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
  if (auto found = sounds_.find(clip.Name()); found != sounds_.end()) {
    const SoundAsset& cached = *found->second;
    // A cached asset that has a length but no samples was read while the mixer was closed; once it
    // is open this test fails and the sound is loaded in full.
    if (cached.missing || cached.chunk != nullptr || !deviceOpen) return found->second;
  }

  auto asset = std::make_shared<SoundAsset>();
  asset->name = clip.Name();
  const std::string base = PathOf(clip.Name());
  std::string path;
  const std::vector<std::string> candidates =
      HasExtension(clip.Name()) ? std::vector<std::string>{base}
                                : std::vector<std::string>{base + ".wav", base + ".ogg"};
  for (const std::string& c : candidates) {
    if (IsFile(c)) {
      path = c;
      break;
    }
  }
  if (path.empty()) {
    Fail("sound:" + clip.Name(), "missing sound \"" + clip.Name() + "\": no " +
                                     (HasExtension(clip.Name()) ? base : base + ".wav or .ogg"));
    asset->missing = true;
  } else {
    // A WAV file's header is checked before any library sizes a buffer from it.
    std::vector<std::uint8_t> bytes;
    std::string why;
    double length = 0.0;
    if (EndsWith(path, ".wav")) {
      bytes = ReadSoundFile(path, why);
      if (why.empty()) {
        auto inspected = WavFile::Inspect(bytes);
        if (const auto* format = std::get_if<WavFormat>(&inspected)) {
          length = format->Duration();
          if (!(length > 0.0)) why = "it holds no samples";
        } else {
          why = std::get<std::string>(inspected);
        }
      }
    } else if (!deviceOpen) {
      length = OggDuration(path);
      if (!(length > 0.0)) why = "not an Ogg Vorbis stream with a length";
    }
    if (why.empty() && deviceOpen) {
      // A WAV is decoded from the very bytes that were inspected, not from a second read of the
      // file, and bytes is declared far enough out to outlive the load. An Ogg file leaves bytes
      // empty and is opened here.
      SDL_RWops* rw = bytes.empty()
                          ? AssetFile::Open(path)
                          : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (rw != nullptr) asset->chunk = Mix_LoadWAV_RW(rw, 1);
      int frequency = 0, channels = 0;
      Uint16 format = 0;
      if (asset->chunk != nullptr && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        // The loaded samples are already in the output format, so the length comes from the
        // device's rate and channels and replaces the header's. For 16-bit stereo a frame is 16 /
        // 8 * 2 = 4 bytes, and 176,400 bytes at 44,100 Hz last 1 second.
        const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
        length = static_cast<double>(asset->chunk->alen) / frameBytes / frequency;
      } else {
        why = Mix_GetError();
      }
    }
    if (why.empty()) {
      asset->duration = length;
    } else {
      Fail("sound:" + clip.Name(), "broken sound " + path + ": " + why);
      asset->missing = true;
    }
  }
  // Assignment, not emplace: a length-only entry from before the mixer opened has to be replaced.
  // Callers still holding that older asset keep it without samples.
  sounds_[clip.Name()] = asset;
  return asset;
}

void Assets::ReleaseSounds() {
  // Drops just the cache's references, so an asset held elsewhere lives on. failures_ is kept, so
  // a sound that is still missing is not logged twice.
  sounds_.clear();
}

void Assets::Clear() {
  ++forgettings_;
  recording_.reset();
  images_.clear();
  textures_.clear();
  ++drops_;
  ForgetWhatIsMadeAside();
  placeholder_.reset();
  sounds_.clear();
  failures_.clear();
}

void Assets::ForgetWhatIsMadeAside() {
  ++generation_;
  aside_.clear();
  worker_.DropQueued();
}
