/*
 * Checks the string store that labels read their text from: language switching, fallback, broken
 * tables, placeholder filling and the lifetime of the labels' handlers. The fixture loads small
 * English and Chinese tables into the process-wide store and redirects the log so that errors can
 * be counted. Labels made through Label subscribe to the store's change event, so the handler
 * count shows whether one was left behind. The last test leaves the fixture and compares the
 * game's own string files with each other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "UITestSupport.h"
#include "core/Log.h"
#include "ui/Localization.h"
#include "ui/TextLabel.h"
#include "ui/UIFactory.h"

namespace {

// Collect is handed over as a plain function and cannot carry state of its own, so the messages
// live in this static list. It outlasts a test, which is why the fixture empties it.
std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}
void Collect(Log::Level level, std::string_view message) {
  if (level == Log::Level::Error) Errors().emplace_back(message);
}

class LocalizationTest : public UITest {
 protected:
  // The store is emptied first so that nothing from an earlier test remains. The sink goes in
  // after the tables are loaded, so Errors holds only what the test itself provokes.
  LocalizationTest() {
    store_.Reset();
    store_.LoadTable("English", R"({"menu.start": "Start", "menu.level": "Level {0}",
                                    "only.english": "Only English"})",
                     "en");
    store_.LoadTable("Chinese", R"({"menu.start": "开始", "menu.level": "第{0}关"})", "zh");
    previous_ = Log::SetSink(&Collect);
  }
  // The old sink is put back before the list is cleared, and the store is left empty for the next
  // test.
  ~LocalizationTest() override {
    Log::SetSink(previous_);
    Errors().clear();
    store_.Reset();
  }

  // The key doubles as the object's name. The text starts empty and is filled when the key is set,
  // so the language current at that moment decides it.
  TextLabel& Label(const std::string& key, std::vector<std::string> args = {}) {
    TextLabel& label = ui::CreateText(*canvas_, key, "", {}, {300.f, 60.f});
    label.SetLocalizationKey(key, std::move(args));
    return label;
  }

  LocalizationStore& store_ = LocalizationStore::Instance();
  Log::Sink previous_ = nullptr;
};

TEST_F(LocalizationTest, KnowsEnglishThenChinese) {
  Localization& component = canvas_->Add<Localization>();
  EXPECT_EQ(component.KnownLanguages(), (std::vector<std::string>{"English", "Chinese"}));
  EXPECT_EQ(component.CurrentLanguage(), "English");
  EXPECT_TRUE(component.SetCurrentLanguage("Chinese"));
  EXPECT_EQ(component.CurrentLanguage(), "Chinese");
  // An unknown language is refused and the current one stays.
  EXPECT_FALSE(component.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(component.CurrentLanguage(), "Chinese");
}

TEST_F(LocalizationTest, LabelsSwitchLiveIncludingHiddenOnes) {
  TextLabel& start = Label("menu.start");
  TextLabel& level = Label("menu.level", {"7"});
  // This label is inactive while the language changes, so it must pick up the new text when it is
  // shown again.
  TextLabel& hidden = Label("menu.start");
  hidden.Object().SetActive(false);
  EXPECT_EQ(start.Text(), "Start");
  EXPECT_EQ(level.Text(), "Level 7");

  store_.SetCurrentLanguage("Chinese");
  EXPECT_EQ(start.Text(), "开始");
  EXPECT_EQ(level.Text(), "第7关");
  hidden.Object().SetActive(true);
  EXPECT_EQ(hidden.Text(), "开始");

  // A label given a plain text leaves the language alone from then on.
  start.SetText("Go");
  store_.SetCurrentLanguage("English");
  EXPECT_EQ(start.Text(), "Go");
  EXPECT_EQ(level.Text(), "Level 7");
}

TEST_F(LocalizationTest, DestroyedAndHiddenLabelsStopListening) {
  // Counts are compared with this starting value, since the store may already have other
  // listeners.
  const std::size_t before = store_.OnLanguageChanged.HandlerCount();
  TextLabel& a = Label("menu.start");
  Label("menu.level");
  EXPECT_EQ(store_.OnLanguageChanged.HandlerCount(), before + 2);
  a.Object().SetActive(false);
  EXPECT_EQ(store_.OnLanguageChanged.HandlerCount(), before + 1);
  // The count is read after a further frame, not straight after Destroy.
  for (const auto& root : runtime_.Roots()) runtime_.Destroy(*root);
  Frame();
  EXPECT_EQ(store_.OnLanguageChanged.HandlerCount(), before);
}

// A label given its key while its scene is built and hidden before the scene wakes up never
// hears OnEnable or OnDisable: it must not be left on the event when its scene goes.
TEST_F(LocalizationTest, LabelHiddenWhileItsSceneIsBuiltLeavesNoHandler) {
  const std::size_t before = store_.OnLanguageChanged.HandlerCount();
  runtime_.Scenes().Add(
      {"Built",
       [](Runtime& rt) {
         SceneObject& canvas = ui::CreateCanvas(rt);
         TextLabel& label = ui::CreateText(canvas, "Hidden", "", {}, {200.f, 50.f});
         label.SetLocalizationKey("menu.start");
         label.Object().SetActive(false);
       },
       {}});
  runtime_.Scenes().Add({"Empty", [](Runtime&) {}, {}});
  runtime_.LoadScene("Built");
  // A scene change takes effect within the frame that follows the request, so each LoadScene needs
  // its own Frame.
  Frame();
  runtime_.LoadScene("Empty");
  Frame();
  EXPECT_EQ(store_.OnLanguageChanged.HandlerCount(), before);
}

TEST_F(LocalizationTest, MissingStringsFallBackToEnglishThenTheKey) {
  store_.SetCurrentLanguage("Chinese");
  EXPECT_EQ(store_.Get("only.english"), "Only English");
  EXPECT_EQ(store_.Get("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, ABrokenTableIsReportedAndKeepsWhatItCouldRead) {
  // Three kinds of damage: text cut off in the middle, a value that is no string beside a good
  // one, and a root that is no object. Each reports one error naming the file.
  EXPECT_FALSE(store_.LoadTable("Chinese", "{\"menu.start\": ", "zh.json"));
  EXPECT_FALSE(store_.LoadTable("Chinese", R"({"a": 3, "menu.level": "关{0}"})", "zh.json"));
  EXPECT_FALSE(store_.LoadTable("Chinese", "[1, 2]", "zh.json"));
  ASSERT_EQ(Errors().size(), 3u);
  for (const std::string& e : Errors()) EXPECT_NE(e.find("zh.json"), std::string::npos) << e;
  // The failed loads did not wipe the earlier table, and the good entry next to the bad one
  // replaced its old value.
  EXPECT_EQ(store_.Get("menu.start", "Chinese"), "开始");
  EXPECT_EQ(store_.Get("menu.level", "Chinese"), "关{0}");
  EXPECT_FALSE(store_.LoadFolder("/nonexistent/strings"));
}

TEST(LocalizationFormat, FillsNumberedPlacesOnly) {
  EXPECT_EQ(LocalizationStore::Format("{1} of {0}", {"a", "b"}), "b of a");
  // With one argument only {0} could be filled; a number without an argument and braces without a
  // number stay as written.
  EXPECT_EQ(LocalizationStore::Format("{2} {x} {}", {"a"}), "{2} {x} {}");
}

// The game's own tables: both parse, hold the same keys and the same {n} places, so no screen
// shows a key or a hole in either language.
TEST(GameStringTables, MatchAcrossLanguages) {
  auto read = [](const std::string& code) {
    std::ifstream in(std::string(CINDERVALE_SOURCE_ASSETS) + "/strings/" + code + ".json");
    EXPECT_TRUE(in.good()) << code;
    // With exceptions turned off, broken JSON gives a discarded value, which the is_object checks
    // then catch.
    return nlohmann::json::parse(in, nullptr, false);
  };
  const nlohmann::json en = read("en");
  const nlohmann::json zh = read("zh");
  ASSERT_TRUE(en.is_object());
  ASSERT_TRUE(zh.is_object());
  // A set ignores order and repetition, so a translation may move {0} and {1} around or use one
  // twice.
  auto places = [](const std::string& text) {
    std::set<std::string> out;
    const std::regex place("\\{[0-9]+\\}");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), place);
         it != std::sregex_iterator(); ++it) {
      out.insert(it->str());
    }
    return out;
  };
  for (const auto& [key, value] : en.items()) {
    // This has to stop the test: indexing a constant JSON object with a key it lacks is undefined
    // behaviour.
    ASSERT_TRUE(zh.contains(key)) << key;
    EXPECT_EQ(places(value.get<std::string>()), places(zh[key].get<std::string>())) << key;
  }
  // Every English key was found in the Chinese table, so equal sizes mean that the Chinese one has
  // no extra keys.
  EXPECT_EQ(en.size(), zh.size());
}

}  // namespace
