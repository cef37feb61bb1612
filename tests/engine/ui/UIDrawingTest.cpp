/*
 * Draws real frames on a headless software device and checks the interface by reading pixels back.
 * Tests place pictures by device pixel through ImageAt, step the runtime with Frame, and then
 * count the pixels near a pure colour in chosen areas. A sprite resolver set on the UISystem
 * stands between pictures and textures, so tests can hand out a white square or record what size
 * was asked for. The groups cover placement, fills, masks, effects, text, texture sizes, world
 * canvases, safe area insets and skipping what an opaque backdrop hides.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "assets/Assets.h"
#include "core/Runtime.h"
#include "platform/Input.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"
#include "render/SpriteRenderer.h"
#include "ui/Canvas.h"
#include "ui/DissolveEffect.h"
#include "ui/FontLibrary.h"
#include "ui/Image.h"
#include "ui/RectMask.h"
#include "ui/TextLabel.h"
#include "ui/TransitionEffect.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"
#include "ui/WorldCanvas.h"

namespace {

// A canvas drawn headless on a 320 x 180 software picture: one canvas unit is 1/6 pixel.
class UIDrawingTest : public testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;
  static constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
  static constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
  static constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};

  // The render system gets its device before the canvas is made and before the first step. Input
  // is reset because it is shared by the whole process.
  UIDrawingTest() : device_(SdlRenderDevice::CreateHeadless(kWidth, kHeight)) {
    Input::Get().Reset();
    render_ = &runtime_.GetOrAddSystem<RenderSystem>();
    render_->SetDevice(device_.get());
    canvas_ = &ui::CreateCanvas(runtime_);
    // Sprites are plain white squares made on the device: tinted, they show where they land.
    UISystem::Of(runtime_).SetSpriteResolver([this](const Sprite&, int) {
      // The texture is made on the first request and kept, so later requests share it. All 1024
      // bytes are 255, which is opaque white, and a picture's tint then comes out unchanged.
      if (!white_) {
        std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
        white_ = device_->CreateTexture(16, 16, rgba.data());
      }
      return white_;
    });
  }
  ~UIDrawingTest() override {
    // Members are destroyed in reverse order, so the device goes before the runtime. The render
    // system must therefore drop its pointer to the device here.
    render_->SetDevice(nullptr);
    Screen::Reset();
  }

  // An image covering a rectangle given in device pixels (top-left origin).
  Image& ImageAt(Rect pixels, Color color, const char* sprite = "") {
    // The canvas is 1920 units across 320 pixels, so a pixel is 6 units. Anchor and pivot are both
    // the top-left corner, and y is negated because canvas y points up. The rectangle {10, 20, 40,
    // 30} becomes a size of 240 x 180 units at position (60, -120).
    const float units = 6.f;
    Image& image = ui::CreateImage(*canvas_, "Image", sprite, {},
                                   {pixels.width * units, pixels.height * units}, color);
    UIRect& rect = *image.Object().Get<UIRect>();
    rect.anchorMin = rect.anchorMax = {0.f, 1.f};
    rect.pivot = {0.f, 1.f};
    rect.SetAnchoredPosition({pixels.x * units, -pixels.y * units});
    return image;
  }

  // One step draws one picture, and the capture reads it back. Changes made to widgets after this
  // call show only in the next Frame.
  PixelImage Frame() {
    runtime_.Step();
    return device_->Capture();
  }

  // Alpha is not compared. A difference of 0.05 is about 12 of 255 steps, enough for rounding but
  // not for a visible blend.
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f &&
           std::abs(a.b - b.b) < 0.05f;
  }
  // The right and bottom edges are excluded, so areas that touch do not count a pixel twice and a
  // full match gives width times height.
  static int Count(const PixelImage& image, Rect area, Color color) {
    int n = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        n += Near(image.At(x, y), color) ? 1 : 0;
      }
    }
    return n;
  }

  Runtime runtime_;
  // Declared after the runtime, hence destroyed before it.
  std::unique_ptr<SdlRenderDevice> device_;
  RenderSystem* render_ = nullptr;
  SceneObject* canvas_ = nullptr;
  std::shared_ptr<const Texture> white_;
};

// The picture covers x 10 to 49 and y 20 to 49. The samples sit one pixel or more inside the edges
// and two or more outside, so the rounding of an edge cannot decide the test.
TEST_F(UIDrawingTest, ImagesLandWhereTheirRectanglesAre) {
  ImageAt({10, 20, 40, 30}, kRed);
  const PixelImage frame = Frame();
  EXPECT_TRUE(Near(frame.At(11, 21), kRed));
  EXPECT_TRUE(Near(frame.At(48, 48), kRed));
  EXPECT_FALSE(Near(frame.At(8, 21), kRed));
  EXPECT_FALSE(Near(frame.At(11, 52), kRed));
}

// One partial fill of a square, with the result described by quarters so that the direction and
// the starting side both show.
struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  bool clockwise;
  float amount;
  bool sprite;
  // Which quarters of the square are filled: top-left, top-right, bottom-left, bottom-right.
  bool quarters[4];
};

class UIFillTest : public UIDrawingTest, public testing::WithParamInterface<FillCase> {};

TEST_P(UIFillTest, FillsTheRightPart) {
  const FillCase& c = GetParam();
  // The sprite flag changes only the sprite name, so the same fill can be run in both ways with
  // the same expected quarters.
  Image& image = ImageAt({100, 40, 80, 80}, kGreen, c.sprite ? "white" : "");
  image.type = ImageType::Filled;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.SetFillAmount(c.amount);
  const PixelImage frame = Frame();
  // The square is 80 pixels wide with quarters of 40. Each sample is 32 wide and keeps 4 pixels
  // from the quarter's borders, where a fill edge may be blended.
  const Rect quarters[4] = {
      {104, 44, 32, 32}, {144, 44, 32, 32}, {104, 84, 32, 32}, {144, 84, 32, 32}};
  for (int q = 0; q < 4; ++q) {
    const int green = Count(frame, quarters[q], kGreen);
    if (c.quarters[q]) {
      // Of 1024 pixels, more than 972 must be green in a filled quarter and fewer than 51 in an
      // empty one.
      EXPECT_GT(green, 32 * 32 * 95 / 100) << "quarter " << q;
    } else {
      EXPECT_LT(green, 32 * 32 * 5 / 100) << "quarter " << q;
    }
  }
}

// A radial fill starts at the middle of the origin's side and turns about the centre. From the
// top, a clockwise quarter covers the top right and a counter-clockwise one the top left. From the
// bottom, three quarters clockwise pass through bottom left, top left and top right and leave only
// the bottom right. From the left, half a turn clockwise covers the two upper quarters.
INSTANTIATE_TEST_SUITE_P(Fills, UIFillTest,
                         testing::Values(FillCase{"horizontal_left",
                                                  FillMethod::Horizontal,
                                                  FillOrigin::Left,
                                                  true,
                                                  0.5f,
                                                  true,
                                                  {true, false, true, false}},
                                         FillCase{"horizontal_right",
                                                  FillMethod::Horizontal,
                                                  FillOrigin::Right,
                                                  true,
                                                  0.5f,
                                                  true,
                                                  {false, true, false, true}},
                                         FillCase{"vertical_bottom",
                                                  FillMethod::Vertical,
                                                  FillOrigin::Bottom,
                                                  true,
                                                  0.5f,
                                                  false,
                                                  {false, false, true, true}},
                                         FillCase{"vertical_top",
                                                  FillMethod::Vertical,
                                                  FillOrigin::Top,
                                                  true,
                                                  0.5f,
                                                  true,
                                                  {true, true, false, false}},
                                         FillCase{"radial_top_clockwise_flat",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Top,
                                                  true,
                                                  0.25f,
                                                  false,
                                                  {false, true, false, false}},
                                         FillCase{"radial_top_clockwise_sprite",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Top,
                                                  true,
                                                  0.25f,
                                                  true,
                                                  {false, true, false, false}},
                                         FillCase{"radial_top_counter_sprite",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Top,
                                                  false,
                                                  0.25f,
                                                  true,
                                                  {true, false, false, false}},
                                         FillCase{"radial_bottom_three_quarters",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Bottom,
                                                  true,
                                                  0.75f,
                                                  true,
                                                  {true, true, true, false}},
                                         FillCase{"radial_left_half_flat",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Left,
                                                  true,
                                                  0.5f,
                                                  false,
                                                  {true, true, false, false}},
                                         FillCase{"empty",
                                                  FillMethod::Radial360,
                                                  FillOrigin::Bottom,
                                                  true,
                                                  0.f,
                                                  true,
                                                  {false, false, false, false}}),
                         [](const testing::TestParamInfo<FillCase>& test) {
                           // The returned name must be unique within the suite and a valid test
                           // name.
                           return std::string(test.param.name);
                         });

TEST_F(UIDrawingTest, CanvasOrderAndMasksDecideWhatShows) {
  ImageAt({0, 0, 100, 100}, kRed);
  // The popup has the higher order, so it is drawn over the fixture's canvas.
  SceneObject& popup = ui::CreateCanvas(runtime_, "Popup", 3);
  Image& over = ui::CreateImage(popup, "Over", "", {}, {1920.f, 1080.f}, kBlue);
  // The popup's picture is clipped to a window in the middle of the screen.
  SceneObject& window = ui::CreateRect(popup, "Window", {}, {600.f, 600.f});
  // The mask clips what is below it in the hierarchy, so the picture has to become the window's
  // child. At 600 units the window is 100 pixels wide, from x 110 to 209 and y 40 to 139, while
  // the picture alone would cover the whole screen.
  window.Add<RectMask>();
  over.Object().SetParent(&window, false);
  const PixelImage frame = Frame();
  EXPECT_TRUE(Near(frame.At(160, 90), kBlue));
  EXPECT_TRUE(Near(frame.At(5, 5), kRed));       // outside the window the canvas below shows
  EXPECT_FALSE(Near(frame.At(100, 90), kBlue));  // 60 px left of the centre: clipped
}

// The two amounts run in opposite directions: a dissolve of 1 hides the picture completely,
// whereas a transition shows the share given by its amount, so there 0 hides it.
TEST_F(UIDrawingTest, EffectsHideTheirPicture) {
  Image& a = ImageAt({0, 0, 100, 100}, kRed);
  DissolveEffect& dissolve = a.Object().Add<DissolveEffect>();
  Image& b = ImageAt({200, 0, 100, 100}, kGreen, "white");
  TransitionEffect& transition = b.Object().Add<TransitionEffect>();
  transition.style = TransitionStyle::Wipe;

  dissolve.SetAmount(0.5f);
  transition.SetAmount(0.5f);
  PixelImage frame = Frame();
  const int red = Count(frame, {0, 0, 100, 100}, kRed);
  // Of 10000 pixels between 15% and 85% must remain. The bounds are wide because only the fact
  // that the picture is partly gone matters, not the pattern.
  EXPECT_GT(red, 1500);  // broken up, partly gone
  EXPECT_LT(red, 8500);
  // The wipe uncovers 50 of 100 columns, 5000 pixels, with a little room for the edge. The area
  // that must be empty starts at column 252, two past that edge.
  EXPECT_GT(Count(frame, {200, 0, 50, 100}, kGreen), 4900);  // the left half is uncovered
  EXPECT_EQ(Count(frame, {252, 0, 48, 100}, kGreen), 0);

  dissolve.SetAmount(1.f);
  transition.SetAmount(0.f);
  frame = Frame();
  EXPECT_EQ(Count(frame, {0, 0, 100, 100}, kRed), 0);
  EXPECT_EQ(Count(frame, {200, 0, 100, 100}, kGreen), 0);
}

TEST_F(UIDrawingTest, TextDrawsWithTheFont) {
  FontLibrary& fonts = FontLibrary::Instance();
  // Without a font there is nothing to draw, so the test is skipped instead of failing on machines
  // that have none.
  if (!fonts.Open()) GTEST_SKIP() << "no font on this machine: text is laid out only";
  TextLabel& label =
      ui::CreateText(*canvas_, "Title", "<color=red>炸弹</color> BOMB", {}, {1800.f, 400.f}, 200.f);
  (void)label;
  const PixelImage frame = Frame();
  // Only the tagged part may be red and the rest keeps the label's white, so both counts together
  // show that each run is drawn in its own colour.
  int red = 0, white = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      red += Near(frame.At(x, y), kRed) ? 1 : 0;
      white += Near(frame.At(x, y), Color::White()) ? 1 : 0;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
  // The text has six different characters, counting the space.
  EXPECT_GT(fonts.CachedGlyphCount(), 5u);
}

// A stretched picture shown at one size is rasterised at exactly that size (copied pixel for
// pixel, and no larger than it shows); while its size changes, its stepped raster is scaled.
TEST_F(UIDrawingTest, APictureIsRasterisedAtTheSizeItShowsWhileThatSizeHolds) {
  // The fixture's white square would hide the texture loading, so the resolver is removed and the
  // pictures come from Assets, whose texture count the test follows.
  UISystem::Of(runtime_).SetSpriteResolver(nullptr);
  Assets& assets = Assets::Get();
  const std::size_t before = assets.TextureCount();
  Image& image = ImageAt({10, 10, 200, 100}, Color::White(), "hud/coin");
  Frame();
  Frame();
  EXPECT_EQ(assets.TextureCount(), before + 1);
  (void)assets.GetTextureAtSize(Sprite("hud/coin"), 200, 100);
  // Asking for 200 x 100 by hand adds no texture, so the one already drawn must have had exactly
  // that size.
  EXPECT_EQ(assets.TextureCount(), before + 1) << "what was drawn is the exact raster";
  // The widths are 210, 220 and 230 pixels. If each size got a texture of its own the count would
  // rise by three, not one.
  for (int i = 1; i <= 3; ++i) {
    const float s = 1.f + 0.05f * static_cast<float>(i);  // up to 230 pixels: one 256 step
    image.Object().GetTransform().SetLocalScale({s, s});
    Frame();
  }
  EXPECT_EQ(assets.TextureCount(), before + 2) << "one stepped raster while it grows";
}

TEST_F(UIDrawingTest, AScreenshotOfACanvasIsNotBlank) {
  ImageAt({20, 20, 120, 60}, kRed);
  Image& ring = ImageAt({180, 40, 100, 100}, kGreen, "white");
  // At 0.6 the ring's square of 10000 pixels is roughly 6000 green, and the red picture is 7200
  // pixels. The limits below leave room for edges.
  ring.type = ImageType::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.SetFillAmount(0.6f);
  runtime_.Step();
  // mkdtemp writes the final name into this array, so it must be a writable buffer and not a
  // pointer to a literal. From then on pattern holds the folder's real path.
  char pattern[] = "/tmp/cindervale-ui-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "canvas.png";
  ASSERT_TRUE(device_->SaveScreenshot(file.string()));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  // No step lies between the screenshot and this capture, so the pixel counts describe the same
  // picture as the file.
  const PixelImage frame = device_->Capture();
  EXPECT_GT(Count(frame, {0, 0, kWidth, kHeight}, kRed), 6000);
  EXPECT_GT(Count(frame, {0, 0, kWidth, kHeight}, kGreen), 4000);
  std::filesystem::remove_all(pattern);
}

}  // namespace

namespace {

// A label over a building: drawn by the camera where the building is, not on the screen canvas.
TEST_F(UIDrawingTest, AWorldCanvasDrawsWhereItsObjectIsInTheWorld) {
  SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
  Camera& camera = cameraObject.Add<Camera>();
  // The size is half the visible height: 10 world units on 180 pixels.
  camera.orthographicSize = 5.f;  // 18 pixels per world unit on 320 x 180
  camera.backgroundColor = Color::Black();

  SceneObject& sign = runtime_.CreateObject("HPtext");
  sign.GetTransform().SetPosition({4.f, 2.f});
  // A hundred canvas units make one world unit here, so the plate is 36 x 18 pixels.
  sign.Add<UIRect>().sizeDelta = {200.f, 100.f};  // 2 x 1 world units
  sign.Add<WorldCanvas>();
  Image& plate = ui::CreateImage(sign, "Plate", "", {}, {200.f, 100.f}, kGreen);
  (void)plate;
  const PixelImage frame = Frame();
  // World (4, 2) is pixel (160 + 72, 90 - 36); the plate spans 36 x 18 pixels around it.
  EXPECT_TRUE(Near(frame.At(232, 54), kGreen));
  // The plate ends 18 pixels to the side of its centre and 9 below it. These offsets of 16 and 8
  // are just inside, and 20 and 11 just outside.
  EXPECT_TRUE(Near(frame.At(232 + 16, 54 + 8), kGreen));
  EXPECT_FALSE(Near(frame.At(232 + 20, 54), kGreen));
  EXPECT_FALSE(Near(frame.At(232, 54 + 11), kGreen));
  // An exact count over the whole screen also rules out a second copy drawn on the screen canvas.
  EXPECT_EQ(Count(frame, {0, 0, kWidth, kHeight}, kGreen), 36 * 18);
}

}  // namespace

namespace {

// On a phone's screen the interface draws inside the safe area only: a panel parked just outside
// the canvas stays hidden in the inset, and a backdrop marked to extend into the insets reaches
// the screen's edges.
TEST_F(UIDrawingTest, TheInterfaceStopsAtTheSafeAreaUnlessABackdropReachesPastIt) {
  // The insets are left, top, right and bottom in pixels, which leaves a safe area from x 30 to
  // 299 and y 0 to 169. The fixture's destructor clears them through Screen::Reset.
  Screen::SetSafeAreaInsets({30.f, 0.f, 20.f, 10.f});
  Image& backdrop = ui::CreateImage(*canvas_, "Backdrop", "", {}, {100.f, 100.f}, kBlue);
  backdrop.Object().Get<UIRect>()->Stretch();
  Image& parked = ui::CreateImage(*canvas_, "Parked", "", {}, {300.f, 300.f}, kRed);
  UIRect& rect = *parked.Object().Get<UIRect>();
  // Anchored at the middle of the right edge with its pivot on its own left edge, the panel begins
  // where the canvas ends, so without clipping it would fill the right inset.
  rect.anchorMin = rect.anchorMax = {1.f, 0.5f};
  rect.pivot = {0.f, 0.5f};  // its left edge on the canvas's right edge: just outside
  rect.SetAnchoredPosition({});

  PixelImage frame = Frame();
  EXPECT_EQ(Count(frame, {300, 0, 20, 180}, kRed), 0) << "the parked panel shows in the inset";
  EXPECT_EQ(Count(frame, {0, 0, 30, 180}, kBlue), 0) << "a plain backdrop stops at the safe area";
  // The safe area is 270 x 170 pixels, of which nine tenths must be blue.
  EXPECT_GT(Count(frame, {30, 0, 270, 170}, kBlue), 270 * 170 * 9 / 10);

  // The flag belongs to this one rectangle and is not inherited, which the card placed under it
  // checks.
  backdrop.Object().Get<UIRect>()->extendIntoInsets = true;
  // What lies on the backdrop still keeps to the safe area.
  Image& card = ui::CreateImage(backdrop.Object(), "Card", "", {}, {300.f, 300.f}, kGreen);
  UIRect& cardRect = *card.Object().Get<UIRect>();
  cardRect.anchorMin = cardRect.anchorMax = {0.f, 0.5f};
  cardRect.pivot = {1.f, 0.5f};  // just left of the canvas: in the notch's inset
  cardRect.SetAnchoredPosition({});
  frame = Frame();
  EXPECT_EQ(Count(frame, {0, 0, 30, 180}, kGreen), 0) << "the backdrop's child shows in the inset";
  // The left, bottom and right insets are checked separately, since the backdrop has to grow on
  // each side by a different amount. There is no top inset.
  EXPECT_GT(Count(frame, {0, 0, 30, 180}, kBlue), 30 * 180 * 9 / 10);
  EXPECT_GT(Count(frame, {30, 170, 270, 10}, kBlue), 270 * 10 * 9 / 10);
  EXPECT_GT(Count(frame, {300, 0, 20, 180}, kBlue), 20 * 180 * 9 / 10) << "under the parked panel";
  EXPECT_EQ(Count(frame, {300, 0, 20, 180}, kRed), 0);
  // Only the drawn picture grows. The rectangle keeps the canvas's width, so children anchored to
  // it do not shift.
  EXPECT_NEAR(backdrop.Object().Get<UIRect>()->Size().x, canvas_->Get<Canvas>()->Size().x, 0.01f)
      << "its layout is still the canvas's";

  // A picture wider than the screen, centred: not clipped, and not stretched either.
  UIRect& backdropRect = *backdrop.Object().Get<UIRect>();
  // Fixed anchors at the centre replace the stretch, so the picture now has its own size and
  // already reaches past the screen's sides without being extended.
  backdropRect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {3000.f, 1000.f});
  const PixelImage wide = Frame();
  EXPECT_GT(Count(wide, {0, 20, 30, 130}, kBlue), 30 * 130 * 9 / 10);
  // Pixels of one flat colour cannot show stretching, so the node built for drawing is compared
  // with the layout rectangle directly.
  for (const UINode& node : UISystem::Of(runtime_).Nodes()) {
    if (node.object != &backdrop.Object()) continue;
    EXPECT_EQ(node.local, backdropRect.GetRect()) << "a picture past the edges was stretched";
    EXPECT_FALSE(node.clip.has_value());
  }
}

}  // namespace

namespace {

// What lies under an opaque flat backdrop over the whole screen is not drawn (the world's screen
// cameras included), and only then: a backdrop that lets anything through draws over it as ever.
struct CoverCase {
  // Each case but the first breaks just one of the conditions for covering the screen.
  const char* name;
  float alpha;    // the backdrop's
  float inset;    // pixels it leaves free on the left
  bool dissolve;  // a dissolve effect running on it
  bool covers;
};

class UICoverTest : public UIDrawingTest, public testing::WithParamInterface<CoverCase> {};

TEST_P(UICoverTest, WhatAnOpaqueBackdropHidesIsNotDrawn) {
  const CoverCase& c = GetParam();
  SceneObject& cameraObject = runtime_.CreateObject("Main Camera");
  Camera& camera = cameraObject.Add<Camera>();
  // A green world under the blue backdrop makes anything that shows through change the pixel
  // colour.
  camera.backgroundColor = kGreen;
  // The sprite gives the camera something to draw, so a draw count of zero can only mean that the
  // world was skipped.
  SceneObject& person = runtime_.CreateObject("Person");
  person.Add<SpriteRenderer>(Sprite("people/spy")).size = {1.f, 1.f};

  int asked = 0;
  // This replaces the fixture's resolver and counts requests for the lower picture alone. Requests
  // with a pixel size of zero are answered too but not counted.
  UISystem::Of(runtime_).SetSpriteResolver([this, &asked](const Sprite& sprite, int pixels) {
    if (sprite.Name() == "under" && pixels > 0) ++asked;
    if (!white_) {
      std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
      white_ = device_->CreateTexture(16, 16, rgba.data());
    }
    return white_;
  });
  ImageAt({0, 0, 100, 100}, kRed, "under");
  // With an inset of 30 the backdrop covers x 30 to 319 and leaves a strip on the left free.
  Image& backdrop = ImageAt({c.inset, 0, kWidth - c.inset, kHeight}, {0.f, 0.f, 1.f, c.alpha});
  if (c.dissolve) backdrop.Object().Add<DissolveEffect>().SetAmount(0.3f);
  ImageAt({200, 100, 50, 50}, kRed);  // on the backdrop: always drawn

  const PixelImage frame = Frame();
  EXPECT_EQ(UISystem::Of(runtime_).CoversScreen(), c.covers);
  // Comparing two truth values tests both directions: nothing is asked for when covered, and
  // something must be when not.
  EXPECT_EQ(asked == 0, c.covers) << "the picture under the backdrop";
  EXPECT_EQ(render_->LastDrawCount() == 0, c.covers) << "the world under the backdrop";
  EXPECT_TRUE(Near(frame.At(220, 120), kRed));
  // Covered, the screen is the backdrop and the picture on it; else what lies under shows too.
  const int blue = Count(frame, {0, 0, kWidth, kHeight}, kBlue);
  if (c.covers) {
    // The screen has 57600 pixels and the red picture takes 2500, leaving 55100.
    EXPECT_EQ(blue, kWidth * kHeight - 50 * 50);
  } else {
    // At alpha 0.9 a tenth of what lies below mixes in, which is more than Near allows. The inset
    // case loses its strip and the dissolving one its holes.
    EXPECT_LT(blue, kWidth * kHeight - 50 * 50);
  }
}

INSTANTIATE_TEST_SUITE_P(Backdrops, UICoverTest,
                         testing::Values(CoverCase{"Opaque", 1.f, 0.f, false, true},
                                         CoverCase{"SeeThrough", 0.9f, 0.f, false, false},
                                         CoverCase{"NotTheWholeScreen", 1.f, 30.f, false, false},
                                         CoverCase{"Dissolving", 1.f, 0.f, true, false}),
                         [](const testing::TestParamInfo<CoverCase>& test) {
                           return std::string(test.param.name);
                         });

// A picture is rasterised for what one of its texels covers on the screen: a stretched picture
// for its rectangle, a sliced panel for its sprite's own size (its corners keep their pixels
// whatever the panel's size), a tile for one tile.
struct RasterCase {
  // One way of drawing the same 200 x 100 pixel picture, with the texture size it should request.
  const char* name;
  ImageType type;
  float border;  // sprite pixels
  Vec2 tile;     // canvas units
  int pixels;    // asked of the sprite resolver
};

class UIRasterSizeTest : public UIDrawingTest, public testing::WithParamInterface<RasterCase> {};

TEST_P(UIRasterSizeTest, APictureIsRasterisedForWhatItShows) {
  const RasterCase& c = GetParam();
  std::vector<int> asked;
  // Each positive size is recorded in the order it was asked. The texture handed back is 16 x 16
  // whatever the size, and this is what the sliced and tiled cases take as the sprite's own size.
  UISystem::Of(runtime_).SetSpriteResolver([this, &asked](const Sprite&, int pixels) {
    if (pixels > 0) asked.push_back(pixels);
    if (!white_) {
      std::vector<std::uint8_t> rgba(16 * 16 * 4, 255);
      white_ = device_->CreateTexture(16, 16, rgba.data());  // a 16 x 16 sprite
    }
    return white_;
  });
  // 200 x 100 pixels (1200 x 600 canvas units at 1/6 pixel each).
  Image& image = ImageAt({10, 10, 200, 100}, kRed, "card");
  image.type = c.type;
  image.border = {c.border, c.border, c.border, c.border};
  image.tileSize = c.tile;
  Frame();
  ASSERT_FALSE(asked.empty());
  // Only the first request counts, the one made for this picture's first drawing.
  EXPECT_EQ(asked.front(), c.pixels);
}

// A stretched picture asks for its 200 pixels of width. With borders, or tiled without a tile
// size, one sprite pixel is one canvas unit: 16 units are 2.67 pixels, rounded up to 3. A tile of
// 60 x 30 units is 10 x 5 pixels, so 10 is asked for. A sliced picture without borders has no
// corners to keep and counts as stretched.
INSTANTIATE_TEST_SUITE_P(
    Types, UIRasterSizeTest,
    testing::Values(RasterCase{"Stretched", ImageType::Simple, 0.f, {}, 200},
                    RasterCase{"SlicedAtItsSpritesSize", ImageType::Sliced, 4.f, {}, 3},
                    RasterCase{"SlicedWithoutBordersStretches", ImageType::Sliced, 0.f, {}, 200},
                    RasterCase{"TiledAtItsSpritesSize", ImageType::Tiled, 0.f, {}, 3},
                    RasterCase{"TiledAtItsTileSize", ImageType::Tiled, 0.f, {60.f, 30.f}, 10}),
    [](const testing::TestParamInfo<RasterCase>& test) { return std::string(test.param.name); });

}  // namespace
