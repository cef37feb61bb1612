#include <optional>
#include <vector>

#include "HeadlessRenderFixture.h"
#include "render/SpriteRenderer.h"

namespace {

const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kBlue{0.f, 0.f, 1.f, 1.f};
const Color kGreen{0.f, 1.f, 0.f, 1.f};

// GPU renderers draw sprites in batches from atlas pages; the headless device can batch too, so
// the same scene must come out the same: each picture from its own place on the page, turned,
// mirrored and tinted as drawn one by one, in the same order.
class SpriteBatchTest : public HeadlessRenderTest {
 protected:
  SpriteBatchTest() {
    assets_.Square("test/red", "#ff0000", 40);
    assets_.Square("test/blue", "#0000ff", 40);
    assets_.Square("test/white", "#ffffff", 40);
    assets_.Write("art/test/halves.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                  "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                  "<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>");
  }

  SpriteRenderer& AddSprite(const std::string& sprite, Vec2 at, Vec2 size, int order = 0) {
    SceneObject& object = runtime_.CreateObject(sprite);
    object.GetTransform().SetPosition(at);
    SpriteRenderer& r = object.Add<SpriteRenderer>(Sprite(sprite));
    r.size = size;
    r.sortingOrder = order;
    return r;
  }
};

TEST_F(SpriteBatchTest, BatchedSpritesLookAsDrawnOneByOne) {
  device_->SetBatching(true);
  ASSERT_TRUE(device_->Batching());
  AddCamera();
  AddSprite("test/red", {-6.f, 2.f}, {2.f, 2.f});
  AddSprite("test/white", {-6.f, -2.f}, {2.f, 2.f}).color = kGreen;  // tinted
  // A long thin bar turned a quarter turn counter-clockwise stands upright, its left (red) end
  // at the bottom.
  AddSprite("test/halves", {-2.f, 0.f}, {6.f, 1.f}).GetTransform().SetRotation(90.f);
  // Mirrored: the blue half on the left.
  AddSprite("test/halves", {3.f, 2.f}, {4.f, 2.f}).flipX = true;
  // Sorting order wins over creation order across the batch.
  AddSprite("test/red", {3.f, -2.5f}, {2.f, 2.f}, 5);
  AddSprite("test/blue", {3.f, -2.5f}, {2.f, 2.f}, 0);

  for (int frame = 0; frame < 3; ++frame) {  // stepped rasters, then exact ones
    SCOPED_TRACE(frame);
    const PixelImage image = Frame();
    // 18 pixels per unit, the origin at (160, 90), y up.
    EXPECT_TRUE(Near(image.At(160 - 108, 90 - 36), kRed));
    EXPECT_TRUE(Near(image.At(160 - 108, 90 + 36), kGreen));
    EXPECT_TRUE(Near(image.At(160 - 36, 90 - 45), kBlue));  // the bar's upper end
    EXPECT_TRUE(Near(image.At(160 - 36, 90 + 45), kRed));
    EXPECT_TRUE(Near(image.At(160 - 36 - 40, 90), Color::Black()));  // not lying along x
    EXPECT_TRUE(Near(image.At(160 + 54 - 18, 90 - 36), kBlue));
    EXPECT_TRUE(Near(image.At(160 + 54 + 18, 90 - 36), kRed));
    EXPECT_TRUE(Near(image.At(160 + 54, 90 + 45), kRed));
  }
  // The atlas pages go with their textures; the pictures come back on a new page.
  Assets::Get().SetRoot(assets_.Root());  // forgets every texture
  const PixelImage again = Frame();
  EXPECT_TRUE(Near(again.At(160 - 108, 90 - 36), kRed));
  EXPECT_TRUE(Near(again.At(160 + 54 - 18, 90 - 36), kBlue));
}

// A batched picture wholly outside the target or the clip is not sent (it would cost the driver
// its vertices for no pixel); one reaching in by any part, turned or not, is drawn.
struct OutsideCase {
  const char* name;
  Rect destination;
  float angle;
  Vec2 pivot;
  std::optional<Rect> clip;
  bool sent;
  struct {
    int x, y;
  } redPixel;  // inside the target, red when sent
};

class BatchedOutsideTarget : public HeadlessRenderTest,
                             public testing::WithParamInterface<OutsideCase> {};

TEST_P(BatchedOutsideTarget, IsSentOnlyWhenItReachesIn) {
  const OutsideCase& c = GetParam();
  device_->SetBatching(true);
  std::vector<std::uint8_t> red(20u * 20u * 4u);
  for (std::size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
  }
  const std::unique_ptr<Texture> texture = device_->CreateTexture(20, 20, red.data());
  ASSERT_NE(texture, nullptr);
  device_->SetTarget(nullptr);
  device_->Clear(Color::Black());
  device_->SetClip(c.clip);
  device_->ResetStats();
  TextureQuad quad;
  quad.texture = texture.get();
  quad.destination = c.destination;
  quad.angleDegrees = c.angle;
  quad.pivot = c.pivot;
  device_->DrawTexture(quad);
  const SdlRenderDevice::DrawStats stats = device_->Stats();
  EXPECT_EQ(stats.count[SdlRenderDevice::DrawStats::kGeometry], c.sent ? 1 : 0);
  EXPECT_EQ(stats.culled, c.sent ? 0 : 1);
  device_->SetClip(std::nullopt);
  const PixelImage image = device_->Capture();
  EXPECT_TRUE(Near(image.At(c.redPixel.x, c.redPixel.y), c.sent ? kRed : Color::Black()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchedOutsideTarget,
    testing::Values(
        OutsideCase{"inside", {10, 10, 20, 20}, 0.f, {0.5f, 0.5f}, std::nullopt, true, {20, 20}},
        OutsideCase{
            "reachingIn", {-10, 10, 20, 20}, 0.f, {0.5f, 0.5f}, std::nullopt, true, {5, 20}},
        OutsideCase{"left", {-30, 10, 20, 20}, 0.f, {0.5f, 0.5f}, std::nullopt, false, {0, 20}},
        // ending on the target's edge covers no pixel's centre
        OutsideCase{
            "onRightEdge", {320, 10, 20, 20}, 0.f, {0.5f, 0.5f}, std::nullopt, false, {319, 20}},
        OutsideCase{"below", {10, 180, 20, 20}, 0.f, {0.5f, 0.5f}, std::nullopt, false, {20, 179}},
        OutsideCase{"outsideClip",
                    {100, 100, 20, 20},
                    0.f,
                    {0.5f, 0.5f},
                    Rect{0, 0, 50, 50},
                    false,
                    {110, 110}},
        OutsideCase{
            "insideClip", {40, 40, 20, 20}, 0.f, {0.5f, 0.5f}, Rect{0, 0, 50, 50}, true, {45, 45}},
        // left of the target as laid out, turned half a turn about its right end into view
        OutsideCase{
            "turnedIntoView", {-50, 80, 40, 20}, 180.f, {1.f, 0.5f}, std::nullopt, true, {20, 90}},
        // in view as laid out, turned a half turn about its left end (left of the target) out of it
        OutsideCase{"turnedOutOfView",
                    {-1, 80, 40, 20},
                    180.f,
                    {0.f, 0.5f},
                    std::nullopt,
                    false,
                    {20, 90}}),
    [](const testing::TestParamInfo<OutsideCase>& test) { return test.param.name; });

// Pictures of many sizes share atlas pages (more than one page here): each is drawn from its own
// place, whole, with none of a neighbour's pixels; the small ones drawn at their own size show
// their colour to their very corners and nothing beyond.
TEST_F(SpriteBatchTest, PicturesOfMixedSizesEachKeepTheirOwnPlaceOnTheAtlas) {
  device_->SetBatching(true);
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{256, 256}, {12, 30}, {256, 200}, {30, 12}, {7, 7}, {250, 40}};
  constexpr int kPictures = 96;  // about 70 large ones: two pages of 2048 x 2048
  std::vector<std::unique_ptr<Texture>> pictures;
  std::vector<Color> colours;
  for (int i = 0; i < kPictures; ++i) {
    const Size size = sizes[i % 6];
    const auto r = static_cast<std::uint8_t>(40 + (i % 10) * 20);
    const auto g = static_cast<std::uint8_t>(40 + (i / 10) * 20);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.w * size.h) * 4u);
    for (std::size_t p = 0; p < rgba.size(); p += 4) {
      rgba[p] = r;
      rgba[p + 1] = g;
      rgba[p + 2] = 200;
      rgba[p + 3] = 255;
    }
    pictures.push_back(device_->CreateTexture(size.w, size.h, rgba.data()));
    ASSERT_NE(pictures.back(), nullptr);
    colours.push_back(Color::FromBytes(r, g, 200));
  }
  device_->SetTarget(nullptr);
  device_->Clear(Color::Black());
  // Each squeezed into a cell of 16 pixels, in rows of 20.
  for (int i = 0; i < kPictures; ++i) {
    TextureQuad quad;
    quad.texture = pictures[static_cast<std::size_t>(i)].get();
    quad.destination = {static_cast<float>(i % 20 * 16), static_cast<float>(i / 20 * 16), 12.f,
                        12.f};
    device_->DrawTexture(quad);
  }
  PixelImage image = device_->Capture();
  for (int i = 0; i < kPictures; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(
        Near(image.At(i % 20 * 16 + 6, i / 20 * 16 + 6), colours[static_cast<std::size_t>(i)]));
  }
  // The 7 x 7 ones at their own size.
  device_->Clear(Color::Black());
  for (int i = 4; i < kPictures; i += 6) {
    TextureQuad quad;
    quad.texture = pictures[static_cast<std::size_t>(i)].get();
    quad.destination = {static_cast<float>(i % 20 * 16), static_cast<float>(i / 20 * 16), 7.f, 7.f};
    device_->DrawTexture(quad);
  }
  image = device_->Capture();
  for (int i = 4; i < kPictures; i += 6) {
    SCOPED_TRACE(i);
    const int x = i % 20 * 16, y = i / 20 * 16;
    const Color c = colours[static_cast<std::size_t>(i)];
    for (const auto& [px, py] : {std::pair{0, 0}, {6, 0}, {0, 6}, {6, 6}}) {
      EXPECT_TRUE(Near(image.At(x + px, y + py), c));
    }
    EXPECT_TRUE(Near(image.At(x + 7, y + 3), Color::Black()));
    EXPECT_TRUE(Near(image.At(x + 3, y + 7), Color::Black()));
  }
}

}  // namespace
