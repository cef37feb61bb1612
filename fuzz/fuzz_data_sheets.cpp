// The data sheets as a level file's objects give them: the text is read the way every game
// file is, and the value handed to each of the four sheet loaders.
#include "FuzzSupport.h"
#include "assets/JsonText.h"
#include "level/DataError.h"
#include "level/DataSheetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  nlohmann::json value;
  try {
    value = JsonText::Parse(fuzz::Text(data, size));
  } catch (const JsonText::Error&) {
    return 0;
  }
  const std::string where = "fuzz.json, \"sheet\"";
  try {
    (void)LoadLevelDataSheet(value, where);
  } catch (const DataError&) {
  }
  try {
    (void)LoadEntityManagerSheet(value, where);
  } catch (const DataError&) {
  }
  try {
    (void)LoadCrowdDataSheet(value, where);
  } catch (const DataError&) {
  }
  try {
    (void)LoadAssetsManagerSheet(value, where);
  } catch (const DataError&) {
  }
  return 0;
}
