// Writes the hostile FLICs of the robustness tests into a directory under short DOS names
// (H000.FLC, ...) with INDEX.TXT, one "NAME case" line per file, for the runs on the shipped
// programs of every target.
//   all     every case of the table
//   sample  one case of each kind of damage (the case's name without its display path), the
//           display path turning from kind to kind: every chunk type, every lie and every depth
//   ci      every tenth kind of the sample
// Usage: make_robustness_set DIR all|sample|ci
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/robustness/hostile_flics.h"

namespace {

using robustness::HostileFlic;

// The case's name without the display path it ends in: the kind of damage it does.
std::string KindOf(const std::string& name) {
  for (const std::string_view path : {"Vga", "Svga8", "Hicolor15", "Hicolor16", "Truecolor"}) {
    if (name.size() > path.size() && name.ends_with(path)) return name.substr(0, name.size() - path.size());
  }
  return name;
}

// The cases of `set`, in the table's order.
std::vector<const HostileFlic*> Chosen(const std::vector<HostileFlic>& table, const std::string& set) {
  std::vector<const HostileFlic*> chosen;
  if (set == "all") {
    for (const HostileFlic& flic : table) chosen.push_back(&flic);
    return chosen;
  }
  std::vector<std::string> kinds;
  std::map<std::string, std::vector<const HostileFlic*>> byKind;
  for (const HostileFlic& flic : table) {
    std::vector<const HostileFlic*>& cases = byKind[KindOf(flic.name)];
    if (cases.empty()) kinds.push_back(KindOf(flic.name));
    cases.push_back(&flic);
  }
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (set == "ci" && k % 10 != 0) continue;
    const std::vector<const HostileFlic*>& cases = byKind[kinds[k]];
    chosen.push_back(cases[(k + k / 10) % cases.size()]);
  }
  return chosen;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string set = argc == 3 ? argv[2] : "";
  if (set != "all" && set != "sample" && set != "ci") {
    std::fprintf(stderr, "usage: %s DIR all|sample|ci\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const std::vector<HostileFlic> table = robustness::HostileFlics();
  std::FILE* index = std::fopen((dir / "INDEX.TXT").string().c_str(), "w");
  if (index == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", (dir / "INDEX.TXT").string().c_str());
    return 1;
  }
  int number = 0;
  for (const HostileFlic* flic : Chosen(table, set)) {
    char name[16];
    std::snprintf(name, sizeof name, "H%03d", number++);
    flicwriter::WriteFile((dir / (std::string(name) + ".FLC")).string(), flicwriter::Serialize(flic->make()));
    std::fprintf(index, "%s %s\n", name, flic->name.c_str());
  }
  return std::fclose(index) == 0 ? 0 : 1;
}
