// The program's modules: parts with libraries of their own that no start
// needs (spelling, the web view), loaded with GModule when first used so that
// those libraries are not mapped before the first frame. A module is looked
// for where the install put it, in the program's library folder relative to
// the program's own folder, and in a development build run from its build
// tree, in the build tree's folder (a package's build knows no build tree).
// Nowhere else, and never a path from the environment: what is loaded runs
// as the program.
#pragma once

namespace vardelin {

// The table that module `dosya` hands out through the function `sembol`
// (taking nothing, returning the table), the module then staying loaded for
// the run; null, with a warning naming `ne`, when no module could be loaded.
// `uygun` tells a table of this build from one of another (size, version).
const void* modul_yukle(const char* dosya, const char* sembol, bool (*uygun)(const void*), const char* ne);

}  // namespace vardelin
