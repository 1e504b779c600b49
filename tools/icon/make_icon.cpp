// rondelo-icon SIZE FILE.png: writes the program's icon at SIZE x SIZE pixels, for the build to
// install the hicolor theme's sizes.
#include "platform/render/png_writer.h"
#include "game/rondelo_icon.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: rondelo-icon SIZE FILE.png\n");
    return 2;
  }
  std::string error;
  if (!WritePng(argv[2], MakeRondeloIcon(size), &error)) {
    std::fprintf(stderr, "rondelo-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
