/*
 * Collects the art folder's sprite names, lays them out in a grid of twelve columns in a throwaway
 * Runtime, steps it once on a headless device and saves the result. The picture's size follows
 * from the number of names, so the list is made first. Each failure is reported on err and turns
 * the return value into 1.
 */
#include "scenes/ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>

#include "assets/Assets.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/SdlRenderDevice.h"
#include "render/SpriteRenderer.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/WorldCanvas.h"

namespace {

constexpr int kColumns = 12;
constexpr float kCell = 1.6f;     // world units per cell: the picture and its name
constexpr float kPicture = 1.1f;  // the longer side of a picture
constexpr int kPixelsPerUnit = 100;

// The width over the height of an SVG picture, from its root element's size.
float AspectOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex kSize(R"re(<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)")re");
  std::smatch m;
  const std::string s = text.str();
  // A file that cannot be opened leaves the text empty, so a sprite that exists only as PNG counts
  // as square. So does an SVG whose root does not give a plain number for width and, after it, one
  // for height.
  if (!std::regex_search(s, m, kSize)) return 1.f;
  const float w = std::stof(m[1].str()), h = std::stof(m[2].str());
  return h > 0.f ? w / h : 1.f;
}

}  // namespace

std::vector<std::string> ContactSheet::SpriteNames() {
  std::vector<std::string> names;
  const std::filesystem::path art = std::filesystem::path(Assets::Get().Root()) / "art";
  std::error_code ec;
  // The error code keeps a missing or unreadable folder from throwing: the walk ends, and Write
  // reports an empty list.
  for (auto it = std::filesystem::recursive_directory_iterator(art, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (!it->is_regular_file() || (p.extension() != ".svg" && p.extension() != ".png")) continue;
    std::string name = std::filesystem::relative(p, art).replace_extension().generic_string();
    names.push_back(std::move(name));
  }
  // Names have lost their extension, so a picture present as both SVG and PNG appears twice.
  // Sorting puts the pair side by side, which unique needs to drop one.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

int ContactSheet::Write(const std::string& file, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> names = SpriteNames();
  if (names.empty()) {
    err << "cindervale: no sprites under " << Assets::Get().Root() << "/art\n";
    return 1;
  }
  // Rounds up so that a part-filled last row gets its space: 25 names give 36 / 12 = 3 rows.
  const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
  const Vec2 world{kCell * kColumns, kCell * static_cast<float>(rows)};
  const int width = static_cast<int>(world.x * kPixelsPerUnit);
  const int height = static_cast<int>(world.y * kPixelsPerUnit);
  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateHeadless(width, height);
  if (!device) {
    err << "cindervale: cannot make a " << width << " x " << height << " picture\n";
    return 1;
  }

  int status = 0;
  {
    // The inner block ends the runtime while the device, held outside it, still exists; the render
    // system has only a raw pointer to it.
    Runtime rt;
    RenderSystem& render = rt.GetOrAddSystem<RenderSystem>();
    render.SetDevice(device.get());
    SceneObject& cameraObject = rt.CreateObject("SheetCamera");
    cameraObject.GetTransform().SetPosition(world * 0.5f);
    cameraObject.GetTransform().SetZ(-10.f);
    auto& camera = cameraObject.Add<Camera>();
    // Half the sheet's height, with the camera at the sheet's middle, makes the view span every
    // row.
    camera.orthographicSize = world.y * 0.5f;
    camera.backgroundColor = Color::FromBytes(120, 128, 140);

    const std::filesystem::path art = std::filesystem::path(Assets::Get().Root()) / "art";
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int column = static_cast<int>(i) % kColumns;
      const int row = static_cast<int>(i) / kColumns;
      // World y grows upwards, so rows are counted down from the top edge: with 3 rows the sheet
      // is 4.8 high and row 0 is centred at 4.0.
      const Vec2 centre{kCell * (static_cast<float>(column) + 0.5f),
                        world.y - kCell * (static_cast<float>(row) + 0.5f)};
      const float aspect = AspectOf(art / (names[i] + ".svg"));
      // The longer side is kPicture and the other follows the aspect: 2 gives 1.1 x 0.55, and 0.5
      // gives 0.55 x 1.1.
      const Vec2 size =
          aspect >= 1.f ? Vec2{kPicture, kPicture / aspect} : Vec2{kPicture * aspect, kPicture};
      SceneObject& picture = rt.CreateObject(names[i]);
      picture.GetTransform().SetPosition(centre + Vec2{0.f, 0.15f});
      auto& sprite = picture.Add<SpriteRenderer>(Sprite(names[i]));
      sprite.size = size;

      SceneObject& label = rt.CreateObject("Label");
      label.GetTransform().SetPosition(centre + Vec2{0.f, -kCell * 0.5f + 0.14f});
      label.Add<WorldCanvas>().sortingOrder = 10;
      label.Add<UIRect>().SetSize({kCell * 100.f, 24.f});
      auto& text = label.Add<TextLabel>();
      text.fontSize = 16.f;
      text.SetText(names[i]);
    }
    rt.Step();
    if (!device->SaveScreenshot(file)) {
      err << "cindervale: cannot write " << file << "\n";
      status = 1;
    } else {
      out << "cindervale: wrote " << file << " (" << names.size() << " sprites)\n";
    }
    render.SetDevice(nullptr);
  }
  return status;
}
