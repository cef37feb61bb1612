#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Ref.h"

class Image;
struct AsyncOperation;

// The loading scene ("LoadingScene"): loads the scene that LoadLevelManager names in the
// background and fills the bomb picture with the load's progress, up to half when the scene is
// ready; the loaded scene then takes over.
class LoadScene : public Component {
 public:
  static constexpr const char* kBombImagePath = "Canvas/Panel/Bombimage/Image";

  Ref<Image> bombImage;
  std::shared_ptr<AsyncOperation> ao;

  void Start() override;
  void Update() override;
};
