#pragma once

#include <cstddef>

class RenderSystem;
class Runtime;

// Makes ready, at once, everything a scene's first picture shows, so that the frames after it
// rasterise nothing they show from the start:
//   1. a dry run of the frame's drawing notes each picture it shows and its size
//      (Assets::BeginRecording), and so does one of every camera into a texture that is switched
//      off (a photo the interface takes a moment later, a map it shows on pause: it must be
//      ready the frame it is switched on);
//   2. those pictures are rasterised side by side (Assets::RasteriseRecorded);
//   3. the frame is drawn once, so that what the device makes of a picture drawn a second time
//      the same way (the software renderer's prepared copies) is made by the next drawing.
// The frame is then drawn as usual. Returns the textures made.
std::size_t PrepareFirstPicture(Runtime& runtime, RenderSystem& render);
