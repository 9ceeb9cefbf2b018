// The MS-DOS memory arena: a chain of memory control blocks (MCBs) in conventional memory.
// Each block is one 16-byte paragraph of header followed by the block's paragraphs:
//   +0 'M' (another block follows) or 'Z' (the last one), +1 owner PSP (0 = free),
//   +3 size in paragraphs, +8 the owner's name (8 bytes, as MS-DOS 4 and later keep it).
// Free neighbours are merged when an allocation or a resize walks over them, as MS-DOS does.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/dos_error.h"

namespace machine {

class Core;

class Arena {
 public:
  explicit Arena(Core& machine) : machine_(machine) {}

  // One free block from the MCB at `first_mcb` up to the paragraph before `end_segment`.
  void reset(uint16_t first_mcb, uint16_t end_segment);

  // MS-DOS error codes: kNoError, kArenaTrashed, kInsufficientMemory, kInvalidBlock.
  // allocate: first fit; on success `segment` is the new block (the paragraph after its MCB);
  // on kInsufficientMemory `largest` is the largest free block.
  DosError allocate(uint16_t paragraphs, uint16_t owner, uint16_t& segment, uint16_t& largest);
  DosError free(uint16_t segment);
  // On kInsufficientMemory `largest` is the most the block can grow to.
  DosError resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);

  // The largest free block, 0 when the chain is broken.
  uint16_t largest_free();
  void set_owner(uint16_t segment, uint16_t owner, std::string_view name);

  // Read back for tests and the trace: the header of the MCB at `mcb`.
  struct Block {
    uint8_t signature;
    uint16_t owner;
    uint16_t size;
  };
  Block block_at(uint16_t mcb) const;

 private:
  // The MCB of `segment` when it is one of the chain; 0 when not, and `error` kArenaTrashed when
  // the chain is broken.
  uint16_t find(uint16_t segment, DosError& error) const;
  bool valid(uint16_t mcb) const;
  void write_block(uint16_t mcb, uint8_t signature, uint16_t owner, uint16_t size);
  void merge_free_after(uint16_t mcb);
  void split(uint16_t mcb, uint16_t paragraphs);

  Core& machine_;
  uint16_t first_ = 0;
  uint16_t end_ = 0;
};

}  // namespace machine
