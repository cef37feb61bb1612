#pragma once

#include <cstddef>

// How many handlers are subscribed, in all, to the program-wide events of the level's classes
// (the level controller, the interface, bombs, PTU members, police, watchers, the spy and the
// wanted target). Every component unsubscribes when it is disabled, so once a scene is unloaded
// this is back to what it was before the scene: anything more is a handler left behind, which
// would be called into a destroyed component.
std::size_t GameEventHandlerCount();
