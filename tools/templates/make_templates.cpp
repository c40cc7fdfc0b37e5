// krv620-make-templates FOLDER: writes the band templates (KRV620_<code>.dat
// and .fre for every band) into FOLDER. The files in Init/ are made with it.

#include <iostream>

#include "tools/templates/band_templates.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "Usage: krv620-make-templates FOLDER\n";
    return argc == 2 ? 0 : 2;
  }
  std::string reason;
  if (!krv::WriteBandTemplates(argv[1], reason)) {
    std::cerr << "file error.\n" << reason << "\n";
    return 1;
  }
  return 0;
}
