// The generator's state back to its start value (start-up). Internal to crt/.
#pragma once

namespace crt {

void reset_rand();

}  // namespace crt
