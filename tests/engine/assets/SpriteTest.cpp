#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "assets/Sprite.h"

namespace {

// A sprite is its name: made from any kind of text, copied, reassigned or made on several threads
// at once, two sprites are equal exactly when their names are, and equal ones share one name.
TEST(SpriteTest, SpritesOfOneNameAreEqualAndShareIt) {
  const std::string text = "people/civilian0";
  const Sprite fromLiteral("people/civilian0");
  const Sprite fromString(text);
  const Sprite fromView{std::string_view(text)};
  Sprite reassigned("people/civilian1");
  EXPECT_NE(reassigned, fromLiteral);
  reassigned = fromString;
  const Sprite* const same[] = {&fromString, &fromView, &reassigned};
  for (const Sprite* s : same) {
    EXPECT_EQ(*s, fromLiteral);
    EXPECT_EQ(&s->Name(), &fromLiteral.Name());
  }
  EXPECT_EQ(fromLiteral.Name(), text);
  // A name one letter apart, or a prefix of it, is another sprite.
  EXPECT_NE(Sprite("people/civilian"), fromLiteral);
  EXPECT_NE(Sprite("people/civilian0_step"), fromLiteral);

  for (const Sprite& empty :
       {Sprite(), Sprite(""), Sprite(std::string()), Sprite(std::string_view())}) {
    EXPECT_TRUE(empty.Empty());
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(empty, Sprite());
    EXPECT_EQ(empty.Name(), "");
  }

  std::vector<Sprite> made(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < made.size(); ++i) {
    threads.emplace_back(
        [&made, i] { made[i] = Sprite("test/made-on-" + std::string("threads")); });
  }
  for (std::thread& t : threads) t.join();
  for (const Sprite& s : made) EXPECT_EQ(&s.Name(), &made.front().Name());
}

}  // namespace
