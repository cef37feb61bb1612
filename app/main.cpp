#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/Random.h"
#include "core/Runtime.h"

int main(int argc, char** argv) {
  const CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::cerr << "cindervale: " << cl.error << "\n\n" << CommandLine::Usage();
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (cl.seed) Random::Seed(*cl.seed);

  Runtime runtime;
  const int frames = cl.frames >= 0 ? cl.frames : 1;
  runtime.StepFrames(frames);
  return 0;
}
