#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"

class TextLabel;

// Makes the text label on its object type itself out, one character every
// `m_characterInterval` seconds, from the first frame on which the object is shown. The text
// types without its rich-text markup (so no tag is ever shown half-typed) and takes its colours
// and sizes once complete; anything from a "<" to the next ">" on the same line counts as markup.
class TextType : public Component {
 public:
  float m_characterInterval = 0.05f;
  bool isDone = false;

  void Start() override;
  void Update() override;

  // Shows the whole formatted text at once; typing does not resume.
  void CompleteParagraph();

  // The text without markup: every shortest run from "<" to the next ">" on one line removed.
  [[nodiscard]] static std::string StripMarkup(const std::string& text);

 private:
  std::string m_text;
  std::string originText;
  std::string m_particalText;
  float m_cumulativeDeltaTime = 0.f;
  Ref<TextLabel> m_label;
};
