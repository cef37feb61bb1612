#pragma once

#include "core/Runtime.h"
#include "level/EntityManagerSheet.h"

// The template of a building's information panel: a root with `StructureInfoController` and its
// sliding content "StructureInfo" holding "Title", "HealthBar" (the kind's full row of hearts),
// "CurrentHealth" (the hearts left, over it), "Camouflage" and "Magnet" (five icons each) and
// "Population" (18 faces). `entityData` is the level's sheet of per-kind values.
Template StructureInfoPanelTemplate(const EntityManagerSheet& entityData);
