// The BIOS work area in low memory (0000:0400h-05FFh): the bytes that programs read, and the one
// byte of the MS-DOS console's work area that a CRT BIOS extension keeps in step.
#pragma once

#include <cstdint>

namespace machine {

struct MachineConfig;

namespace work_area {

inline constexpr uint32_t kBiosStart = 0x400;
inline constexpr uint32_t kBiosEnd = 0x600;

inline constexpr uint32_t kGrcgModeCopy = 0x495;  // copy of the GRCG mode register
inline constexpr uint32_t kGrcgTileCopy = 0x496;  // 0496h-0499h: tiles B, R, G, I

inline constexpr uint32_t kPrxCrt = 0x54C;  // bit 1: a GRCG is installed
inline constexpr uint8_t kGrcgPresent = 0x02;
inline constexpr uint32_t kPrxDupe = 0x54D;  // bit 6: glyphs are read through the A4000h window
inline constexpr uint8_t kKcgWindow = 0x40;

// 0060:0113h, the MS-DOS console's row mode: non-zero 25 rows, 0 20 rows.
inline constexpr uint32_t kConsoleRowMode = 0x600 + 0x113;

// Power-on contents of 0000:0400h-05FFh.
void power_on(uint8_t* ram, const MachineConfig& config);

}  // namespace work_area
}  // namespace machine
