// The host files that the drill's arguments name before it runs: which bank a run reads, and
// where drive A: and a definition file's name lead on the host.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

// True when `arg` is the program's option /X or -X (either case) for letter X (upper case).
bool is_program_option(const std::string& arg, char letter);

// The name in `folder` that MS-DOS would open for `name` (it matches names whatever their case),
// or folder/name.
std::string name_in_folder(const std::filesystem::path& folder, const std::string& name);

// A program path (drive A: the program folder, C: the host's root, none: as it stands) on the
// host.
std::string program_path_on_host(std::string path, const std::string& program_dir);

// The bank the drill reads with these arguments: its /F or -F (the leftmost, as the drill reads
// its options from the last to the first), else Drel.txt in the program folder.
std::string bank_path_from_args(const std::vector<std::string>& program_args,
                                const std::string& program_dir);

}  // namespace host
