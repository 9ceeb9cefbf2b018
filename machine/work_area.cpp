#include "machine/work_area.h"

#include <cstring>

#include "machine/config.h"

namespace machine::work_area {

void power_on(uint8_t* ram, const MachineConfig& config) {
  std::memset(ram + kBiosStart, 0, kBiosEnd - kBiosStart);
  // GRCG off with all tiles 00h: 0495h-0499h stay 0.
  if (config.grcg_present) ram[kPrxCrt] |= kGrcgPresent;
  if (config.kcg_window) ram[kPrxDupe] |= kKcgWindow;
}

}  // namespace machine::work_area
