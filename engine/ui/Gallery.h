#pragma once

class Runtime;

// Adds the widget gallery to the runtime's scene list as a scene named "Gallery": every widget
// and effect of the UI working together over a small world (buttons usable and not, a slider,
// fills, rich text in English and Chinese, a language switch, the joystick walking the spy,
// particles, a camera drawing into a texture shown by a raw image, dissolve and transition).
// `cindervale --gallery` opens it; with --headless --screenshot FILE --frames N it takes its
// picture.
void RegisterGalleryScene(Runtime& runtime);
