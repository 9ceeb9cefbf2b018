/*
 * Reduces a path to its upper-cased base name and looks that up in a fixed list of MS-DOS device
 * names.
 */
#include "tools/drel_bank/device_names.h"

namespace drel_bank {

std::string dos_device_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the first dot, so "con.tar.gz" gives "CON".
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* device :
       {"AUX", "CON", "PRN", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"}) {
    if (name == device) return name;
  }
  return "";
}

}  // namespace drel_bank
