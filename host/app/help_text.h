// drel --help and --version.
#pragma once

namespace host {

extern const char kHelpText[];
extern const char kVersionText[];

}  // namespace host
