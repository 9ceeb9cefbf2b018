/*
 * Hands out, frees and resizes blocks of emulated memory by walking a chain of headers that lives
 * in the emulated RAM itself; the object holds just the two ends of the arena. Whatever runs in
 * that RAM can overwrite the headers, so the walks check each one before following its size to the
 * next. Freeing merely clears an owner, and free neighbours are joined later, when an allocation
 * or a resize passes over them. reset must run first, since it writes the header the walks start
 * from.
 */
#include "machine/dos_memory.h"

#include <cstring>

#include "machine/core.h"

namespace machine {

namespace {

constexpr uint8_t kMore = 'M';
constexpr uint8_t kLast = 'Z';

uint32_t base(uint16_t mcb) {
  return static_cast<uint32_t>(mcb) << 4;
}

}  // namespace

Arena::Block Arena::block_at(uint16_t mcb) const {
  const uint8_t* p = machine_.ram() + base(mcb);
  return {p[0], static_cast<uint16_t>(p[1] | (p[2] << 8)),
          static_cast<uint16_t>(p[3] | (p[4] << 8))};
}

void Arena::write_block(uint16_t mcb, uint8_t signature, uint16_t owner, uint16_t size) {
  uint8_t* p = machine_.ram() + base(mcb);
  p[0] = signature;
  p[1] = static_cast<uint8_t>(owner);
  p[2] = static_cast<uint8_t>(owner >> 8);
  p[3] = static_cast<uint8_t>(size);
  p[4] = static_cast<uint8_t>(size >> 8);
  std::memset(p + 5, 0, 11);
}

void Arena::reset(uint16_t first_mcb, uint16_t end_segment) {
  first_ = first_mcb;
  end_ = end_segment;
  // The header takes one paragraph of its own: 0200h to A000h leaves A000h - 0200h - 1 = 9DFFh
  // paragraphs.
  write_block(first_, kLast, 0, static_cast<uint16_t>(end_ - first_ - 1));
}

// A block header is sound when its signature is M or Z, a Z block ends exactly at the end of
// the arena and an M block ends before it.
bool Arena::valid(uint16_t mcb) const {
  if (mcb < first_ || mcb >= end_) return false;
  Block b = block_at(mcb);
  // Kept in 32 bits: a size of FFFFh at 0200h gives 10200h, which fails both tests, where 16 bits
  // would wrap to 0200h and pass for an M block.
  uint32_t next = static_cast<uint32_t>(mcb) + 1 + b.size;
  if (b.signature == kLast) return next == end_;
  if (b.signature == kMore) return next < end_;
  return false;
}

uint16_t Arena::find(uint16_t segment, DosError& error) const {
  error = kNoError;
  uint16_t mcb = first_;
  for (;;) {
    if (!valid(mcb)) {
      error = kArenaTrashed;
      return 0;
    }
    Block b = block_at(mcb);
    if (static_cast<uint32_t>(mcb) + 1 == segment) return mcb;
    if (b.signature == kLast) return 0;
    mcb = static_cast<uint16_t>(mcb + 1 + b.size);
  }
}

void Arena::merge_free_after(uint16_t mcb) {
  for (;;) {
    Block b = block_at(mcb);
    if (b.signature != kMore) return;
    uint16_t next = static_cast<uint16_t>(mcb + 1 + b.size);
    if (!valid(next)) return;
    Block n = block_at(next);
    if (n.owner != 0) return;
    uint8_t* p = machine_.ram() + base(mcb);
    // The absorbed header becomes usable space too: 10h and 20h paragraphs join into 31h.
    uint16_t size = static_cast<uint16_t>(b.size + 1 + n.size);
    // Taking over the neighbour's signature keeps a Z at the end of the chain, and a Z ends this
    // loop.
    p[0] = n.signature;
    p[3] = static_cast<uint8_t>(size);
    p[4] = static_cast<uint8_t>(size >> 8);
  }
}

// Cuts the block at `mcb` to `paragraphs`; the rest becomes a free block of its own.
void Arena::split(uint16_t mcb, uint16_t paragraphs) {
  Block b = block_at(mcb);
  if (b.size <= paragraphs) return;
  uint16_t rest = static_cast<uint16_t>(mcb + 1 + paragraphs);
  // The rest inherits the old signature, so a cut Z block still closes the arena: 9DFFh at 0200h
  // cut to 100h leaves 9CFEh at 0301h. One spare paragraph gives a free block of size 0.
  write_block(rest, b.signature, 0, static_cast<uint16_t>(b.size - paragraphs - 1));
  uint8_t* p = machine_.ram() + base(mcb);
  p[0] = kMore;
  p[3] = static_cast<uint8_t>(paragraphs);
  p[4] = static_cast<uint8_t>(paragraphs >> 8);
  merge_free_after(rest);
}

DosError Arena::allocate(uint16_t paragraphs, uint16_t owner, uint16_t& segment,
                         uint16_t& largest) {
  largest = 0;
  uint16_t mcb = first_;
  for (;;) {
    if (!valid(mcb)) return kArenaTrashed;
    Block b = block_at(mcb);
    if (b.owner == 0) {
      // Joined before the size test, so several small free blocks can serve one request; the joins
      // stay even when the request fails.
      merge_free_after(mcb);
      b = block_at(mcb);
      if (b.size >= paragraphs) {
        split(mcb, paragraphs);
        uint8_t* p = machine_.ram() + base(mcb);
        p[1] = static_cast<uint8_t>(owner);
        p[2] = static_cast<uint8_t>(owner >> 8);
        segment = static_cast<uint16_t>(mcb + 1);
        return kNoError;
      }
      if (b.size > largest) largest = b.size;
    }
    if (b.signature == kLast) return kInsufficientMemory;
    mcb = static_cast<uint16_t>(mcb + 1 + b.size);
  }
}

DosError Arena::free(uint16_t segment) {
  DosError error = kNoError;
  uint16_t mcb = find(segment, error);
  if (error) return error;
  if (mcb == 0) return kInvalidBlock;
  uint8_t* p = machine_.ram() + base(mcb);
  p[1] = 0;
  p[2] = 0;
  return kNoError;
}

DosError Arena::resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  largest = 0;
  DosError error = kNoError;
  uint16_t mcb = find(segment, error);
  if (error) return error;
  if (mcb == 0) return kInvalidBlock;
  // Runs before the size test, so a refused request still leaves the block grown to `largest`
  // paragraphs.
  merge_free_after(mcb);
  Block b = block_at(mcb);
  if (paragraphs > b.size) {
    largest = b.size;
    return kInsufficientMemory;
  }
  split(mcb, paragraphs);
  return kNoError;
}

uint16_t Arena::largest_free() {
  uint16_t segment = 0, largest = 0;
  // An impossible request walks the whole chain without changing a block's owner.
  if (allocate(0xFFFF, 0, segment, largest) == 0) return 0xFFFF;
  return largest;
}

void Arena::set_owner(uint16_t segment, uint16_t owner, std::string_view name) {
  // The segment is not looked up in the chain, so it must be the start of a block, as allocate
  // returns it.
  uint8_t* p = machine_.ram() + base(static_cast<uint16_t>(segment - 1));
  p[1] = static_cast<uint8_t>(owner);
  p[2] = static_cast<uint8_t>(owner >> 8);
  // Shorter names are padded with zeros; one of 8 or more characters fills the field without a
  // terminator.
  std::memset(p + 8, 0, 8);
  std::memcpy(p + 8, name.data(), name.size() < 8 ? name.size() : 8);
}

}  // namespace machine
