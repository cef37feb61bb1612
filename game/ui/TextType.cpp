/*
 * Types a label's text out over time. Start empties the label and keeps the text twice, with
 * markup and stripped; Update moves whole characters from the stripped copy into the partial one.
 * Once those two match, the marked-up text goes back on the label and isDone is set.
 */
#include "ui/TextType.h"

#include "core/Runtime.h"
#include "ui/TextLabel.h"

namespace {

// Bytes of the UTF-8 character that starts at `lead` (1 for a stray continuation byte).
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string TextType::StripMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      // Stopping at a line break too keeps a lone "<" as text: "1 < 2" stays whole, while
      // "<b>Go</b>" becomes "Go".
      const std::size_t close = text.find_first_of(">\n", i + 1);
      if (close != std::string::npos && text[close] == '>') {
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

void TextType::Start() {
  TextLabel* label = Object().Get<TextLabel>();
  if (label == nullptr) return;
  m_label = label->HandleAs<TextLabel>();
  originText = label->Text();
  m_text = StripMarkup(originText);
  label->SetText("");
  m_cumulativeDeltaTime = 0.f;
  m_particalText.clear();
}

void TextType::Update() {
  TextLabel* label = m_label.Get();
  if (label == nullptr) return;
  m_cumulativeDeltaTime += GetRuntime().GetTime().deltaTime;
  // A long frame types several characters: at an interval of 0.05, 0.12 seconds give two and carry
  // 0.02 over.
  while (m_cumulativeDeltaTime > m_characterInterval && m_particalText.size() < m_text.size()) {
    const std::size_t length =
        std::min(CharacterLength(static_cast<unsigned char>(m_text[m_particalText.size()])),
                 m_text.size() - m_particalText.size());
    m_particalText.append(m_text, m_particalText.size(), length);
    m_cumulativeDeltaTime -= m_characterInterval;
  }
  label->SetText(m_particalText);
  if (m_particalText == m_text) {
    label->SetText(originText);
    isDone = true;
  }
}

void TextType::CompleteParagraph() {
  if (TextLabel* label = m_label.Get()) label->SetText(originText);
  isDone = true;
  // Makes the next Update find the typing finished; otherwise it would put the partial text back.
  m_particalText = m_text;
}
